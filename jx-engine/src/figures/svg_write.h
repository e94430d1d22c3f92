// Element writers the chart drawers share: the few SVG elements they write
// again and again, with coordinates in the one-decimal form, and the series
// class tables (ORDER series classes: the style sheet's 1..4).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "jx/figure_svg.h"

namespace jx::figures::detail {

inline constexpr std::array<std::string_view, 4> kLineClass = {"jxp-c", "jxp-c2", "jxp-c3", "jxp-c4"};
inline constexpr std::array<std::string_view, 4> kDotClass = {"jxp-d", "jxp-d2", "jxp-d3", "jxp-d4"};
inline constexpr std::array<std::string_view, 4> kBarClass = {"jxp-b", "jxp-b2", "jxp-b3", "jxp-b4"};

// <rect class="C" x=".." y=".." width=".." height=".."/>
inline void append_rect(std::string& b, std::string_view css_class, double x, double y, double w, double h) {
  b += "<rect class=\"";
  b += css_class;
  b += "\" x=\"";
  append_one_decimal(b, x);
  b += "\" y=\"";
  append_one_decimal(b, y);
  b += "\" width=\"";
  append_one_decimal(b, w);
  b += "\" height=\"";
  append_one_decimal(b, h);
  b += "\"/>";
}

// <line class="C" x1=".." y1=".." x2=".." y2=".."/>
inline void append_line(std::string& b, std::string_view css_class, double x1, double y1, double x2, double y2) {
  b += "<line class=\"";
  b += css_class;
  b += "\" x1=\"";
  append_one_decimal(b, x1);
  b += "\" y1=\"";
  append_one_decimal(b, y1);
  b += "\" x2=\"";
  append_one_decimal(b, x2);
  b += "\" y2=\"";
  append_one_decimal(b, y2);
  b += "\"/>";
}

// <circle class="C" cx=".." cy=".." r="R"/> with the radius as written.
inline void append_circle(std::string& b, std::string_view css_class, double cx, double cy, std::string_view r) {
  b += "<circle class=\"";
  b += css_class;
  b += "\" cx=\"";
  append_one_decimal(b, cx);
  b += "\" cy=\"";
  append_one_decimal(b, cy);
  b += "\" r=\"";
  b += r;
  b += "\"/>";
}

// <text class="C" x=".." y=".." text-anchor="A" font-size="F">text</text>,
// the text escaped here.
inline void append_text(std::string& b, std::string_view css_class, double x, double y, std::string_view anchor,
                        double font_size, std::string_view text) {
  b += "<text class=\"";
  b += css_class;
  b += "\" x=\"";
  append_one_decimal(b, x);
  b += "\" y=\"";
  append_one_decimal(b, y);
  b += "\" text-anchor=\"";
  b += anchor;
  b += "\" font-size=\"";
  append_plain(b, font_size);
  b += "\">";
  append_xml_escaped(b, text);
  b += "</text>";
}

// The opening of a clip group over the plot area; close it with "</g>".
inline constexpr std::string_view kPlotClipOpen =
    "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
    "<g clip-path=\"url(#CLIPID)\">";

}  // namespace jx::figures::detail
