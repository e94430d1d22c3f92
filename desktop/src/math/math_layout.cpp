// Boxes, text runs with letter-class metrics, the node dispatcher and rows
// with their spacing.
#include <unicode/uchar.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

#include "jx/num.h"
#include "jx/utf8.h"
#include "math/math_box.h"
#include "math/math_nodes.h"

namespace zorvik::math {

using jx::json::Value;

// Moves every item of `child` into `parent`, shifted by (dx, dy), and widens the parent's extent
// to cover it. y grows downward, so a child moved down by dy rises dy less above the parent's
// baseline and sinks dy more below it. For example, child height 10, depth 2 and dy 3 give the
// parent at least height 7 and depth 5. Width is not touched; callers advance it themselves.
void place_box(MathBox& parent, MathBox&& child, float dx, float dy) {
  for (MathItem& item : child.items) {
    std::visit(
        [&](auto& it) {
          using T = std::decay_t<decltype(it)>;
          if constexpr (std::is_same_v<T, TextItem>) {
            it.pos.x += dx, it.pos.y += dy;
          } else if constexpr (std::is_same_v<T, FilledRect>) {
            it.min.x += dx, it.min.y += dy, it.max.x += dx, it.max.y += dy;
          } else if constexpr (std::is_same_v<T, Polyline>) {
            for (Point& p : it.points) p.x += dx, p.y += dy;
          } else {
            // Every remaining variant alternative is moved by its centre alone (the discs and
            // rings painted elsewhere), and its radius stays as it is; any alternative reaching
            // this branch must have a `centre` member to compile.
            it.centre.x += dx, it.centre.y += dy;
          }
        },
        item);
    parent.items.push_back(std::move(item));
  }
  // Written as "greater than" so that a child's NaN leaves the parent as it was.
  if (const float h = child.height - dy; h > parent.height) parent.height = h;
  if (const float d = child.depth + dy; d > parent.depth) parent.depth = d;
  // The items were moved out one by one above, so the child is emptied rather than left holding
  // moved-from items.
  child.items.clear();
}

// [SECTION] Text runs

namespace {

bool contains(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Characters that make a run count as tall. Digits and ICU uppercase letters are tested
// separately.
constexpr std::u32string_view kTall = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
// Characters that make a run count as descending below the baseline; brackets and bars appear in
// both sets.
constexpr std::u32string_view kDescending = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";

}  // namespace

MathBox layout_text_run(std::string_view text, MathFamily family, float size, uint32_t colour,
                        const MathContext& ctx) {
  bool tall = false, descending = false;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = jx::utf8_next(text, i);
    tall = tall || (c >= U'0' && c <= U'9') || u_isUUppercase(static_cast<UChar32>(c)) ||
           contains(kTall, c);
    descending = descending || contains(kDescending, c);
  }
  MathBox box;
  // An empty run gets zero width and a 0.93 * size baseline without a call to the fonts, but it
  // still carries a text item.
  box.width = text.empty() ? 0.0f : ctx.fonts.run_width(text, family, size);
  box.height = (tall ? 0.74f : 0.54f) * size;
  box.depth = (descending ? 0.22f : 0.02f) * size;
  const float baseline = text.empty() ? 0.93f * size : ctx.fonts.run_baseline(text, family, size);
  box.items.emplace_back(TextItem{std::string(text), family, size, colour, Point{0.0f, -baseline}});
  return box;
}

// [SECTION] Nodes

std::string_view node_tag(const Value& v) {
  if (!v.is_array() || v.items().empty() || !v.items()[0].is_string()) return {};
  return v.items()[0].text();
}

bool is_node(const Value& v) {
  return v.is_array() && !v.items().empty() && v.items()[0].is_string();
}

const Value* node_arg(const Value& node, size_t i) {
  // Argument i lives at items[i + 1], because items[0] is the tag.
  return i + 1 < node.items().size() ? &node.items()[i + 1] : nullptr;
}

std::string_view arg_text(const Value& node, size_t i) {
  const Value* a = node_arg(node, i);
  return a != nullptr && a->is_string() ? std::string_view(a->text()) : std::string_view();
}

const Value& arg_or_null(const Value& node, size_t i) {
  // A default-constructed Value shared by every call, so the returned reference stays valid after
  // the call.
  static const Value kNull;
  const Value* a = node_arg(node, i);
  return a != nullptr ? *a : kNull;
}

namespace {

// A JSON number whose literal reads as the integer 0 ("0", "-0"; not "0.0").
bool is_integer_zero(const Value* v) {
  // Only the sign and the digit run are examined. "-00" counts, while "0.0" and "0e5" do not,
  // because '.' and 'e' are not '0'.
  if (v == nullptr || !v->is_number()) return false;
  std::string_view t = v->text();
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  return !t.empty() && t.find_first_not_of('0') == std::string_view::npos;
}

// A number argument as a float (0 when it is not a number); past the float
// range it is an infinity of its sign.
float number_of(const Value* v) {
  if (v == nullptr || !v->is_number()) return 0.0f;
  const std::optional<double> d = jx::parse_decimal_double(v->text());
  if (!d) return 0.0f;
  // Parsed as a double first. For example, "1e40" gives +infinity instead of an out-of-range float
  // conversion.
  if (std::fabs(*d) > FLT_MAX) return *d > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(*d);
}

size_t char_count(std::string_view text) { return jx::utf8_length(text); }

}  // namespace

MathBox layout_math(const Value& node, const MathContext& ctx, const MathStyle& style) {
  const std::string_view tag = node_tag(node);
  // Any tag that is not one character long, other than "^_", lays out as an empty box.
  if (tag.size() != 1 && tag != "^_") return MathBox{};
  const float s = style.size;
  if (tag == "^_") {
    // "^_" takes base, subscript and superscript in that order. The second pointer parameter is
    // the subscript and the third is the superscript, as the "_" and "^" cases below show.
    return layout_scripts(arg_or_null(node, 0), &arg_or_null(node, 1), &arg_or_null(node, 2), ctx,
                          style);
  }
  if (tag.size() != 1) return MathBox{};
  switch (tag[0]) {
    case 'g': {
      const Value* list = node_arg(node, 0);
      if (list == nullptr || !list->is_array()) return MathBox{};
      return layout_row(list->items(), ctx, style);
    }
    case 'i': {
      const std::string_view text = arg_text(node, 0);
      MathBox box = layout_text_run(text, MathFamily::math_it, s, ctx.math_colour, ctx);
      // Marks a run of exactly one code point. Multi-byte letters count as one.
      box.single_letter = char_count(text) == 1;
      return box;
    }
    case 'n':
    case 'o':
    case 'p':
    case 'r':
      return layout_text_run(arg_text(node, 0), MathFamily::math, s, ctx.math_colour, ctx);
    case 'k':
      return layout_text_run(arg_text(node, 0), MathFamily::math_bf, s, ctx.math_colour, ctx);
    case 't':
      return layout_text_run(arg_text(node, 0), MathFamily::prose, 0.94f * s, ctx.prose_colour,
                             ctx);
    case 's': {
      MathBox space;
      // The argument is in units of the current size. For example, ["s", 0.5] at size 20 is 10
      // wide, and a missing or non-number argument gives width 0.
      space.width = number_of(node_arg(node, 0)) * s;
      return space;
    }
    case 'f':
      // The flag is false only when the third argument is written as integer zero. A missing
      // argument, "0.0" or any other value gives true.
      return layout_fraction(arg_or_null(node, 0), arg_or_null(node, 1),
                             !is_integer_zero(node_arg(node, 2)), ctx, style);
    case 'q':
      return layout_root(arg_or_null(node, 0), node_arg(node, 1), ctx, style);
    case '^':
      return layout_scripts(arg_or_null(node, 0), nullptr, &arg_or_null(node, 1), ctx, style);
    case '_':
      return layout_scripts(arg_or_null(node, 0), &arg_or_null(node, 1), nullptr, ctx, style);
    case 'L': {
      const Value* lower = node_arg(node, 1);
      const Value* upper = node_arg(node, 2);
      // A limit written as JSON null is passed on as absent, the same as a missing one.
      return layout_big_operator(arg_text(node, 0), lower && !lower->is_null() ? lower : nullptr,
                                 upper && !upper->is_null() ? upper : nullptr, ctx, style);
    }
    case 'a':
      return layout_accent(arg_text(node, 0), arg_or_null(node, 1), ctx, style);
    case 'd':
      // The fence's body is laid out first, at the same style, and handed over as a finished box.
      return layout_fence(arg_text(node, 0), arg_text(node, 1),
                          layout_math(arg_or_null(node, 2), ctx, style), s, ctx);
    case 'm': {
      const Value* align = node_arg(node, 3);
      return layout_matrix(arg_or_null(node, 0), arg_text(node, 1), arg_text(node, 2),
                           align && align->is_string() ? std::string_view(align->text()) : "c",
                           ctx, s, style.base_size);
    }
    default:
      return MathBox{};
  }
}

// [SECTION] Rows

namespace {

// Neighbours after which (or before which) a function name keeps a thin space.
bool word_neighbour(std::string_view kind) {
  // Kinds are raw node tags, plus "close" as recorded by layout_row. The following neighbour is
  // looked up by its tag only, so "close" matches only the previous item.
  static constexpr std::string_view kKinds[] = {"close", "^_", "^", "_", "a", "d",
                                                "f",     "g",  "i", "k", "n", "q"};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

constexpr std::u32string_view kBinaryOperators = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";

// An "r" text of two or more letters: a function name such as "sin" or "ln".
bool is_word(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    const char32_t c = jx::utf8_next(text, i);
    const bool ascii_letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    if (!ascii_letter && !u_isUAlphabetic(static_cast<UChar32>(c))) return false;
  }
  return count >= 2;
}

}  // namespace

MathBox layout_row(std::span<const Value> items, const MathContext& ctx, const MathStyle& style) {
  const float s = style.size;
  // Script-sized rows (below 99% of the base size and not in display style) get operator spacing
  // cut to 60%.
  const bool full = s >= 0.99f * style.base_size || style.display;
  const float thin = 0.2f * s;
  const float punctuation = 0.17f * s;
  MathBox row;
  float x = 0.0f;
  bool have_prev = false;
  std::string_view prev;  // the kind of the previous item: a tag, "open" or "close"
  for (size_t k = 0; k < items.size(); ++k) {
    const Value& item = items[k];
    // Non-node items are skipped and leave `prev` as it was, so spacing is judged across them.
    if (!is_node(item)) continue;
    const std::string_view tag = node_tag(item);
    const std::string_view text = arg_text(item, 0);
    if (tag == "o") {
      // An operator is unary when it opens the row or follows an opening bracket, another
      // operator, punctuation or a space.
      const bool unary = !have_prev || prev == "open" || prev == "o" || prev == "p" || prev == "s";
      // Spacing on each side of the operator. A single binary-operator character gets 0.22 * size,
      // or none when unary, and every other operator gets 0.28 * size. At size 20, "+" after "i"
      // gets 4.4 per side (2.64 in a script row), a leading "−" gets 0, and "=" gets 5.6.
      float sp = 0.28f;
      if (char_count(text) == 1) {
        size_t i = 0;
        if (kBinaryOperators.find(jx::utf8_next(text, i)) != std::u32string_view::npos)
          sp = unary ? 0.0f : 0.22f;
      }
      sp *= s;
      if (!full) sp *= 0.6f;
      x += sp;
      MathBox op = layout_text_run(text, MathFamily::math, s, ctx.math_colour, ctx);
      const float w = op.width;
      place_box(row, std::move(op), x, 0.0f);
      x += w + sp;
      prev = "o";
      have_prev = true;
      continue;
    }
    const bool word = tag == "r" && is_word(text);
    // A function name gets a thin space before it when it follows an identifier, a group, a
    // fraction, a closing bracket and similar kinds.
    if (word && have_prev && word_neighbour(prev)) x += thin;
    MathBox box = layout_math(item, ctx, style);
    const float w = box.width;
    place_box(row, std::move(box), x, 0.0f);
    x += w;
    if (tag == "p") x += punctuation;
    if (word && k + 1 < items.size() && is_node(items[k + 1]) &&
        word_neighbour(node_tag(items[k + 1])))
      x += thin;
    // Brackets written as "r" text are recorded as "open" or "close", so that a following operator
    // and function name see them as such.
    if (tag == "r" && (text == "(" || text == "[" || text == "{")) {
      prev = "open";
    } else if (tag == "r" && (text == ")" || text == "]" || text == "}")) {
      prev = "close";
    } else {
      prev = tag;
    }
    have_prev = true;
  }
  // The width includes any space left after a trailing operator or punctuation. Height and depth
  // were gathered by place_box.
  row.width = x;
  return row;
}

}  // namespace zorvik::math
