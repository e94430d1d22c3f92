// The JSON reader and writers: literal number texts, member order, exact
// error texts and positions, the nesting limit and string escaping.
#include "jx/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace jx::json {
namespace {

// Writes a parsed text back in compact form, or returns the error text with an ERROR: prefix, so
// one string comparison checks either outcome.
std::string compact(std::string_view text) {
  auto r = parse(text);
  if (!r) return "ERROR: " + r.error().text();
  return write(*r);
}

// The reverse of compact: a failure gives the bare error text, and a success is marked OK: with
// its written form. A case meant to fail therefore cannot pass unnoticed.
std::string error_text(std::string_view text) {
  auto r = parse(text);
  if (r) return "OK: " + write(*r);
  return r.error().text();
}

TEST(json_test, round_trips) {
  struct Case {
    std::string in;
    std::string out;  // empty: the same as `in`
  };
  const Case cases[] = {
      {"null", ""},
      {"true", ""},
      {"false", ""},
      {"0", ""},
      {"-0", ""},
      {"30", ""},
      {"30.0", ""},
      {"1e999", ""},
      {"-1.5E+3", ""},
      {"2.5e-400", ""},
      {"1180591620717411303424", ""},
      {R"("")", ""},
      {R"("plain text")", ""},
      {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
      {R"("\u00e9\u20AC\ud83d\ude00")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {R"("\u0000\u001F\u0020\u007f")", "\"\\u0000\\u001f \x7F\""},
      {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", ""},
      {"\"\xF4\x8F\xBF\xBF\"", ""},  // U+10FFFF, the last code point
      {"\" \x7F\"", ""},
      {"[]", ""},
      {"{}", ""},
      {R"([1,[2,[3]],{"a":[]}])", ""},
      {" { \"a\" : 1 ,\n\t\"b\" : [ true , null ] }\r\n", R"({"a":1,"b":[true,null]})"},
      {R"({"k":1,"k":2,"j":3,"k":4})", ""},
      {R"({"z":1,"a":2,"m":3})", ""},
      {" \t\r\n5 \t\r\n", "5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compact(c.in), c.out.empty() ? c.in : c.out) << c.in;
  }
}

// members keeps every pair in order. find returns the first value of a key and find_last the last.
// Both give nullptr for an absent key, and for a key that appears once they point at the same
// value.
TEST(json_test, duplicate_keys_kept_in_order) {
  auto r = parse(R"({"k":1,"x":2,"k":3})");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->members().size(), 3u);
  EXPECT_EQ(r->members()[0].key, "k");
  EXPECT_EQ(r->members()[1].key, "x");
  EXPECT_EQ(r->members()[2].key, "k");
  ASSERT_NE(r->find("k"), nullptr);
  EXPECT_EQ(r->find("k")->text(), "1");
  EXPECT_EQ(r->find_last("k")->text(), "3");
  EXPECT_EQ(r->find("x"), r->find_last("x"));
  EXPECT_EQ(r->find("missing"), nullptr);
  EXPECT_EQ(r->find_last("missing"), nullptr);

  auto arr = parse(R"([{"k":1}])");
  ASSERT_TRUE(arr);
  EXPECT_EQ(arr->find("k"), nullptr);  // only objects have members
  EXPECT_EQ(arr->find_last("k"), nullptr);
}

// text() returns a number's source form, such as -0.5e2, unchanged, and a string after its escapes
// are decoded.
TEST(json_test, parsed_types_and_texts) {
  auto r = parse(R"([null,true,false,-0.5e2,"s\u00e9",[],{}])");
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->is_array());
  const Array& a = r->items();
  ASSERT_EQ(a.size(), 7u);
  EXPECT_TRUE(a[0].is_null());
  EXPECT_TRUE(a[1].is_bool() && a[1].as_bool());
  EXPECT_TRUE(a[2].is_bool() && !a[2].as_bool());
  EXPECT_TRUE(a[3].is_number());
  EXPECT_EQ(a[3].text(), "-0.5e2");
  EXPECT_TRUE(a[4].is_string());
  EXPECT_EQ(a[4].text(), "s\xC3\xA9");
  EXPECT_TRUE(a[5].is_array() && a[5].items().empty());
  EXPECT_TRUE(a[6].is_object() && a[6].members().empty());
}

// Each error names what was being read and gives a 1-based line and column. At end of input the
// column is one past the last character, and the construct named is the innermost one still open.
// Right after a comma or colon that construct is a value.
TEST(json_test, errors) {
  struct Case {
    std::string in;
    std::string error;
  };
  // A word cut short at end of input reports EOF, but a wrong letter reports an expected value at
  // the word's start. A byte order mark is not skipped. A number ending after -, a dot or an
  // exponent mark reports EOF, and a bad character there reports invalid number at that character.
  // Surrogate errors point at the escape's backslash. Raw tab and newline inside strings are
  // rejected.
  const Case cases[] = {
      // Empty input and end of input in each place.
      {"", "EOF while parsing a value at line 1 column 1"},
      {" \n\t ", "EOF while parsing a value at line 2 column 3"},
      {"[", "EOF while parsing a list at line 1 column 2"},
      {"[1", "EOF while parsing a list at line 1 column 3"},
      {"[1,", "EOF while parsing a value at line 1 column 4"},
      {"{", "EOF while parsing an object at line 1 column 2"},
      {R"({"a")", "EOF while parsing an object at line 1 column 5"},
      {R"({"a":)", "EOF while parsing a value at line 1 column 6"},
      {R"({"a":1)", "EOF while parsing an object at line 1 column 7"},
      {R"({"a":1,)", "EOF while parsing a value at line 1 column 8"},
      {"[1]\n", "OK: [1]"},
      {"[1\n", "EOF while parsing a list at line 2 column 1"},
      // Punctuation.
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[,1]", "expected value at line 1 column 2"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {R"({"a":1]})", "expected `,` or `}` at line 1 column 7"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{'a':1}", "key must be a string at line 1 column 2"},
      {R"({"a":1,2})", "key must be a string at line 1 column 8"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"[1]]", "trailing characters at line 1 column 4"},
      {std::string("1\0", 2), "trailing characters at line 1 column 2"},
      // Words.
      {"nul", "EOF while parsing a value at line 1 column 4"},
      {"nulx", "expected value at line 1 column 1"},
      {"[tru]", "expected value at line 1 column 2"},
      {"True", "expected value at line 1 column 1"},
      {"NaN", "expected value at line 1 column 1"},
      {"truex", "trailing characters at line 1 column 5"},
      {"\xEF\xBB\xBF"
       "1",
       "expected value at line 1 column 1"},
      // Numbers.
      {"01", "invalid number at line 1 column 2"},
      {"-01", "invalid number at line 1 column 3"},
      {"-", "EOF while parsing a value at line 1 column 2"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 3"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 3"},
      {"1e+", "EOF while parsing a value at line 1 column 4"},
      {"1ex", "invalid number at line 1 column 3"},
      {"[1.]", "invalid number at line 1 column 4"},
      {".5", "expected value at line 1 column 1"},
      {"+1", "expected value at line 1 column 1"},
      {"1.5.2", "trailing characters at line 1 column 4"},
      // Strings.
      {R"("abc)", "EOF while parsing a string at line 1 column 5"},
      {R"("\)", "EOF while parsing a string at line 1 column 3"},
      {R"("\x")", "invalid escape at line 1 column 3"},
      {R"("\U0041")", "invalid escape at line 1 column 3"},
      {R"("\u12G4")", "invalid escape at line 1 column 6"},
      {R"("\u12)", "EOF while parsing a string at line 1 column 6"},
      {R"("\ud800)", "EOF while parsing a string at line 1 column 8"},
      {R"("\ud800")", "lone leading surrogate in hex escape at line 1 column 2"},
      {R"("\ud800x")", "lone leading surrogate in hex escape at line 1 column 2"},
      {R"("\ud800\n")", "lone leading surrogate in hex escape at line 1 column 2"},
      {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 2"},
      {R"("\udbff\ue000")", "lone leading surrogate in hex escape at line 1 column 2"},
      {R"("\udbff\udfff")", "OK: \"\xF4\x8F\xBF\xBF\""},
      {R"("x\udc00")", "invalid unicode code point at line 1 column 3"},
      {R"("\ud7ff\ue000")", "OK: \"\xED\x9F\xBF\xEE\x80\x80\""},
      {"\"\x1F\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
      {"\"\x20\"", "OK: \" \""},
      {"\"a\tb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {std::string("\"\0\"", 3),
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
      // Ill-formed UTF-8: stray, overlong, surrogate, past U+10FFFF, cut short.
      {"\"\xFF\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\x80\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\xC0\x80\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\xE0\x9F\xBF\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\xED\xA0\x80\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\xF4\x90\x80\x80\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\xC3\xA9\xE2\x82\"", "invalid UTF-8 at line 1 column 3"},
      {"[1] \xFF", "invalid UTF-8 at line 1 column 5"},
      {"[x, \xFF]", "invalid UTF-8 at line 1 column 5"},  // checked before the syntax
      // Positions: lines, CR LF, columns counted in characters.
      {"[\n  1,\n  x]", "expected value at line 3 column 3"},
      {"[1,\r\n2,]", "trailing comma at line 2 column 3"},
      {"{\"\xC3\xA9\xE2\x82\xAC\": x}", "expected value at line 1 column 8"},
  };
  // UTF-8 is checked before syntax, so "[x, ...]" reports the bad byte. Columns count characters,
  // so a three-character key of five bytes still puts x at column 8. The input is printed with any
  // failure because all cases share one test.
  for (const Case& c : cases) {
    EXPECT_EQ(error_text(c.in), c.error) << c.in;
  }
}

TEST(json_test, error_text_without_position) {
  // A zero position gives the message alone, and any other position is appended as line and
  // column.
  EXPECT_EQ((ParseError{"boom", 0, 0}.text()), "boom");
  EXPECT_EQ((ParseError{"boom", 2, 7}.text()), "boom at line 2 column 7");
}

// Every value's start, in document order, for readers that place their own
// errors; error_at counts code points, not bytes.
TEST(json_test, value_starts_and_error_at) {
  // parse_with_starts records the byte offset where each value begins, keys excluded. A container
  // therefore comes before its contents: the object at 0, the array at 6, its three items, then
  // the inner object at 29 and true at 35. The two-byte character shifts null to 16.
  std::vector<size_t> starts;
  const std::string text = "{\"a\": [1, \"\u00e9\", null],\n \"b\": {\"c\": true}}";
  auto r = parse_with_starts(text, starts);
  ASSERT_TRUE(r);
  const std::vector<size_t> want = {0, 6, 7, 10, 16, 29, 35};
  EXPECT_EQ(starts, want);
  EXPECT_EQ(text.substr(starts[5], 1), "{");
  EXPECT_EQ(error_at(text, starts[6], "bad").text(), "bad at line 2 column 13");
  EXPECT_EQ(error_at("\u00e9x", 2, "here").text(), "here at line 1 column 2");
  EXPECT_EQ(error_at("ab", 99, "end").text(), "end at line 1 column 3");
  // A text that does not read leaves the reader's own error.
  EXPECT_EQ(parse_with_starts("[1,", starts).error().text(), "EOF while parsing a value at line 1 column 4");
}

// Arrays and objects share one depth count. One level past kMaxDepth fails at the bracket that
// opens it, so plain brackets fail at column kMaxDepth + 1, which is 129.
TEST(json_test, nesting_limit) {
  auto nested = [](int depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  EXPECT_TRUE(parse(nested(kMaxDepth, '[', ']')));
  EXPECT_EQ(error_text(nested(kMaxDepth + 1, '[', ']')),
            "recursion limit exceeded at line 1 column 129");

  // Objects count the same as arrays.
  std::string obj;
  // Even levels open with a five-byte object prefix and odd levels with one bracket. With the
  // extra outer bracket, the failing opener, a bracket, sits at column 1 + 64·5 + 63 + 1 = 385.
  for (int i = 0; i < kMaxDepth; ++i) obj += i % 2 ? "[" : "{\"a\":";
  obj += "0";
  for (int i = kMaxDepth - 1; i >= 0; --i) obj += i % 2 ? "]" : "}";
  EXPECT_TRUE(parse(obj));
  EXPECT_EQ(error_text("[" + obj + "]"), "recursion limit exceeded at line 1 column 385");

  // Never a stack overflow, however deep the text.
  EXPECT_EQ(error_text(std::string(1000000, '[')), "recursion limit exceeded at line 1 column 129");
  // A run of braces fails at the second brace as a non-string key, long before the depth limit.
  EXPECT_EQ(error_text(std::string(1000000, '{')), "key must be a string at line 1 column 2");
  std::string deep_objects;
  // Each level here is four bytes, so level 129 opens at 128·4 + 1 = 513. Depth is checked as each
  // level opens, so a text of 800,000 bytes stops at that point.
  for (int i = 0; i < 200000; ++i) deep_objects += "{\"\":";
  EXPECT_EQ(error_text(deep_objects), "recursion limit exceeded at line 1 column 513");
}

TEST(json_test, write_escapes_strings) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"a\"b\\c/d", R"("a\"b\\c/d")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"\x01\x0B\x1B\x1F", R"("\u0001\u000b\u001b\u001f")"},
      {"\x20\x7F", "\" \x7F\""},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write(Value::string(c.in)), c.out) << c.in;
    std::string appended = "x";
    write_string(appended, c.in);
    EXPECT_EQ(appended, "x" + c.out);
  }
  Value obj = Value::object();
  // Object keys are escaped the same way as string values.
  obj.add("k\"\n", Value::string("v"));
  EXPECT_EQ(write(obj), R"({"k\"\n":"v"})");
}

