// The JSON reader: a single pass over the text. Numbers are validated
// against the JSON grammar and kept as their literal text; strings are
// decoded into UTF-8. Recursion follows the nesting of arrays and objects and
// stops at kMaxDepth, so hostile input cannot exhaust the stack. Error
// positions are worked out only when an error happens, by rescanning the text
// up to the offending byte.
#include <array>
#include <iterator>

#include "jx/json.h"
#include "jx/utf8.h"

namespace jx::json {

namespace {

constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kExpectedValue = "expected value";
constexpr const char* kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr const char* kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr const char* kExpectedColon = "expected `:`";
constexpr const char* kKeyMustBeString = "key must be a string";
constexpr const char* kInvalidNumber = "invalid number";
constexpr const char* kInvalidEscape = "invalid escape";
constexpr const char* kInvalidCodePoint = "invalid unicode code point";
constexpr const char* kLoneLeadingSurrogate = "lone leading surrogate in hex escape";
constexpr const char* kControlInString =
    "control character (\\u0000-\\u001F) found while parsing a string";
constexpr const char* kInvalidUtf8 = "invalid UTF-8";
constexpr const char* kTrailingCharacters = "trailing characters";
constexpr const char* kRecursionLimit = "recursion limit exceeded";
constexpr const char* kTrailingComma = "trailing comma";

inline bool is_ws(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character a one-letter escape stands for, or 0 for no such escape.
char unescape(char c) {
  switch (c) {
    case '"':
    case '\\':
    case '/':
      return c;
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return 0;
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text, std::vector<size_t>* starts = nullptr)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), starts_(starts) {}

  Result<Value, ParseError> run() {
    if (const size_t bad = utf8_invalid_at(std::string_view(begin_, end_ - begin_)); begin_ + bad != end_)
      return error(kInvalidUtf8, begin_ + bad);
    Value v;
    skip_ws();
    if (p_ == end_) return error(kEofValue, end_);
    if (!read_value(v)) return error(err_msg_, err_at_);
    skip_ws();
    if (p_ != end_) return error(kTrailingCharacters, p_);
    return v;
  }

 private:
  ParseError error(const char* msg, const char* at) const {
    return error_at(std::string_view(begin_, static_cast<size_t>(end_ - begin_)),
                    static_cast<size_t>(at - begin_), msg);
  }

  bool fail(const char* msg, const char* at) {
    err_msg_ = msg;
    err_at_ = at;
    return false;
  }

  void skip_ws() {
    while (p_ < end_ && is_ws(*p_)) ++p_;
  }

  // Reads the value starting at p_ (not white space, not the end) into out.
  bool read_value(Value& out) {
    if (starts_) starts_->push_back(static_cast<size_t>(p_ - begin_));
    switch (*p_) {
      case 'n':
        return read_word("null", out, Value());
      case 't':
        return read_word("true", out, Value::boolean(true));
      case 'f':
        return read_word("false", out, Value::boolean(false));
      case '"': {
        std::string s;
        if (!read_string(s)) return false;
        out = Value::string(std::move(s));
        return true;
      }
      case '[':
        return read_array(out);
      case '{':
        return read_object(out);
      default:
        if (*p_ == '-' || is_digit(*p_)) return read_number(out);
        return fail(kExpectedValue, p_);
    }
  }

  bool read_word(std::string_view w, Value& out, Value v) {
    const char* start = p_;
    for (char c : w) {
      if (p_ == end_) return fail(kEofValue, end_);
      if (*p_ != c) return fail(kExpectedValue, start);
      ++p_;
    }
    out = std::move(v);
    return true;
  }

  // -?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?
  bool read_number(Value& out) {
    const char* start = p_;
    if (*p_ == '-') {
      ++p_;
      if (p_ == end_) return fail(kEofValue, end_);
    }
    if (*p_ == '0') {
      ++p_;
      if (p_ < end_ && is_digit(*p_)) return fail(kInvalidNumber, p_);
    } else if (is_digit(*p_)) {
      while (p_ < end_ && is_digit(*p_)) ++p_;
    } else {
      return fail(kInvalidNumber, p_);
    }
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
    }
    out = Value::number_text(std::string(start, p_));
    return true;
  }

  // One or more digits, required after '.' and after the exponent mark.
  bool digits() {
    if (p_ == end_) return fail(kEofValue, end_);
    if (!is_digit(*p_)) return fail(kInvalidNumber, p_);
    while (p_ < end_ && is_digit(*p_)) ++p_;
    return true;
  }

  // Reads the string literal at p_ (at its opening quote), decoded, into out.
  // The text is known to be valid UTF-8, so bytes >= 0x80 are copied as is.
  bool read_string(std::string& out) {
    ++p_;
    const char* run = p_;
    for (;;) {
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++p_;
      }
      if (p_ == end_) return fail(kEofString, end_);
      if (*p_ == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (*p_ != '\\') return fail(kControlInString, p_);
      out.append(run, p_);
      if (!read_escape(out)) return false;
      run = p_;
    }
  }

