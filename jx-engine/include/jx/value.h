// The script runtime's value, its errors and its results.
//
// [SECTION] Errors: ErrorKind, ScriptError, helpers per kind
// [SECTION] ScriptValue: tag + inline number or one ref-counted payload
// [SECTION] Payloads of the core kinds
// [SECTION] Making values, truth, type names, calling
//
// A ScriptValue is 24 bytes: None, bool, int, float and complex live inline
// and never touch the heap; every other kind holds one reference-counted
// payload. Counts are plain (not atomic): a value and everything reachable
// from it stay on the thread that made them. list, dict and set payloads are
// mutable through every holder; all other payloads never change once made.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/rational.h"
#include "jx/result.h"

namespace jx {

// [SECTION] Errors

// ORDER ErrorKind
enum class ErrorKind : uint8_t { Value, ZeroDivision, Overflow, Type, Key, Index, Unsupported, Other };

// One script failure. ZeroDivision, Overflow and Index carry no message.
struct ScriptError {
  ErrorKind kind = ErrorKind::Other;
  std::string message;

  friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

// "Value", "ZeroDivision", ... (ORDER ErrorKind)
std::string_view error_kind_name(ErrorKind k);
bool error_kind_has_message(ErrorKind k);

// The diagnostic form of an error: Kind, or Kind("message") for the kinds
// that carry one, the message's quotes, backslashes and every control
// character escaped (\n, \r, \t, \u{7f}, \u{85}; a byte that is not UTF-8
// as \x{ff}). Example: Value("min() arg is an empty sequence").
std::string error_debug_text(const ScriptError& e);

inline ScriptError value_error(std::string m) { return {ErrorKind::Value, std::move(m)}; }
inline ScriptError type_error(std::string m) { return {ErrorKind::Type, std::move(m)}; }
inline ScriptError key_error(std::string m) { return {ErrorKind::Key, std::move(m)}; }
inline ScriptError unsupported_error(std::string m) { return {ErrorKind::Unsupported, std::move(m)}; }
inline ScriptError other_error(std::string m) { return {ErrorKind::Other, std::move(m)}; }
inline ScriptError zero_division_error() { return {ErrorKind::ZeroDivision, {}}; }
inline ScriptError overflow_error() { return {ErrorKind::Overflow, {}}; }
inline ScriptError index_error() { return {ErrorKind::Index, {}}; }
// The math modules' Value error for an argument outside a function's domain
// (log(0), sqrt(-1), acos(2), cos(inf)).
inline constexpr std::string_view kMathDomainError = "math domain error";
inline ScriptError math_domain_error() { return value_error(std::string(kMathDomainError)); }
// Whether e is an arithmetic error of the runtime: a division by zero, an
// overflow or a math domain error. On inputs a procedure accepted, these
// mean that a quantity on the way left the range of doubles (a divisor that
// underflowed to 0, an exp or a power beyond 1e308, the log of a product
// that underflowed).
inline bool is_arithmetic_error(const ScriptError& e) {
  return e.kind == ErrorKind::ZeroDivision || e.kind == ErrorKind::Overflow ||
         (e.kind == ErrorKind::Value && e.message == kMathDomainError);
}
// Type "unsupported operand for {}" with the operator's text.
inline ScriptError unsupported_operand(std::string_view op) {
  return type_error("unsupported operand for " + std::string(op));
}
// Type "{}() missing an argument" with the method's or function's name.
inline ScriptError missing_argument(std::string_view name) {
  return type_error(std::string(name) + "() missing an argument");
}

// [SECTION] ScriptValue

// ORDER Tag: the eighteen kinds in their fixed order.
enum class Tag : uint8_t {
  None, Bool, Int, BigInt, Float, Complex, Fraction, Str, List, Tuple, Dict, Set,
  Function, Pattern, Match, Expr, Poly, Mpf
};

constexpr bool tag_is_shared(Tag t) noexcept {
  return t == Tag::BigInt || t >= Tag::Fraction;
}

// Base of every payload: a plain reference count. The count changes on
// payloads that are otherwise read only, hence mutable.
struct Obj {
  mutable uint32_t refs = 1;
  Obj() = default;
  Obj(const Obj&) = delete;
  Obj& operator=(const Obj&) = delete;
  virtual ~Obj() = default;
};

// A payload type held by values of the kinds Tags; ScriptValue::payload
// checks the value's tag against them in debug builds.
template <Tag... Tags>
struct PayloadOf : Obj {
  static constexpr uint32_t kTagMask = ((uint32_t{1} << static_cast<int>(Tags)) | ...);
};

[[noreturn]] void refcount_overflow();
// Frees a payload whose last holder went (a big int's may be kept for reuse
// by this thread, see take_bigint_payload).
void free_payload(Tag t, Obj* p) noexcept;
// Reports an accessor used on a value of the wrong kind (a defect of the
// caller) and aborts: "expected list or tuple, found int". `expected` is a
// mask of tags (bit i for Tag i).
[[noreturn]] void tag_mismatch(uint32_t expected, Tag found);

class ScriptValue {
 public:
  ScriptValue() noexcept : tag_(Tag::None) { u_.i = 0; }
  ScriptValue(const ScriptValue& o) noexcept : tag_(o.tag_), u_(o.u_) { retain(); }
  ScriptValue(ScriptValue&& o) noexcept : tag_(o.tag_), u_(o.u_) { o.tag_ = Tag::None; }
  ScriptValue& operator=(const ScriptValue& o) noexcept {
    if (this != &o) {
      ScriptValue tmp(o);
      swap(tmp);
    }
    return *this;
  }
  ScriptValue& operator=(ScriptValue&& o) noexcept {
    if (this != &o) {
      release();
      tag_ = o.tag_;
      u_ = o.u_;
      o.tag_ = Tag::None;
    }
    return *this;
  }
  ~ScriptValue() { release(); }
  void swap(ScriptValue& o) noexcept {
    std::swap(tag_, o.tag_);
    std::swap(u_, o.u_);
  }

