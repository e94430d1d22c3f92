// Explanation templates: placeholders filled from an answer's inputs and
// outputs, all or nothing.
#include "jx/explain.h"

#include <cmath>

#include "jx/num.h"
#include "jx/number_display.h"

namespace jx {

namespace {

// Plain ASCII range checks, free of the locale that std::isalpha would consult.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Accepts identifier-like names: "x_1" and "_v" pass, while "", "2x" and "a-b" fail.
bool well_formed_name(std::string_view n) {
  if (n.empty() || !(is_ascii_letter(n[0]) || n[0] == '_')) return false;
  for (char c : n)
    if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
  return true;
}

// The member as an object, or an empty object when absent or not one.
const json::Value& object_member(const json::Value& v, std::string_view name) {
  // A static empty object lets a reference be returned; lookups in it find nothing, so every
  // placeholder of that space counts as missing.
  static const json::Value kEmpty = json::Value::object();
  const json::Value* m = v.is_object() ? v.find(name) : nullptr;
  return m && m->is_object() ? *m : kEmpty;
}

// The unit text of an entry: a string as it is, absent or null none, any
// other value its compact JSON; "1" counts as none.
std::string entry_unit(const json::Value& entry) {
  const json::Value* u = entry.find("unit");
  std::string t;
  if (!u || u->is_null()) return t;
  t = u->is_string() ? u->text() : json::write(*u);
  // "1" marks a dimensionless unit, so no unit is shown and a {unit:...} placeholder on it fails.
  if (t == "1") t.clear();
  return t;
}

// Integer text is text with no '.', 'e' or 'E': "12" is copied as written, while "1.0" and "1e3"
// go through six-significant-digit formatting.
bool number_is_integer_text(std::string_view t) { return t.find_first_of(".eE") == std::string_view::npos; }

bool append_value_text(std::string& out, const json::Value& v);

void append_sig6(std::string& out, double x) { out += format_sig(x, 6); }

bool append_complex(std::string& out, const json::Value& re, const json::Value& im) {
  const auto r = json_number_value(re);
  const auto i = json_number_value(im);
  if (!r || !i) return false;
  append_sig6(out, *r);
  // The sign comes from signbit, so re 1.5 and im -2 give "1.5 - 2i", and an imaginary -0 gives "
  // - 0i".
  out += std::signbit(*i) ? " - " : " + ";
  append_sig6(out, std::fabs(*i));
  out += 'i';
  return true;
}

bool append_value_text(std::string& out, const json::Value& v) {
  switch (v.type()) {
    // A null value has no text, which fails the whole explanation.
    case json::Type::Null: return false;
    case json::Type::Bool: out += v.as_bool() ? "yes" : "no"; return true;
    case json::Type::Number:
      if (number_is_integer_text(v.text())) {
        // Integer text is copied digit for digit, so digits beyond a double's precision survive;
        // only "-0" is rewritten to "0".
        out += v.text() == "-0" ? std::string_view("0") : std::string_view(v.text());
      } else {
        const auto x = json_number_value(v);
        if (!x) return false;
        append_sig6(out, *x);
      }
      return true;
    case json::Type::String: out += v.text(); return true;
    case json::Type::Array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.items()) {
        if (!first) out += ", ";
        first = false;
        // One unprintable item fails the whole array; the partial text is discarded by the caller.
        if (!append_value_text(out, item)) return false;
      }
      out += ']';
      return true;
    }
    case json::Type::Object: {
      const auto& ms = v.members();
      // An object with exactly the keys re and im, in either order, prints as a complex number;
      // any other object lists its keys unquoted.
      if (ms.size() == 2 && ms[0].key == "re" && ms[1].key == "im") return append_complex(out, ms[0].value, ms[1].value);
      if (ms.size() == 2 && ms[0].key == "im" && ms[1].key == "re") return append_complex(out, ms[1].value, ms[0].value);
      out += '{';
      bool first = true;
      for (const auto& m : ms) {
        if (!first) out += ", ";
        first = false;
        out += m.key;
        out += ": ";
        if (!append_value_text(out, m.value)) return false;
      }
      out += '}';
      return true;
    }
  }
  return false;
}

}  // namespace

// rest starts just after '{'; for "out:v} m" the result is space "out", name "v" and length 6,
// counting the colon and the closing brace.
std::optional<Placeholder> parse_placeholder(std::string_view rest) {
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view space = rest.substr(0, colon);
  if (space != "in" && space != "out" && space != "val" && space != "unit") return std::nullopt;
  const std::string_view after = rest.substr(colon + 1);
  const size_t close = after.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view name = after.substr(0, close);
  if (!well_formed_name(name)) return std::nullopt;
  return Placeholder{space, name, space.size() + name.size() + 2};
}

// Returns the filled text only if every placeholder resolved; one missing entry, unit or value
// gives nullopt.
std::optional<std::string> fill_explanation(std::string_view tpl, const json::Value& context) {
  const json::Value& inputs = object_member(context, "inputs");
  const json::Value& outputs = object_member(context, "outputs");
  std::string out;
  out.reserve(tpl.size() + 32);
  bool complete = true;
  while (true) {
    const size_t open = tpl.find('{');
    if (open == std::string_view::npos) {
      out += tpl;
      break;
    }
    out += tpl.substr(0, open);
    tpl.remove_prefix(open + 1);
    const auto ph = parse_placeholder(tpl);
    // Not a placeholder: the '{' is kept literally and the scan resumes right after it, so "{x}"
    // passes through as text.
    if (!ph) {
      out += '{';
      continue;
    }
    tpl.remove_prefix(ph->length);
    const json::Value* entry = nullptr;
    // "in" reads inputs and "out" reads outputs; "val" and "unit" look in outputs first and fall
    // back to inputs.
    if (ph->space == "in") {
      entry = inputs.find(ph->name);
    } else if (ph->space == "out") {
      entry = outputs.find(ph->name);
    } else {
      entry = outputs.find(ph->name);
      if (!entry) entry = inputs.find(ph->name);
    }
    if (!entry || !entry->is_object()) {
      complete = false;
      // The scan continues after a failure even though the result is already void, keeping the
      // loop simple.
      continue;
    }
    const std::string unit = entry_unit(*entry);
    if (ph->space == "unit") {
      // A {unit:...} placeholder on a unitless entry fails the explanation rather than leaving a
      // blank.
      if (unit.empty()) complete = false;
      out += unit;
      continue;
    }
    const json::Value* value = entry->find("value");
    if (!value) {
      complete = false;
      continue;
    }
    const auto text = explain_value_text(*value);
    if (!text) {
      complete = false;
      continue;
    }
    out += *text;
    // A value is followed by its unit when one exists: value 9.81 with unit "m/s^2" gives "9.81
    // m/s^2".
    if (!unit.empty()) {
      out += ' ';
      out += unit;
    }
  }
  if (!complete) return std::nullopt;
  return out;
}

std::optional<std::string> explain_value_text(const json::Value& value) {
  std::string out;
  if (!append_value_text(out, value)) return std::nullopt;
  return out;
}

std::optional<double> json_number_value(const json::Value& value) {
  if (!value.is_number()) return std::nullopt;
  // A non-number, or number text that parse_decimal_double cannot read, gives nullopt.
  return parse_decimal_double(value.text());
}

}  // namespace jx
