// Figure text a user can read: every text of every figure lies inside the
// view box, neighbouring tick labels stay apart, the marked point's text
// keeps off its curve, and no document carries a number that is not finite.
// The extents are estimated from the engine's advance widths; the first test
// holds those estimates against the rasteriser's own ink.
//
// The sweep covers every capability's worked example twice: as the pack
// records it and as the window's form holds it when the capability opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "figure_checks.h"
#include "worked_examples.h"
#include "zorvik/compute.h"
#include "zorvik/form.h"

namespace {

using namespace figure_checks;

// The window's request for a capability as its form opens.
std::string form_request(std::string_view key) {
  const std::optional<zorvik::CapabilityForm> form = zorvik::build_capability_form(key);
  EXPECT_TRUE(form) << key;
  return form ? zorvik::build_compute_request(*form).request_json : std::string();
}

const jx::json::Value& figure(const jx::json::Value& figs, size_t n) {
  static const jx::json::Value none = jx::json::Value::object();
  return n >= 1 && n <= figs.items().size() ? figs.items()[n - 1] : none;
}

std::string svg_of(const jx::json::Value& fig) {
  const jx::json::Value* svg = fig.find("svg");
  return svg != nullptr ? svg->text() : std::string();
}

// The rules every figure keeps: no text fault, and a document whose numbers
// are all finite.
void expect_readable_and_finite(const std::string& svg) {
  EXPECT_EQ(text_faults(svg), std::vector<std::string>{});
  const std::optional<DocumentFacts> facts = document_facts(svg);
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->bad_numbers, std::vector<std::string>{});
}

