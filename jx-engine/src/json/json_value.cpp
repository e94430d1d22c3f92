// JSON values: making them, finding members, equality; the reader's error
// text.
#include <cmath>

#include "jx/json.h"
#include "jx/num.h"

namespace jx::json {

Value Value::boolean(bool b) {
  Value v;
  v.type_ = Type::Bool;
  v.bool_ = b;
  return v;
}

Value Value::number_text(std::string text) {
  Value v;
  v.type_ = Type::Number;
  v.text_ = std::move(text);
  return v;
}

// Non-finite input such as NaN or infinity becomes a default Value, which the reader also builds
// for `null`. Finite input is stored as the number text that json_float_text gives, so every
// number, whether parsed or built, is held as text.
Value Value::from_double(double x) {
  if (!std::isfinite(x)) return Value();
  return number_text(json_float_text(x));
}

// Numbers built from integers use their plain decimal text; for example, -42 is stored as "-42".
Value Value::from_int(int64_t n) { return number_text(std::to_string(n)); }

Value Value::string(std::string s) {
  Value v;
  v.type_ = Type::String;
  v.text_ = std::move(s);
  return v;
}

Value Value::array() {
  Value v;
  v.type_ = Type::Array;
  return v;
}

Value Value::array(Array items) {
  Value v;
  v.type_ = Type::Array;
  v.items_ = std::move(items);
  return v;
}

Value Value::object() {
  Value v;
  v.type_ = Type::Object;
  return v;
}

Value Value::object(Object members) {
  Value v;
  v.type_ = Type::Object;
  v.members_ = std::move(members);
  return v;
}

// Duplicate keys are kept in insertion order, so this returns the first match and find_last the
// last one. For {"a":1,"a":2}, find gives 1 and find_last gives 2.
const Value* Value::find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  for (const Member& m : members_) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

const Value* Value::find_last(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    if (it->key == key) return &it->value;
  }
  return nullptr;
}

void Value::push(Value v) { items_.push_back(std::move(v)); }

void Value::add(std::string key, Value v) {
  members_.push_back(Member{std::move(key), std::move(v)});
}

// Numbers compare by their text, so 1 and 1.0 are unequal. Objects compare their members in order,
// so {"a":1,"b":2} and {"b":2,"a":1} are unequal too.
bool operator==(const Value& a, const Value& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case Type::Null:
      return true;
    case Type::Bool:
      return a.bool_ == b.bool_;
    case Type::Number:
    case Type::String:
      return a.text_ == b.text_;
    case Type::Array:
      return a.items_ == b.items_;
    case Type::Object:
      return a.members_ == b.members_;
  }
  return false;
}

std::string ParseError::text() const {
  if (line == 0) return message;
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace jx::json