  static ScriptValue none() noexcept { return ScriptValue(); }
  static ScriptValue from_bool(bool b) noexcept {
    ScriptValue v;
    v.tag_ = Tag::Bool;
    v.u_.b = b;
    return v;
  }
  static ScriptValue from_int(int64_t i) noexcept {
    ScriptValue v;
    v.tag_ = Tag::Int;
    v.u_.i = i;
    return v;
  }
  static ScriptValue from_float(double f) noexcept {
    ScriptValue v;
    v.tag_ = Tag::Float;
    v.u_.f = f;
    return v;
  }
  static ScriptValue from_complex(double re, double im) noexcept {
    ScriptValue v;
    v.tag_ = Tag::Complex;
    v.u_.c.re = re;
    v.u_.c.im = im;
    return v;
  }
  // Takes over one reference of a payload made with `new` (count 1).
  static ScriptValue adopt(Tag t, Obj* p) noexcept {
    ScriptValue v;
    v.tag_ = t;
    v.u_.p = p;
    return v;
  }

  Tag tag() const noexcept { return tag_; }
  bool is(Tag t) const noexcept { return tag_ == t; }
  bool is_none() const noexcept { return tag_ == Tag::None; }
  bool is_bool() const noexcept { return tag_ == Tag::Bool; }
  bool is_int() const noexcept { return tag_ == Tag::Int; }
  bool is_bigint() const noexcept { return tag_ == Tag::BigInt; }
  bool is_float() const noexcept { return tag_ == Tag::Float; }
  bool is_complex() const noexcept { return tag_ == Tag::Complex; }
  bool is_fraction() const noexcept { return tag_ == Tag::Fraction; }
  bool is_str() const noexcept { return tag_ == Tag::Str; }
  bool is_list() const noexcept { return tag_ == Tag::List; }
  bool is_tuple() const noexcept { return tag_ == Tag::Tuple; }
  bool is_dict() const noexcept { return tag_ == Tag::Dict; }
  bool is_set() const noexcept { return tag_ == Tag::Set; }
  bool is_function() const noexcept { return tag_ == Tag::Function; }
  bool is_pattern() const noexcept { return tag_ == Tag::Pattern; }
  bool is_match() const noexcept { return tag_ == Tag::Match; }
  bool is_expr() const noexcept { return tag_ == Tag::Expr; }
  bool is_poly() const noexcept { return tag_ == Tag::Poly; }
  bool is_mpf() const noexcept { return tag_ == Tag::Mpf; }
  // int or big int: the one integer type of the language.
  bool is_integer() const noexcept { return tag_ == Tag::Int || tag_ == Tag::BigInt; }