// from_double writes 0.1 as 0.1 and keeps .0 on whole numbers up to 1e15. It switches to an
// exponent at 1e16 and below 0.00001. NaN and both infinities become null, which is_number then
// rejects.
TEST(json_test, from_double_and_from_int) {
  struct Case {
    double x;
    std::string out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.1, "0.1"},
      {0.0, "0.0"},
      {-1.5, "-1.5"},
      {123.0, "123.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {0.00001, "0.00001"},
      {1e-6, "1e-6"},
      {1e-7, "1e-7"},
      {std::nan(""), "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  for (const Case& c : cases) {
    Value v = Value::from_double(c.x);
    EXPECT_EQ(write(v), c.out) << c.x;
    EXPECT_EQ(v.is_number(), std::isfinite(c.x));
  }
  // from_int writes plain digits with no .0, down to the smallest int64 value.
  EXPECT_EQ(write(Value::from_int(0)), "0");
  EXPECT_EQ(write(Value::from_int(-42)), "-42");
  EXPECT_EQ(write(Value::from_int(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
}

// == compares numbers by their literal text, so 30 differs from 30.0 and 1e2 from 100. Strings
// compare after escape decoding. Arrays and objects compare item by item in order, with duplicate
// keys counted, while whitespace in the source does not matter.
TEST(json_test, equality) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"30", "30", true},
      {"30", "30.0", false},
      {"1e2", "100", false},
      {"\"a\"", "\"\\u0061\"", true},
      {"\"1\"", "1", false},
      {"null", "false", false},
      {"[1,2]", "[1, 2]", true},
      {"[1,2]", "[2,1]", false},
      {"[1]", "[1,1]", false},
      {R"({"a":1,"b":2})", R"({"a":1,"b":2})", true},
      {R"({"a":1,"b":2})", R"({"b":2,"a":1})", false},
      {R"({"a":1})", R"({"a":1,"a":1})", false},
      {R"({"a":[{}]})", R"({"a":[{}]})", true},
  };
  for (const Case& c : cases) {
    auto a = parse(c.a);
    auto b = parse(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    EXPECT_EQ(*a == *b, c.equal) << c.a << " vs " << c.b;
  }
}

// add appends a member even when its key already exists, so both name members are written and the
// re-parsed text equals v. write_to appends one value's text to an existing string.
TEST(json_test, build_and_write) {
  Value inner = Value::array();
  inner.push(Value::boolean(true));
  inner.push(Value::null());
  inner.push(Value::number_text("30.0"));
  Value v = Value::object();
  v.add("list", std::move(inner));
  v.add("name", Value::string("x"));
  v.add("name", Value::from_int(7));
  EXPECT_EQ(write(v), R"({"list":[true,null,30.0],"name":"x","name":7})");
  auto back = parse(write(v));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == v);
  std::string out = "prefix:";
  write_to(out, v.members()[0].value);
  EXPECT_EQ(out, "prefix:[true,null,30.0]");
}

// write_pretty indents two spaces per level and puts each item and member on its own line, with a
// space after each colon. Empty arrays and objects stay as [] and {}, strings are escaped as write
// does, and number texts are kept. Its output parses back equal to the input.
TEST(json_test, write_pretty) {
  auto r = parse(R"({"a":1,"b":[true,{}],"c":{"d":[],"e":"x\ny"},"f":[[1]]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(write_pretty(*r),
            "{\n"
            "  \"a\": 1,\n"
            "  \"b\": [\n"
            "    true,\n"
            "    {}\n"
            "  ],\n"
            "  \"c\": {\n"
            "    \"d\": [],\n"
            "    \"e\": \"x\\ny\"\n"
            "  },\n"
            "  \"f\": [\n"
            "    [\n"
            "      1\n"
            "    ]\n"
            "  ]\n"
            "}");
  EXPECT_EQ(write_pretty(Value::array()), "[]");
  EXPECT_EQ(write_pretty(Value::object()), "{}");
  EXPECT_EQ(write_pretty(Value::number_text("1e999")), "1e999");
  auto back = parse(write_pretty(*r));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == *r);
}

}  // namespace
}  // namespace jx::json
