// JSON values, reader and writer.
//
// Why our own: numbers keep their literal text (30 and 30.0 differ, 2^70 keeps
// every digit, 1e999 is readable), objects keep their members in insertion
// order with duplicate keys kept (typed readers decide what a duplicate
// means), errors carry line and column, and nesting is limited because
// question text reaches the reader.
//
// Example:
//   auto r = jx::json::parse(R"({"key":"hvnc_bmi","inputs":{"m":"70 kg"}})");
//   if (!r) std::puts(r.error().text().c_str());   // "... at line 1 column 5"
//   const jx::json::Value* key = r->find("key");
//   std::string back = jx::json::write(*r);        // compact, same order
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/result.h"

namespace jx::json {

enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

class Value;
struct Member;

using Array = std::vector<Value>;
using Object = std::vector<Member>;

class Value {
 public:
  Value() = default;  // null
  static Value null();
  static Value boolean(bool b);
  // A number holding exactly this literal text (the caller vouches for its
  // JSON syntax).
  static Value number_text(std::string text);
  // The writer's text for a double: shortest round trip, whole numbers with
  // ".0", exponent form outside 1e-5..1e16. A non-finite double gives null.
  static Value from_double(double x);
  static Value from_int(int64_t n);
  static Value string(std::string s);
  // An empty array / object, or one holding these items / members. Overloads
  // rather than `= {}` defaults: a default argument here would make a
  // std::vector<Member> before Member is defined.
  static Value array();
  static Value array(Array items);
  static Value object();
  static Value object(Object members);

  Type type() const noexcept { return type_; }
  bool is_null() const noexcept { return type_ == Type::Null; }
  bool is_bool() const noexcept { return type_ == Type::Bool; }
  bool is_number() const noexcept { return type_ == Type::Number; }
  bool is_string() const noexcept { return type_ == Type::String; }
  bool is_array() const noexcept { return type_ == Type::Array; }
  bool is_object() const noexcept { return type_ == Type::Object; }

  bool as_bool() const noexcept { return bool_; }
  // Number: its literal text. String: its text.
  const std::string& text() const noexcept { return text_; }
  // Number or string: its text moved out, for a value no longer needed.
  std::string release_text() noexcept { return std::move(text_); }
  const Array& items() const noexcept { return items_; }
  Array& items() noexcept { return items_; }
  const Object& members() const noexcept { return members_; }
  Object& members() noexcept { return members_; }

  // The first member with this key, or nullptr (also for non-objects).
  const Value* find(std::string_view key) const;
  // The last member with this key, or nullptr.
  const Value* find_last(std::string_view key) const;
  Value* find_last(std::string_view key) {
    return const_cast<Value*>(std::as_const(*this).find_last(key));
  }

  // Appends an array item / an object member (duplicates kept).
  void push(Value v);
  void add(std::string key, Value v);

  // Structural equality; numbers are equal only when their texts are.
  friend bool operator==(const Value& a, const Value& b);

 private:
  Type type_ = Type::Null;
  bool bool_ = false;
  std::string text_;
  Array items_;
  Object members_;
};

struct Member {
  std::string key;
  Value value;
  friend bool operator==(const Member& a, const Member& b) {
    return a.key == b.key && a.value == b.value;
  }
};

// Defined once Member is complete: making a Value makes its (empty) member
// vector, whose code needs Member's size and destructor.
inline Value Value::null() { return Value(); }

// A reader failure: the reader's message and where it happened (1-based).
struct ParseError {
  std::string message;
  size_t line = 0;    // 0 when no position applies
  size_t column = 0;
  // "{message} at line {line} column {column}", or the message alone.
  std::string text() const;
};

constexpr int kMaxDepth = 128;

// Reads one JSON value; only white space may follow it. Nesting deeper than
// kMaxDepth arrays/objects is an error, never a stack overflow.
Result<Value, ParseError> parse(std::string_view text);

// Reads like parse, and records where each value starts: `starts` receives
// the byte offset of every value in document order (a container before the
// values inside it). Typed readers that walk the tree use it to give their
// own errors a line and column (error_at).
Result<Value, ParseError> parse_with_starts(std::string_view text, std::vector<size_t>& starts);

// The error `message` placed at the byte `offset` of `text` (line and column
// 1-based, columns counting code points).
ParseError error_at(std::string_view text, size_t offset, std::string message);

// Compact text: no white space between tokens; strings escaped as JSON
// requires (\" \\ \b \f \n \r \t, other controls as \u00xx), every other
// character written unchanged.
std::string write(const Value& v);
void write_to(std::string& out, const Value& v);
// Indented text for files people read (two spaces, "key": value).
std::string write_pretty(const Value& v);
// Appends s as a JSON string literal, quotes included.
void write_string(std::string& out, std::string_view s);

}  // namespace jx::json
