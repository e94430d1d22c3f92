// Checks the figure tests share: the facts of one parsed document (ids and
// what refers to them, classes, positional attributes that are not numbers),
// the style sheet's class names, series-coloured pixels of a rasterised
// figure, and writing an image as PNG to look at.
#pragma once

#include <cairo.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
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

}  // namespace figure_checks