  // Decodes the escape at p_ (at its backslash) and appends it.
  bool read_escape(std::string& out) {
    const char* start = p_;
    ++p_;
    if (p_ == end_) return fail(kEofString, end_);
    const char c = *p_++;
    if (c != 'u') {
      const char decoded = unescape(c);
      if (decoded == 0) return fail(kInvalidEscape, p_ - 1);
      out += decoded;
      return true;
    }
    uint32_t cp;
    if (!hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail(kInvalidCodePoint, start);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A leading surrogate must be followed at once by a trailing one.
      if (p_ == end_) return fail(kEofString, end_);
      if (*p_ != '\\') return fail(kLoneLeadingSurrogate, start);
      if (p_ + 1 == end_) return fail(kEofString, end_);
      if (p_[1] != 'u') return fail(kLoneLeadingSurrogate, start);
      p_ += 2;
      uint32_t lo;
      if (!hex4(lo)) return false;
      if (lo < 0xDC00 || lo > 0xDFFF) return fail(kLoneLeadingSurrogate, start);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
    }
    utf8_append(out, cp);
    return true;
  }

  bool hex4(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      if (p_ == end_) return fail(kEofString, end_);
      const char c = *p_;
      uint32_t d;
      if (c >= '0' && c <= '9') {
        d = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        d = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        d = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return fail(kInvalidEscape, p_);
      }
      v = v << 4 | d;
    }
    return true;
  }

  bool enter() {
    if (depth_ == kMaxDepth) return fail(kRecursionLimit, p_);
    ++depth_;
    ++p_;
    skip_ws();
    return true;
  }

  // The gathered items of a finished container, in a vector of their own.
  // The outermost container takes the scratch vector itself: nothing reuses
  // it afterwards, and a large document's top-level list is not copied.
  template <class Vec>
  Vec take(Vec& scratch) {
    if (depth_ == 0) return std::move(scratch);
    Vec v(std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
    scratch.clear();
    return v;
  }

  // Items and members are gathered in a scratch vector kept per depth and
  // reused across siblings, then moved into a vector of exactly the right
  // size: far fewer allocations and no slack in the finished tree.
  bool read_array(Value& out) {
    if (!enter()) return false;
    if (p_ == end_) return fail(kEofList, end_);
    Array& items = item_scratch_[depth_];
    items.clear();
    if (*p_ != ']') {
      for (;;) {
        items.emplace_back();
        if (!read_value(items.back())) return false;
        skip_ws();
        if (p_ == end_) return fail(kEofList, end_);
        if (*p_ == ']') break;
        if (*p_ != ',') return fail(kExpectedListCommaOrEnd, p_);
        ++p_;
        skip_ws();
        if (p_ == end_) return fail(kEofValue, end_);
        if (*p_ == ']') return fail(kTrailingComma, p_);
      }
    }
    ++p_;
    --depth_;
    out = Value::array(take(items));
    return true;
  }

  bool read_object(Value& out) {
    if (!enter()) return false;
    if (p_ == end_) return fail(kEofObject, end_);
    Object& members = member_scratch_[depth_];
    members.clear();
    if (*p_ != '}') {
      for (;;) {
        if (*p_ != '"') return fail(kKeyMustBeString, p_);
        members.emplace_back();
        Member& m = members.back();
        if (!read_string(m.key)) return false;
        skip_ws();
        if (p_ == end_) return fail(kEofObject, end_);
        if (*p_ != ':') return fail(kExpectedColon, p_);
        ++p_;
        skip_ws();
        if (p_ == end_) return fail(kEofValue, end_);
        if (!read_value(m.value)) return false;
        skip_ws();
        if (p_ == end_) return fail(kEofObject, end_);
        if (*p_ == '}') break;
        if (*p_ != ',') return fail(kExpectedObjectCommaOrEnd, p_);
        ++p_;
        skip_ws();
        if (p_ == end_) return fail(kEofValue, end_);
        if (*p_ == '}') return fail(kTrailingComma, p_);
      }
    }
    ++p_;
    --depth_;
    out = Value::object(take(members));
    return true;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  int depth_ = 0;
  // Indexed by depth (1..kMaxDepth).
  std::array<Array, kMaxDepth + 1> item_scratch_;
  std::array<Object, kMaxDepth + 1> member_scratch_;
  std::vector<size_t>* starts_;
  const char* err_msg_ = nullptr;
  const char* err_at_ = nullptr;
};

}  // namespace

Result<Value, ParseError> parse(std::string_view text) { return Reader(text).run(); }

Result<Value, ParseError> parse_with_starts(std::string_view text, std::vector<size_t>& starts) {
  starts.clear();
  return Reader(text, &starts).run();
}

ParseError error_at(std::string_view text, size_t offset, std::string message) {
  size_t line = 1, column = 1;
  const char* at = text.data() + std::min(offset, text.size());
  for (const char* q = text.data(); q < at; ++q) {
    if (*q == '\n') {
      ++line;
      column = 1;
    } else if (!is_cont(static_cast<unsigned char>(*q))) {
      ++column;
    }
  }
  return ParseError{std::move(message), line, column};
}

}  // namespace jx::json
