// The figure document: the wrapper of every chart with its fixed style sheet,
// emit_figure with the four-figure cap, xml_escape and the two number forms
// of figure text.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "jx/figure_svg.h"
#include "jx/utf8.h"

namespace jx::figures {

// The window's dark theme replaces the three greys (#85828f, #7f7c8a,
// #8a8794) by plain text substitution over the whole document: they are
// written here in exactly these forms and nowhere else in a figure.
const std::string_view kFigureStyleSheet =
    ".jxp-g{stroke:#8a879455;stroke-width:1}.jxp-f{fill:none;stroke:#8a8794}.jxp-t{fill:#85828f;font-fami"
    "ly:ui-monospace,Menlo,Consolas,monospace;font-size:14px}.jxp-l{fill:#7f7c8a;font-size:15px;font-weig"
    "ht:600}.jxp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}."
    "jxp-c2,.jxp-c3,.jxp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}.jxp-c2"
    "{stroke:#18a874}.jxp-c3{stroke:#7a5cf0}.jxp-c4{stroke:#8a8794;stroke-width:1.8}.jxp-m{fill:#18a874;s"
    "troke:#8a8794;stroke-width:1}.jxp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;"
    "font-size:15px;font-weight:600}.jxp-d{fill:#e0306f}.jxp-d2{fill:#18a874}.jxp-d3{fill:#7a5cf0}.jxp-d4"
    "{fill:#8a8794}.jxp-b{fill:#e0306f99}.jxp-b2{fill:#18a87499}.jxp-b3{fill:#7a5cf099}.jxp-b4{fill:#8a87"
    "9473}.jxp-s{fill:#e0306f40}.jxp-s2{fill:#18a87440}.jxp-s3{fill:#7a5cf040}.jxp-s4{fill:#8a879440}.jxp"
    "-bt{fill:#7f7c8a;font-size:13px;font-weight:600}.jxp-lt{fill:#7f7c8a;font-size:13px}.jxp-k{fill:none"
    ";stroke:#8a8794;stroke-width:2}.jxp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospac"
    "e;font-size:13px}.jxp-hp{fill:#e0306f}.jxp-hn{fill:#7a5cf0}.jxp-ht{fill:#7f7c8a;font-family:ui-monos"
    "pace,Menlo,Consolas,monospace}";

namespace {

constexpr std::string_view kClipPlaceholder = "CLIPID";

// The body's clip path is named CLIPID; only its two attribute forms are
// replaced (id="CLIPID" and "url(#CLIPID)", both inside double quotes, which
// escaped text cannot hold), never the same letters inside a label.
std::string replace_clip_id(std::string_view body, std::string_view clip_id) {
  static constexpr std::string_view kIdForm = "id=\"CLIPID\"";
  static constexpr std::string_view kUrlForm = "\"url(#CLIPID)\"";
  std::string out;
  out.reserve(body.size() + 64);
  size_t i = 0;
  while (i < body.size()) {
    const size_t at = body.find(kClipPlaceholder, i);
    if (at == std::string_view::npos) break;
    const bool id_form = at >= 4 && body.compare(at - 4, kIdForm.size(), kIdForm) == 0;
    const bool url_form = at >= 6 && body.compare(at - 6, kUrlForm.size(), kUrlForm) == 0;
    out.append(body.substr(i, at - i));
    if (id_form || url_form) {
      out.append(clip_id);
    } else {
      out.append(kClipPlaceholder);
    }
    i = at + kClipPlaceholder.size();
  }
  out.append(body.substr(i));
  return out;
}

bool xml_char_allowed(char32_t c) noexcept {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

}  // namespace

void append_xml_escaped(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      switch (b) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
          if (xml_char_allowed(b)) {
            out.push_back(static_cast<char>(b));
          } else {
            utf8_append(out, 0xFFFD);
          }
      }
      continue;
    }
    // A stray or truncated byte decodes as U+FFFD; re-encoding what was
    // decoded makes the output valid UTF-8 whatever came in.
    const char32_t c = utf8_next(text, i);
    utf8_append(out, xml_char_allowed(c) ? c : 0xFFFD);
  }
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  append_xml_escaped(out, text);
  return out;
}

void append_plain(std::string& out, double x) {
  char buf[400];  // the longest fixed form of a double is 309 digits + sign + 17
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  out.append(buf, r.ptr);
}

std::string plain_number(double x) {
  std::string out;
  append_plain(out, x);
  return out;
}

void append_one_decimal(std::string& out, double x) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 1);
  out.append(buf, r.ptr);
}

std::string one_decimal(double x) {
  std::string out;
  append_one_decimal(out, x);
  return out;
}

void emit_figure(std::string_view tail, std::string_view name, std::vector<Figure>& figures,
                 std::optional<DrawnChart> chart) {
  if (!chart) return;
  std::string caption = std::move(chart->caption);
  caption.append(tail);
  if (figures.size() >= kMaxFigures) return;
  const std::string n = std::to_string(figures.size() + 1);
  std::string id = "jxr-";
  id.append(name);
  id += '-';
  id += n;
  std::string slug(name);
  slug += "-live-";
  slug += n;

  std::string svg;
  svg.reserve(kFigureStyleSheet.size() + chart->body.size() + chart->title.size() + caption.size() + 400);
  svg += "<svg class=\"jxp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"";
  svg += id;
  svg += "-t\" aria-describedby=\"";
  svg += id;
  svg += "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\" "
         "width=\"520\" height=\"340\"><style>";
  svg += kFigureStyleSheet;
  svg += "</style><title id=\"";
  svg += id;
  svg += "-t\">";
  append_xml_escaped(svg, chart->title);
  svg += "</title><desc id=\"";
  svg += id;
  svg += "-d\">";
  append_xml_escaped(svg, caption);
  svg += "</desc>";
  svg += replace_clip_id(chart->body, id + "-k");
  svg += "</svg>";

  figures.push_back(Figure{std::move(slug), std::move(chart->title), std::move(svg), std::move(caption)});
}

}  // namespace jx::figures
