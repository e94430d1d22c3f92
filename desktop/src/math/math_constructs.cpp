// Fractions, roots, scripts with primes, big operators with their limits,
// and accents. Each lays its parts out with layout_math, places them with
// place_box and adds the marks it draws itself.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

#include "jx/utf8.h"
#include "math/math_box.h"
#include "math/math_nodes.h"

namespace zorvik::math {

using jx::json::Value;

// Scripts shrink by 0.71 per level until they reach half the base size. At size 21, base 21:
// 14.91, then 10.59, then 7.52 raised to 10.5.
float script_size(float size, float base_size) {
  const float half_base = 0.5f * base_size;
  // A base size that is not a number gives no floor.
  return std::isnan(half_base) ? 0.71f * size : std::max(0.71f * size, half_base);
}

namespace {

// The style of scripts and limits: script size, the same base size, and text style, so a fraction
// inside a script shrinks again.
MathStyle reduced(const MathStyle& style) {
  return MathStyle{script_size(style.size, style.base_size), style.base_size, false};
}

}  // namespace

// [SECTION] Fractions

MathBox layout_fraction(const Value& numerator, const Value& denominator, bool with_bar,
                        const MathContext& ctx, const MathStyle& style) {
  const float s = style.size;
  // In display style the numerator and denominator keep the full size; in text style they drop to
  // script size (21 becomes 14.91 when the base is 21).
  const float c = style.display ? s : script_size(s, style.base_size);
  const MathStyle part{c, style.base_size, false};
  MathBox n = layout_math(numerator, ctx, part);
  MathBox d = layout_math(denominator, ctx, part);
  // The bar is never thinner than 1 point. At s = 21 it is 1.155 thick, so t is about 0.58.
  const float t = 0.5f * std::max(0.055f * s, 1.0f);  // half the bar's thickness
  const float g = (style.display ? 0.16f : 0.1f) * s;  // clearance from the bar
  const float p = 0.12f * s;                           // side margin
  const float a = 0.3f * s;                            // the axis
  const float w = 2 * p + std::max(n.width, d.width);
  MathBox box;
  // The numerator's lowest point sits g above the bar's top edge, and the denominator's top sits g
  // below its bottom edge. Example: s = 21 in display style, numerator depth 0.22 em = 4.62, gives
  // ny = -(6.3 + 0.5775 + 3.36 + 4.62) = -14.86.
  const float nx = (w - n.width) / 2, ny = -(a + t + g + n.depth);
  const float dx = (w - d.width) / 2, dy = t - a + g + d.height;
  place_box(box, std::move(n), nx, ny);
  place_box(box, std::move(d), dx, dy);
  // The bar is centred on the axis and inset by half the side margin at each end. Height and depth
  // come only from place_box of the two parts.
  if (with_bar) box.items.emplace_back(FilledRect{{0.5f * p, -a - t}, {w - 0.5f * p, -a + t}});
  box.width = w;
  return box;
}

// [SECTION] Roots

MathBox layout_root(const Value& radicand, const Value* index, const MathContext& ctx,
                    const MathStyle& style) {
  const float f = style.size;
  const float b = style.base_size;
  MathBox r = layout_math(radicand, ctx, style);
  const float k = 0.62f * f;          // width of the sign
  const float e = r.height + 0.16f * f;  // height of the overline
  const float w = r.depth + 0.04f * f;   // depth of the sign's lowest point
  MathBox box;
  float h = 0.0f;
  if (index != nullptr) {
    // The index is two script levels down: at f = b = 21 that is 10.59.
    MathBox i = layout_math(*index, ctx, MathStyle{script_size(script_size(f, b), b), b, false});
    // The sign moves right only by how much the index is wider than 0.35 of the sign, so a narrow
    // index overlaps the sign's left stroke.
    h = std::max(i.width - 0.35f * k, 0.0f);
    const float iy = -(0.1f * f + 0.15f * e + i.depth);
    place_box(box, std::move(i), 0.0f, iy);
  }
  const float stroke = std::max(0.06f * f, 1.0f);
  const float rw = r.width;
  // The sign is traced as a short tick up to 0.4 e, a fall to its lowest point w below the
  // baseline, a rise to the overline height at k, and then the overline over the radicand plus 0.1
  // em.
  box.items.emplace_back(Polyline{{{h, -0.3f * e},
                                   {h + 0.18f * k, -0.4f * e},
                                   {h + 0.48f * k, w},
                                   {h + k, -e},
                                   {h + k + rw + 0.1f * f, -e}},
                                  stroke});
  // The radicand starts 0.05 em past the sign's apex, under the overline.
  place_box(box, std::move(r), h + k + 0.05f * f, 0.0f);
  // The overline and its stroke set the height. The sign's lowest point sets the depth even when
  // the radicand is shallower.
  box.height = std::max(box.height, e + stroke);
  box.depth = std::max(box.depth, w);
  box.width = h + k + rw + 0.16f * f;
  return box;
}

// [SECTION] Scripts and primes

namespace {

bool is_prime_text(std::string_view t) { return t == "′" || t == "″" || t == "‴"; }

}  // namespace

MathBox layout_scripts(const Value& base, const Value* subscript, const Value* superscript,
                       const MathContext& ctx, const MathStyle& style) {
  if (node_tag(base) == "L") {
    // Scripts on a big operator are its limits; the base's own are dropped.
    return layout_big_operator(arg_text(base, 0), subscript, superscript, ctx, style);
  }
  const float s = style.size;
  MathBox b = layout_math(base, ctx, style);
  // The flag is kept for the prime gap and the superscript kern, and then cleared, so the scripted
  // box never counts as one letter.
  bool single_letter = b.single_letter;
  b.single_letter = false;

  // A prime, given as the superscript or as the first item of a superscript
  // row, joins the base; the rest of that row stays the superscript.
  std::span<const Value> rest;  // the superscript row's items after a prime
  bool sup_is_rest = false;
  if (superscript != nullptr) {
    const Value* prime = nullptr;
    if (node_tag(*superscript) == "r" && is_prime_text(arg_text(*superscript, 0))) {
      prime = superscript;
    } else if (node_tag(*superscript) == "g") {
      const Value* list = node_arg(*superscript, 0);
      if (list && list->is_array() && !list->items().empty() &&
          node_tag(list->items()[0]) == "r" && is_prime_text(arg_text(list->items()[0], 0))) {
        prime = &list->items()[0];
        // The items after the prime become the superscript row, laid out with layout_row and not
        // as the "g" node.
        rest = std::span<const Value>(list->items()).subspan(1);
      }
    }
    if (prime != nullptr) {
      MathBox mark =
          layout_text_run(arg_text(*prime, 0), MathFamily::math, 0.92f * s, ctx.math_colour, ctx);
      // A prime after one italic letter sits 0.17 em away, clearing its slant; after anything else
      // the gap is 0.04 em.
      const float x = b.width + (single_letter ? 0.17f : 0.04f) * s;
      const float mark_width = mark.width;
      place_box(b, std::move(mark), x, -0.06f * s);
      b.width = x + mark_width;
      sup_is_rest = !rest.empty();
      // A prime with nothing after it uses up the superscript. With no subscript either, the base
      // with its prime is the whole result.
      if (!sup_is_rest) superscript = nullptr;
      if (superscript == nullptr && subscript == nullptr) return b;
      // After a prime the base ends upright, so the superscript kern drops to the 0.02 em of wider
      // bases.
      single_letter = false;
    }
  }

  const MathStyle r = reduced(style);
  std::optional<MathBox> sup, sub;
  if (superscript != nullptr)
    sup = sup_is_rest ? layout_row(rest, ctx, r) : layout_math(*superscript, ctx, r);
  if (subscript != nullptr) sub = layout_math(*subscript, ctx, r);

  float up = 0.0f, down = 0.0f;
  // The superscript's baseline rises at least 0.42 em and at most 0.3 em below the base's top, and
  // enough for its depth to stay 0.25 em above the baseline. Example: s = 21 and a tall base
  // (height 15.54) give max(8.82, 9.24, 5.25 + depth) = 9.24.
  if (sup) up = std::max({0.42f * s, b.height - 0.3f * s, 0.25f * s + sup->depth});
  if (sub) down = std::max({0.18f * s, b.depth + 0.06f * s, sub->height - 0.55f * s});
  if (sup && sub) {
    // Keep the two scripts at least 0.12 em apart.
    const float down2 = std::max(down, 0.25f * s);
    // The gap runs from the superscript's bottom to the subscript's top, both measured above the
    // baseline. When it is under 0.12 em, the subscript goes down by the shortfall.
    const float gap = (up - sup->depth) - (sub->height - down2);
    down = gap < 0.12f * s ? down2 + (0.12f * s - gap) : down2;
  }
  const float kp = (single_letter ? 0.06f : 0.02f) * s;  // the slant of one italic letter
  float reach = 0.0f;
  if (sup) reach = std::max(reach, kp + sup->width);
  if (sub) reach = std::max(reach, 0.02f * s + sub->width);
  const float bw = b.width;
  MathBox box = std::move(b);
  if (sup) place_box(box, std::move(*sup), bw + kp, -up);
  if (sub) place_box(box, std::move(*sub), bw + 0.02f * s, down);
  // The width is the base, plus the farther-reaching script, plus 0.04 em.
  box.width = bw + reach + 0.04f * s;
  return box;
}

// [SECTION] Big operators

namespace {

bool is_integral(std::string_view op) {
  return op == "∫" || op == "∬" || op == "∭" || op == "∮" || op == "∯";
}

}  // namespace

MathBox layout_big_operator(std::string_view op, const Value* lower, const Value* upper,
                            const MathContext& ctx, const MathStyle& style) {
  const float s = style.size;
  const MathStyle r = reduced(style);
  std::optional<MathBox> lo, up;
  if (lower != nullptr) lo = layout_math(*lower, ctx, r);
  if (upper != nullptr) up = layout_math(*upper, ctx, r);
  const bool integral = is_integral(op);

  MathBox nucleus;
  bool above_below;
  // An operator of two or more characters is a word set at the plain size. One character is an
  // enlarged sign.
  if (jx::utf8_length(op) >= 2) {
    // A word such as "max" always takes its limits above and below.
    nucleus = layout_text_run(op, MathFamily::math, s, ctx.math_colour, ctx);
    above_below = true;
  } else {
    // The sign's enlargement: integrals 1.75 in display and 1.25 in text; other signs 1.45 and
    // 1.1.
    const float l = integral ? (style.display ? 1.75f : 1.25f) : (style.display ? 1.45f : 1.1f);
    MathBox sign = layout_text_run(op, MathFamily::math, s * l, ctx.math_colour, ctx);
    const float a = (integral ? 0.93f : 0.77f) * s * l;  // design ascent
    const float c = (integral ? 0.26f : 0.25f) * s * l;  // design descent
    // The sign moves down by v so its middle lands on the axis 0.3 em above the baseline. Example:
    // ∑ at s = 21 in display: a = 23.45, c = 7.61, v = 7.92 - 6.3 = 1.62.
    const float v = (a - c) / 2 - 0.3f * s;               // centres the sign on the axis
    nucleus.width = sign.width;
    place_box(nucleus, std::move(sign), 0.0f, v);
    // Height and depth come from the design metrics and not from the letter-class extents that
    // place_box gave.
    nucleus.height = a - v;
    nucleus.depth = c + v;
    // Limits go above and below only for a non-integral sign in display style; integrals always
    // take them at the side.
    above_below = !integral && style.display;
  }

  MathBox box;
  const float nw = nucleus.width, nh = nucleus.height, nd = nucleus.depth;
  if (above_below) {
    // The nucleus and both limits are centred in the widest of the three. Each limit stays 0.12 em
    // clear of the sign.
    float m = nw;
    if (up) m = std::max(m, up->width);
    if (lo) m = std::max(m, lo->width);
    place_box(box, std::move(nucleus), (m - nw) / 2, 0.0f);
    if (up) place_box(box, std::move(*up), (m - up->width) / 2, -(nh + 0.12f * s + up->depth));
    if (lo) place_box(box, std::move(*lo), (m - lo->width) / 2, nd + 0.12f * s + lo->height);
    box.width = m + 0.1f * s;
  } else {
    const float e = integral ? 0.0f : 0.04f * s;
    // The lower limit of an integral starts 0.18 em left of the sign's right edge.
    const float f = integral ? 0.18f * s : 0.0f;  // tucked under the slanted sign
    float reach = 0.0f;
    if (up) reach = std::max(reach, up->width);
    if (lo) reach = std::max(reach, lo->width);
    place_box(box, std::move(nucleus), 0.0f, 0.0f);
    // The upper limit's baseline sits 0.35 em below the sign's top, raised by the limit's depth,
    // which counts only up to 0.1 em.
    if (up) place_box(box, std::move(*up), nw + e, -(std::min(up->depth, 0.1f * s) + nh - 0.35f * s));
    // The lower limit's baseline drops below the sign's bottom by half the limit's height minus
    // 0.1 em.
    if (lo) place_box(box, std::move(*lo), nw - f, 0.5f * lo->height + nd - 0.1f * s);
    box.width = nw + reach + 0.12f * s;
  }
  return box;
}

// [SECTION] Accents

MathBox layout_accent(std::string_view name, const Value& body, const MathContext& ctx,
                      const MathStyle& style) {
  const float g = style.size;
  MathBox box = layout_math(body, ctx, style);
  const float w = box.width, h = box.height;
  // The accent is centred over the body, moved 0.08 em right over one italic letter to follow its
  // slant.
  const float u = 0.5f * w + (box.single_letter ? 0.08f * g : 0.0f);  // over the letter's slant
  const float o = h + 0.1f * g;                                       // the accent's foot
  // The half-width of the mark: 45% of the body's width, kept between 0.18 em and 2 em. A
  // one-letter body 10 wide at g = 21 gives 4.5.
  const float hw = std::clamp(0.45f * w, 0.18f * g, 2.0f * g);
  const float r = std::max(0.05f * g, 1.0f);
  const float t = 0.08f * g;
  box.single_letter = false;
  if (name == "hat") {
    box.items.emplace_back(Polyline{{{u - hw, -o}, {u, -o - 0.16f * g}, {u + hw, -o}}, r});
  } else if (name == "bar") {
    box.items.emplace_back(FilledRect{{u - hw, -o - r}, {u + hw, -o}});
  } else if (name == "vec") {
    // The shaft is t above the foot, and the head's two barbs reach t above and below it, 0.12 em
    // back from the tip.
    box.items.emplace_back(Polyline{{{u - hw, -o - t}, {u + hw, -o - t}}, r});
    box.items.emplace_back(
        Polyline{{{u + hw - 0.12f * g, -o - 2 * t}, {u + hw, -o - t}, {u + hw - 0.12f * g, -o}}, r});
  } else if (name == "dot") {
    box.items.emplace_back(Disc{{u, -o - 0.06f * g}, 0.055f * g});
  } else if (name == "ddot") {
    box.items.emplace_back(Disc{{u - 0.12f * g, -o - 0.06f * g}, 0.055f * g});
    box.items.emplace_back(Disc{{u + 0.12f * g, -o - 0.06f * g}, 0.055f * g});
  } else if (name == "ring") {
    box.items.emplace_back(Ring{{u, -o - 0.09f * g}, t, 0.8f * r});
  } else {
    // Any other name ("tilde") draws a wave that rises first.
    Polyline wave{{}, r};
    // There are 13 points across the mark's width. sin(πk/6) makes two full waves of amplitude
    // 0.06 em around t above the foot; y is negative upwards, so it rises first.
    for (int k = 0; k <= 12; ++k) {
      wave.points.push_back({u - hw + 2 * hw * static_cast<float>(k) / 12,
                             -o - t - 0.06f * g * std::sin(std::numbers::pi_v<float> * k / 6)});
    }
    box.items.emplace_back(std::move(wave));
  }
  // The height covers every mark's top, at most about 0.22 em above the body.
  box.height = std::max(h, o + 0.22f * g);
  box.width = w;
  return box;
}

}  // namespace zorvik::math
