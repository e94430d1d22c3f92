// Checks the figure tests share: the facts of one parsed document (ids and
// what refers to them, classes, positional attributes that are not numbers),
// the style sheet's class names, the texts of a document with their
// estimated extents and the faults of their placing, series-coloured and
// border pixels of a rasterised figure, and writing an image as PNG to look
// at.
#pragma once

#include <cairo.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "jx/figure_svg.h"
#include "zorvik/figures.h"

namespace figure_checks {

inline std::set<std::string> style_sheet_classes() {
  std::set<std::string> out{"jxp"};
  const std::string_view css = jx::figures::kFigureStyleSheet;
  for (size_t at = css.find(".jxp-"); at != std::string_view::npos; at = css.find(".jxp-", at + 1)) {
    size_t end = at + 1;
    while (end < css.size() && (std::isalnum(static_cast<unsigned char>(css[end])) || css[end] == '-')) ++end;
    out.insert(std::string(css.substr(at + 1, end - at - 1)));
  }
  return out;
}

struct DocumentFacts {
  std::set<std::string> ids;
  std::vector<std::string> references;  // ids named by aria-* and url(#...)
  std::vector<std::string> classes;
  std::vector<std::string> bad_numbers;  // positional attributes holding nan or inf
};

inline void walk(xmlNode* node, DocumentFacts& facts) {
  static const std::set<std::string> kNumeric = {"x",  "y",  "cx", "cy", "r",  "width", "height", "x1",
                                                 "y1", "x2", "y2", "d",  "rx", "ry",    "transform", "viewBox"};
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
      xmlChar* raw = xmlNodeListGetString(n->doc, a->children, 1);
      const std::string name = reinterpret_cast<const char*>(a->name);
      const std::string value = raw != nullptr ? reinterpret_cast<const char*>(raw) : "";
      xmlFree(raw);
      if (name == "id") facts.ids.insert(value);
      if (name == "aria-labelledby" || name == "aria-describedby") facts.references.push_back(value);
      for (size_t at = value.find("url(#"); at != std::string::npos; at = value.find("url(#", at + 1)) {
        facts.references.push_back(value.substr(at + 5, value.find(')', at) - at - 5));
      }
      if (name == "class") facts.classes.push_back(value);
      std::string lower = value;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (kNumeric.count(name) && (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos)) {
        facts.bad_numbers.push_back(name + "=" + value);
      }
    }
    walk(n->children, facts);
  }
}

// Pixels in the plot area (scale 1) within a few levels of a series colour.
inline size_t series_pixels(const zorvik::RasterImage& img, int r, int g, int b) {
  size_t count = 0;
  for (uint32_t y = 44; y < 278 && y < img.height; ++y) {
    for (uint32_t x = 96; x < 504 && x < img.width; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      if (p[3] > 80 && std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12) ++count;
    }
  }
  return count;
}

