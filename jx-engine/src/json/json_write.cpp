// The JSON writers: compact text and indented text for files people read.
#include "jx/json.h"

namespace jx::json {

namespace {

// Bytes that need an escape in a string literal: controls, '"' and '\\'.
constexpr bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// Each nesting level indents by two spaces. For [1,[2]], the output is "[\n  1,\n  [\n    2\n
// ]\n]": the inner list is written at indent 1, so its item gets 4 spaces and its closing bracket
// gets 2.
void write_pretty_to(std::string& out, const Value& v, size_t indent) {
  switch (v.type()) {
    case Type::Array: {
      const Array& items = v.items();
      // Empty containers stay on one line rather than splitting their brackets over two lines.
      if (items.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (size_t i = 0; i < items.size(); ++i) {
        out.append(2 * (indent + 1), ' ');
        write_pretty_to(out, items[i], indent + 1);
        out += i + 1 < items.size() ? ",\n" : "\n";
      }
      out.append(2 * indent, ' ');
      out += ']';
      return;
    }
    case Type::Object: {
      const Object& members = v.members();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (size_t i = 0; i < members.size(); ++i) {
        out.append(2 * (indent + 1), ' ');
        write_string(out, members[i].key);
        out += ": ";
        write_pretty_to(out, members[i].value, indent + 1);
        out += i + 1 < members.size() ? ",\n" : "\n";
      }
      out.append(2 * indent, ' ');
      out += '}';
      return;
    }
    // Scalars have no inner layout, so the compact writer does the same job here.
    default:
      write_to(out, v);
  }
}

}  // namespace

// Bytes that need no escape are copied in runs, one append per run. Bytes at 0x80 and above pass
// through as they are, so UTF-8 text is written unchanged. '/' is never escaped, although the
// reader accepts \/.
void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const char* run = s.data();
  const char* end = s.data() + s.size();
  for (const char* p = run; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (!needs_escape(c)) continue;
    out.append(run, p);
    run = p + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(u, 6);
      }
    }
  }
  // Writes the run after the last escape, or the whole string if no byte needed an escape.
  out.append(run, end);
  out += '"';
}

// The compact form has no white space at all. Members are written in stored order, with duplicates
// kept.
void write_to(std::string& out, const Value& v) {
  switch (v.type()) {
    case Type::Null:
      out += "null";
      return;
    case Type::Bool:
      out += v.as_bool() ? "true" : "false";
      return;
    case Type::Number:
      // Number text is written as stored, with no check against the JSON number grammar here.
      out += v.text();
      return;
    case Type::String:
      write_string(out, v.text());
      return;
    case Type::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : v.items()) {
        if (!first) out += ',';
        first = false;
        write_to(out, item);
      }
      out += ']';
      return;
    }
    case Type::Object: {
      out += '{';
      bool first = true;
      for (const Member& m : v.members()) {
        if (!first) out += ',';
        first = false;
        write_string(out, m.key);
        out += ':';
        write_to(out, m.value);
      }
      out += '}';
      return;
    }
  }
}

std::string write(const Value& v) {
  std::string out;
  write_to(out, v);
  return out;
}

std::string write_pretty(const Value& v) {
  std::string out;
  write_pretty_to(out, v, 0);
  return out;
}

}  // namespace jx::json