// The estimates hold against the ink the rasteriser draws: a text's ink
// lies within its estimated advance and covers most of it.
TEST(figure_text_extent_test, estimates_match_the_rasteriser) {
  struct Case {
    const char* css_class;
    std::string text;
  };
  const Case cases[] = {
      {"jxp-t", "0.00035"},
      {"jxp-t", "-1.234e+05"},
      {"jxp-l", "Acoustic impedance of the second medium (kg/(m^2*s))"},
      {"jxp-l", "Full width at half maximum of the point-spread fu... (m)"},
      {"jxp-mt", "C_max_ss = 0.03785 kg/m^3;  C_min_ss = 0.009335 kg/m^3"},
      {"jxp-lt", "C_max_ss"},
      {"jxp-bt", "0.08195"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string svg = "<svg viewBox=\"0 0 520 340\" xmlns=\"http://www.w3.org/2000/svg\" width=\"520\" "
                            "height=\"340\" font-family=\"system-ui, sans-serif\" font-size=\"12\"><style>" +
                            std::string(jx::figures::kFigureStyleSheet) + "</style><text class=\"" + c.css_class +
                            "\" x=\"10\" y=\"100\">" + jx::figures::xml_escape(c.text) + "</text></svg>";
    const auto img = zorvik::rasterize_figure(svg, false, 1.0f);
    ASSERT_TRUE(img);
    uint32_t first = img->width, last = 0;
    for (uint32_t y = 0; y < img->height; ++y) {
      for (uint32_t x = 0; x < img->width; ++x) {
        if (img->pixels[(static_cast<size_t>(y) * img->width + x) * 4 + 3] == 0) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    ASSERT_LT(first, img->width);
    const double estimate = jx::figures::text_width(c.text, jx::figures::text_style(c.css_class));
    const double ink = last + 1 - first;
    EXPECT_GE(first, 10u);
    EXPECT_LE(last + 1, 10 + estimate + 1);
    EXPECT_GE(ink, 0.9 * estimate);
  }
}

// The figures that showed the faults, each with what it must show now; the
// sweep below holds all of them to the general rules as well.
TEST(figure_text_extent_test, known_offenders) {
  struct Case {
    const char* key;
    size_t figure;
    std::vector<std::string> labels_under;  // the labels under the plot, left to right (empty: not checked)
    std::string x_title;                    // empty: not checked
    bool marker_off_curve;
  };
  const Case cases[] = {
      // The last tick 0.0035 was cut to "0.003" at the right edge.
      {"hvnc_poiseuille_vessel_flow", 1, {"0.0005", "0.001", "0.0015", "0.002", "0.0025", "0.003", "0.0035"}, "", true},
      // The doses 0.0001, 0.00012, ... ran together.
      {"hvnc_pk_nca_iv_bolus", 1, {"4e-05", "8e-05", "0.00012", "0.00016"}, "", true},
      {"hvnc_pk_two_compartment_bolus", 1, {"4e-05", "8e-05", "0.00012", "0.00016"}, "", true},
      // The title ran off the right edge and lost its unit.
      {"hvnc_gaussian_psf_mtf", 1, {}, "Full width at half maximum of the point-spread... (m)", true},
      {"hvnc_ultrasound_interface", 1, {}, "Acoustic impedance of the second medium (kg/(m^2*s))", true},
      // The value text ran off the right edge.
      {"hvnc_pk_intermittent_infusion_steady_state", 1, {}, "", true},
      // Marker texts drawn across their curves.
      {"hvnc_pk_iv_bolus_concentration", 1, {}, "", true},
      {"hvnc_bmi", 1, {}, "", true},
      // The distribution of 0, 1, ..., n infected counts from 0.
      {"hvnc_epi_reed_frost_final_size", 2, {"0", "1", "2", "3", "4"}, "Entry", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const jx::json::Value figs = figure_test::still_figures(form_request(c.key));
    const std::string svg = svg_of(figure(figs, c.figure));
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(text_faults(svg), std::vector<std::string>{});
    std::vector<std::string> under;
    std::string x_title;
    std::optional<TextBox> marker;
    for (const TextElement& t : text_elements(svg)) {
      if (t.css_class == "jxp-t" && t.y == 298) under.push_back(t.content);
      if (t.css_class == "jxp-l" && !t.rotated) x_title = t.content;
      if (t.css_class == "jxp-mt" && t.y != 20) marker = text_box(t);
    }
    if (!c.labels_under.empty()) {
      EXPECT_EQ(under, c.labels_under);
    }
    if (!c.x_title.empty()) {
      EXPECT_EQ(x_title, c.x_title);
    }
    if (c.marker_off_curve) {
      ASSERT_TRUE(marker);
      EXPECT_EQ(curve_points_under(svg, *marker), 0u);
    }
  }
}

// Every figure of every worked example, as the pack records it and as the
// form holds it.
TEST(figure_text_extent_test, every_worked_example) {
  size_t figures = 0;
  for (const figure_test::WorkedExample& ex : figure_test::worked_examples()) {
    for (const std::string& request : {ex.request, form_request(ex.key)}) {
      SCOPED_TRACE(request);
      const jx::json::Value figs = figure_test::still_figures(request);
      EXPECT_FALSE(figs.items().empty());
      for (const jx::json::Value& f : figs.items()) {
        SCOPED_TRACE(f.find("slug")->text());
        ++figures;
        expect_readable_and_finite(svg_of(f));
      }
    }
  }
  EXPECT_GE(figures, 2 * 86u);
}

// Inputs near the largest double: the bars of the trapezoid's samples and
// the curves of the cable stay drawn, every number finite.
TEST(figure_text_extent_test, huge_values_stay_finite) {
  const char* requests[] = {
      R"({"key":"hvnc_pk_auc_trapezoid","inputs":{"t":"0, 1, 2, 4","C":"10, 1e308, 5, 2","method":"linear"},)"
      R"("target":null})",
      R"({"key":"hvnc_cable_steady_state","inputs":{"Rm":"2 ohm*m^2","Ri":"1 ohm*m","d":"2e-06 m","x":"0.0003 m",)"
      R"("V0":"1e308 V","end":"sealed","L":"0.001 m"},"target":null})",
  };
  for (const char* request : requests) {
    SCOPED_TRACE(request);
    const jx::json::Value figs = figure_test::still_figures(request);
    EXPECT_FALSE(figs.items().empty());
    for (const jx::json::Value& f : figs.items()) {
      SCOPED_TRACE(f.find("slug")->text());
      expect_readable_and_finite(svg_of(f));
    }
  }
}

}  // namespace