inline void write_png(const zorvik::RasterImage& img, const std::filesystem::path& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(img.width),
                                                  static_cast<int>(img.height));
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (uint32_t y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (uint32_t x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      const auto pre = [&](uint8_t c) { return static_cast<uint32_t>(c * p[3] / 255); };
      row[x] = (uint32_t{p[3]} << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

// Parses one document: none when it is not well-formed XML.
inline std::optional<DocumentFacts> document_facts(const std::string& svg) {
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "figure.svg", "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return std::nullopt;
  DocumentFacts facts;
  walk(xmlDocGetRootElement(doc), facts);
  xmlFreeDoc(doc);
  return facts;
}

// One text element of a document, with what places and sizes it.
struct TextElement {
  std::string css_class;
  std::string content;
  std::string anchor = "start";
  double x = 0, y = 0;   // the anchor point; for a rotated text its translation
  bool rotated = false;  // "translate(x,y) rotate(-90)": read upwards
  double font_size = 12;
};

// Where a text element's characters lie, estimated with the engine's
// advance widths: the anchor sets the start along the line, and the line
// reaches kTextAscent of the size above its base line and kTextDescent below.
struct TextBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

inline TextBox text_box(const TextElement& t) {
  const jx::figures::TextStyle style{jx::figures::text_style(t.css_class).face, t.font_size};
  const double w = jx::figures::text_width(t.content, style);
  const double before = t.anchor == "middle" ? w / 2 : t.anchor == "end" ? w : 0;
  const double up = jx::figures::kTextAscent * t.font_size, down = jx::figures::kTextDescent * t.font_size;
  // Rotated by -90 degrees the line runs upwards from the anchor and its top
  // faces left.
  if (t.rotated) return {t.x - up, t.y - (w - before), t.x + down, t.y + before};
  return {t.x - before, t.y - up, t.x - before + w, t.y + down};
}

inline void collect_texts(xmlNode* node, std::vector<TextElement>& out) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (std::string_view(reinterpret_cast<const char*>(n->name)) == "text") {
      const auto attr = [&](const char* name) -> std::optional<std::string> {
        xmlChar* raw = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
        if (raw == nullptr) return std::nullopt;
        std::string v = reinterpret_cast<const char*>(raw);
        xmlFree(raw);
        return v;
      };
      TextElement t;
      t.css_class = attr("class").value_or("");
      xmlChar* content = xmlNodeGetContent(n);
      t.content = content != nullptr ? reinterpret_cast<const char*>(content) : "";
      xmlFree(content);
      t.anchor = attr("text-anchor").value_or("start");
      t.x = std::stod(attr("x").value_or("0"));
      t.y = std::stod(attr("y").value_or("0"));
      if (const auto tr = attr("transform")) {
        double tx = 0, ty = 0;
        if (std::sscanf(tr->c_str(), "translate(%lf,%lf) rotate(-90)", &tx, &ty) == 2) {
          t.rotated = true;
          t.x = tx;
          t.y = ty;
        }
      }
      // The style sheet's size beats a font-size attribute; a style beats both.
      const jx::figures::TextStyle sheet = jx::figures::text_style(t.css_class);
      const bool sheet_sized = t.css_class != "jxp-ht" && t.css_class.starts_with("jxp-");
      t.font_size = sheet.size;
      if (const auto fs = attr("font-size"); fs && !sheet_sized) t.font_size = std::stod(*fs);
      if (const auto st = attr("style"); st && st->starts_with("font-size:")) t.font_size = std::stod(st->substr(10));
      out.push_back(std::move(t));
    }
    collect_texts(n->children, out);
  }
}

// The text elements of a document, in document order; none when it is not
// well-formed.
inline std::vector<TextElement> text_elements(const std::string& svg) {
  std::vector<TextElement> out;
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "figure.svg", "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return out;
  collect_texts(xmlDocGetRootElement(doc), out);
  xmlFreeDoc(doc);
  return out;
}

// What is wrong with the texts of a document: a text whose estimated extent
// leaves the view box, and neighbouring tick labels that touch (the labels
// under the plot, by x; those left of it, by y).
inline std::vector<std::string> text_faults(const std::string& svg) {
  std::vector<std::string> faults;
  std::vector<std::pair<TextBox, std::string>> under, left;
  for (const TextElement& t : text_elements(svg)) {
    const TextBox b = text_box(t);
    if (b.left < 0 || b.top < 0 || b.right > jx::figures::kViewWidth || b.bottom > jx::figures::kViewHeight) {
      faults.push_back("\"" + t.content + "\" leaves the figure: " + std::to_string(b.left) + ".." +
                       std::to_string(b.right) + " x " + std::to_string(b.top) + ".." + std::to_string(b.bottom));
    }
    if (t.css_class == "jxp-t" && !t.rotated && t.y == 298) under.emplace_back(b, t.content);
    if (t.css_class == "jxp-t" && !t.rotated && t.anchor == "end" && t.x <= 90) left.emplace_back(b, t.content);
  }
  std::sort(under.begin(), under.end(), [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
  for (size_t i = 1; i < under.size(); ++i) {
    if (under[i].first.left < under[i - 1].first.right) {
      faults.push_back("tick labels \"" + under[i - 1].second + "\" and \"" + under[i].second + "\" overlap");
    }
  }
  std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.first.top < b.first.top; });
  for (size_t i = 1; i < left.size(); ++i) {
    if (left[i].first.top < left[i - 1].first.bottom) {
      faults.push_back("tick labels \"" + left[i - 1].second + "\" and \"" + left[i].second + "\" overlap");
    }
  }
  return faults;
}

// How many points of the document's curves, taken every half unit along
// their paths, lie inside a box.
inline size_t curve_points_under(const std::string& svg, const TextBox& box) {
  size_t under = 0;
  for (size_t at = svg.find("<path class=\"jxp-c"); at != std::string::npos;
       at = svg.find("<path class=\"jxp-c", at + 1)) {
    const size_t d = svg.find(" d=\"", at) + 4;
    const std::string path = svg.substr(d, svg.find('"', d) - d);
    double px = NAN, py = NAN;
    for (size_t i = 0; i < path.size();) {
      const char command = path[i];
      double x = 0, y = 0;
      int used = 0;
      if (std::sscanf(path.c_str() + i + 1, "%lf,%lf%n", &x, &y, &used) != 2) break;
      if (command == 'L' && !std::isnan(px)) {
        const double len = std::hypot(x - px, y - py);
        for (double t = 0; t <= len; t += 0.5) {
          const double qx = px + (x - px) * t / len, qy = py + (y - py) * t / len;
          under += qx > box.left && qx < box.right && qy > box.top && qy < box.bottom;
        }
      }
      px = x;
      py = y;
      i += 1 + used;
      while (i < path.size() && path[i] == ' ') ++i;
    }
  }
  return under;
}

// Pixels drawn on the outermost rows and columns of an image: a text cut
// at the edge of the figure leaves some there.
inline size_t border_pixels(const zorvik::RasterImage& img) {
  size_t count = 0;
  for (uint32_t y = 0; y < img.height; ++y) {
    for (uint32_t x = 0; x < img.width; ++x) {
      if (y != 0 && y + 1 != img.height && x != 0 && x + 1 != img.width) continue;
      count += img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3] != 0;
    }
  }
  return count;
}

}  // namespace figure_checks