  bool as_bool() const noexcept { return check(Tag::Bool), u_.b; }
  int64_t as_int() const noexcept { return check(Tag::Int), u_.i; }
  double as_float() const noexcept { return check(Tag::Float), u_.f; }
  double complex_re() const noexcept { return check(Tag::Complex), u_.c.re; }
  double complex_im() const noexcept { return check(Tag::Complex), u_.c.im; }

  // The payload of a shared kind (nullptr for inline kinds).
  const Obj* obj() const noexcept { return tag_is_shared(tag_) ? u_.p : nullptr; }
  // The payload as its concrete type, read only; the caller has checked the
  // tag (debug builds check it again).
  template <class T>
  const T& payload() const noexcept {
    check_mask(T::kTagMask);
    return *static_cast<const T*>(u_.p);
  }
  // The payload of a list, dict or set (kind K), for changing it in place:
  // the only kinds whose payloads change once made.
  template <class T, Tag K>
  T& mutable_payload() const noexcept {
    static_assert(K == Tag::List || K == Tag::Dict || K == Tag::Set, "only list, dict and set payloads change");
    static_assert((T::kTagMask >> static_cast<int>(K)) & 1, "the payload type of another kind");
    check(K);
    return *static_cast<T*>(u_.p);
  }
  // Whether both values hold the same payload (identity of shared kinds).
  bool same_payload(const ScriptValue& o) const noexcept {
    return tag_ == o.tag_ && tag_is_shared(tag_) && u_.p == o.u_.p;
  }

 private:
  void check([[maybe_unused]] Tag t) const noexcept {
#ifndef NDEBUG
    if (tag_ != t) tag_mismatch(uint32_t{1} << static_cast<int>(t), tag_);
#endif
  }
  void check_mask([[maybe_unused]] uint32_t tags) const noexcept {
#ifndef NDEBUG
    if (!((tags >> static_cast<int>(tag_)) & 1)) tag_mismatch(tags, tag_);
#endif
  }
  void retain() const noexcept {
    if (tag_is_shared(tag_)) {
      if (++u_.p->refs == 0) refcount_overflow();
    }
  }
  void release() noexcept {
    if (tag_is_shared(tag_) && --u_.p->refs == 0) free_payload(tag_, u_.p);
  }

