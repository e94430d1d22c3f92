// Math text as people type it, brought into strict expression syntax before
// it is tokenized: typographic characters, powers written on a function name,
// juxtaposed variable letters and implicit products.
//
// The rewrites work on the text, in a fixed order, through the runtime's
// regular-expression module (patterns come from this thread's cache). They
// never fail: a rewrite that cannot be made leaves the text as it was, and the
// tokenizer and grammar then decide.
#include <stdexcept>
#include <string>
#include <string_view>

#include "jx/re.h"
#include "math_text.h"

namespace jx::mathtext {

namespace {

// Longest first, so that "asin" is tried before "sin" in an alternation.
constexpr std::string_view kFunctionNames[] = {"arcsin", "arccos", "arctan", "sinh", "cosh", "tanh", "asin",
                                               "acos",   "atan",   "sqrt",   "sin",  "cos",  "tan",  "sec",
                                               "csc",    "cot",    "exp",    "log",  "ln"};

struct Replacement {
  std::string_view from, to;
};
// Applied in this order, each to the whole text.
constexpr Replacement kReplacements[] = {
    {"^", "**"},
    {"\u2212", "-"},       // minus sign
    {"\u00b7", "*"},       // middle dot
    {"\u00d7", "*"},       // multiplication sign
    {"\u03c0", "pi"},      // Greek small letter pi
    {"\u00b2", "**2"},     // superscript two
    {"\u00b3", "**3"},     // superscript three
    {"\u03b8", "theta"},   // Greek small letter theta
    {"{", "("},
    {"}", ")"},
    {"[", "("},
    {"]", ")"},
};

// How many times a power written on a function name is moved behind its call.
constexpr int kMaxFunctionPowers = 4;

PatternRef fixed_pattern(std::string_view pattern) {
  auto p = re_compile(pattern);
  // The patterns are literals of this file; one that does not compile is a
  // defect here, not bad input.
  if (!p) throw std::logic_error("a fixed pattern");
  return std::move(*p);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  size_t at = text.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  size_t done = 0;
  while (at != std::string::npos) {
    out.append(text, done, at - done);
    out += to;
    done = at + from.size();
    at = text.find(from, done);
  }
  out.append(text, done, std::string::npos);
  text = std::move(out);
}

bool is_function_name(std::string_view w) {
  for (auto f : kFunctionNames) {
    if (f == w) return true;
  }
  return false;
}

std::string function_power_pattern() {
  std::string names;
  for (auto f : kFunctionNames) {
    if (!names.empty()) names += '|';
    names += f;
  }
  return "\\b(" + names + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
}

// 'sin**2(x)+1' becomes '(sin(x))**2+1'; a call whose parenthesis does not
// close is left alone and ends the step.
void move_function_powers(std::string& text) {
  static const std::string pattern = function_power_pattern();
  const PatternRef p = fixed_pattern(pattern);
  for (int round = 0; round < kMaxFunctionPowers; ++round) {
    auto found = re_captures_all(*p, text);
    if (!found || found->empty()) return;
    const auto m = (*found)[0];
    const size_t open = m[0].end - 1;  // the match ends with "("
    size_t close = open;
    long depth = 0;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    if (close >= text.size()) return;
    std::string out;
    out.reserve(text.size() + 4);
    out.append(text, 0, m[0].start);
    out += '(';
    out.append(text, m[1].start, m[1].end - m[1].start);
    out.append(text, open, close + 1 - open);
    out += ")**";
    out.append(text, m[2].start, m[2].end - m[2].start);
    out.append(text, close + 1, std::string::npos);
    text = std::move(out);
  }
}

bool variable_letters_only(std::string_view w) {
  return w.find_first_not_of("xyzte") == std::string_view::npos;
}

// Runs of juxtaposed variable letters become products ("xy" is x*y), and a
// variable or constant directly before "(" multiplies it ("x(x+1)").
void split_words(std::string& text) {
  const PatternRef p = fixed_pattern("[A-Za-z_]+");
  auto runs = re_captures_all(*p, text);
  if (!runs || runs->empty()) return;
  std::string out;
  out.reserve(text.size() * 2);
  size_t done = 0;
  for (size_t i = 0; i < runs->size(); ++i) {
    const ByteSpan w = (*runs)[i][0];
    out.append(text, done, w.start - done);
    done = w.end;
    const std::string_view word = std::string_view(text).substr(w.start, w.end - w.start);
    const std::string_view suffix = w.end < text.size() && text[w.end] == '(' ? "*" : "";
    if (word == "e" || word == "x" || word == "y" || word == "z" || word == "t" || word == "pi") {
      out += word;
      out += suffix;
    } else if (is_function_name(word) || !variable_letters_only(word)) {
      out += word;
    } else {
      for (size_t k = 0; k < word.size(); ++k) {
        if (k > 0) out += '*';
        out += word[k];
      }
      out += suffix;
    }
  }
  out.append(text, done, std::string::npos);
  text = std::move(out);
}

// Every non-overlapping match of `pattern` replaced by the template
// `replacement`; the text unchanged when the substitution fails.
void regex_rewrite(std::string_view pattern, std::string_view replacement, std::string& text) {
  const PatternRef p = fixed_pattern(pattern);
  auto r = re_sub(*p, new_str(replacement), new_str(text));
  if (r && r->is_str()) text = str_of(*r);
}

}  // namespace

std::string rewrite_math_text(std::string_view trimmed) {
  std::string text(trimmed);
  for (const auto& r : kReplacements) replace_all(text, r.from, r.to);
  move_function_powers(text);
  split_words(text);
  // A digit before a letter or "(" ("2x", '3 (x+1)'), unless the letter is
  // an exponent marker ("1e-5"); then ")" before a letter, digit or "(".
  regex_rewrite("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", text);
  regex_rewrite("\\)\\s*([A-Za-z0-9(])", ")*\\1", text);
  return text;
}

}  // namespace jx::mathtext
