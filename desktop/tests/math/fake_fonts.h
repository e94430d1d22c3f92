// Made-up font metrics for layout tests: every character is half an em
// wide unless a text is given a width of its own (at size 21, scaled with
// the size), and every run's baseline lies 0.8 em below its top.
#pragma once

#include <map>
#include <string>

#include "jx/json.h"
#include "jx/utf8.h"
#include "math/math_box.h"

namespace zorvik::math::testing {

class FakeFonts final : public MathFonts {
 public:
  float run_width(std::string_view text, MathFamily, float size) const override {
    if (auto it = widths_at_21.find(std::string(text)); it != widths_at_21.end())
      return it->second * size / 21.0f;
    return 0.5f * size * static_cast<float>(jx::utf8_length(text));
  }
  float run_baseline(std::string_view, MathFamily, float size) const override {
    return 0.8f * size;
  }
  std::map<std::string, float> widths_at_21;
};

inline jx::json::Value parse(std::string_view text) {
  auto r = jx::json::parse(text);
  if (!r) throw std::runtime_error("bad test JSON: " + r.error().text());
  return *std::move(r);
}

// The text items of a box, in order.
inline std::vector<const TextItem*> texts_of(const MathBox& box) {
  std::vector<const TextItem*> out;
  for (const MathItem& item : box.items) {
    if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
  }
  return out;
}

template <class T>
std::vector<const T*> items_of(const MathBox& box) {
  std::vector<const T*> out;
  for (const MathItem& item : box.items) {
    if (const auto* t = std::get_if<T>(&item)) out.push_back(t);
  }
  return out;
}

}  // namespace zorvik::math::testing