  Tag tag_;
  union U {
    bool b;
    int64_t i;
    double f;
    struct {
      double re, im;
    } c;
    Obj* p;
  } u_;
};

static_assert(sizeof(ScriptValue) <= 24, "ScriptValue must stay within 24 bytes");

using ScriptResult = Result<ScriptValue>;
using ValueVec = std::vector<ScriptValue>;
using ValuePair = std::pair<ScriptValue, ScriptValue>;
using ArgSpan = std::span<const ScriptValue>;

// A function value's callable: positional arguments in, a result out.
using ScriptFunction = std::function<ScriptResult(ArgSpan)>;

// [SECTION] Payloads of the core kinds

struct BigIntObj final : PayloadOf<Tag::BigInt> {
  mpz_class v;  // never zero, never within the signed 64-bit range
  BigIntObj() = default;
  explicit BigIntObj(mpz_class x) : v(std::move(x)) {}
};
struct FractionObj final : PayloadOf<Tag::Fraction> {
  Rational v;
  explicit FractionObj(Rational r) : v(std::move(r)) {}
};
struct StrObj final : PayloadOf<Tag::Str> {
  std::string s;  // UTF-8
  explicit StrObj(std::string t) : s(std::move(t)) {}
};
// list and tuple share the layout; the tag tells them apart.
struct SeqObj final : PayloadOf<Tag::List, Tag::Tuple> {
  ValueVec items;
  explicit SeqObj(ValueVec v) : items(std::move(v)) {}
};
// dict: pairs in insertion order, keys distinct under value equality.
struct DictObj final : PayloadOf<Tag::Dict> {
  std::vector<ValuePair> pairs;
  explicit DictObj(std::vector<ValuePair> p) : pairs(std::move(p)) {}
};
// set: distinct values in insertion order.
struct SetObj final : PayloadOf<Tag::Set> {
  ValueVec items;
  explicit SetObj(ValueVec v) : items(std::move(v)) {}
};
struct FunctionObj final : PayloadOf<Tag::Function> {
  ScriptFunction fn;
  explicit FunctionObj(ScriptFunction f) : fn(std::move(f)) {}
};

// Typed access; the caller has checked the tag (debug builds check it again).
// Only lists, dicts and sets hand out their contents for changing.
inline const mpz_class& bigint_of(const ScriptValue& v) { return v.payload<BigIntObj>().v; }
inline const Rational& fraction_of(const ScriptValue& v) { return v.payload<FractionObj>().v; }
inline const std::string& str_of(const ScriptValue& v) { return v.payload<StrObj>().s; }
// The items of a list or tuple, read only.
inline const ValueVec& seq_of(const ScriptValue& v) { return v.payload<SeqObj>().items; }
// The items of a list, for changing them in place.
inline ValueVec& list_of(const ScriptValue& v) { return v.mutable_payload<SeqObj, Tag::List>().items; }
inline std::vector<ValuePair>& dict_of(const ScriptValue& v) { return v.mutable_payload<DictObj, Tag::Dict>().pairs; }
inline ValueVec& set_of(const ScriptValue& v) { return v.mutable_payload<SetObj, Tag::Set>().items; }

// bool, int, big int, float or mpf: the kinds the numeric ladders treat as
// real numbers (complex and Fraction have rungs of their own).
inline bool is_real_number(const ScriptValue& v) noexcept {
  switch (v.tag()) {
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
    case Tag::Float:
    case Tag::Mpf: return true;
    default: return false;
  }
}

// [SECTION] Making values, truth, type names, calling

ScriptValue new_str(std::string text);
inline ScriptValue new_str(std::string_view text) { return new_str(std::string(text)); }
inline ScriptValue new_str(const char* text) { return new_str(std::string(text)); }
ScriptValue new_list(ValueVec items);
ScriptValue new_tuple(ValueVec items);
// The caller guarantees distinct keys.
ScriptValue new_dict(std::vector<ValuePair> pairs);
// The caller guarantees distinct items.
ScriptValue new_set(ValueVec items);
ScriptValue new_float_list(std::span<const double> xs);
ScriptValue fraction_value(Rational r);
ScriptValue new_function(ScriptFunction f);
// A big int payload as it stands; use int_from_bigint to normalise.
ScriptValue new_bigint_raw(mpz_class n);
// A big-int payload (count 1) for a value about to be made, its number
// unspecified until the caller sets it; then ScriptValue::adopt(Tag::BigInt,
// p). Recycled, limbs included, from the payloads this thread dropped last.
BigIntObj* take_bigint_payload();

inline ScriptValue clone_value(const ScriptValue& v) { return v; }

bool truth_value(const ScriptValue& v);
std::string_view type_name(const ScriptValue& v);
std::string_view type_name(Tag t);

// Calls a function value with borrowed arguments; any other callee gives the
// Type error "object is not callable".
ScriptResult call_function(const ScriptValue& callee, ArgSpan args);

}  // namespace jx
