// Script values: making them, truth, type names, calling, error texts.
#include <cstdio>
#include <cstdlib>

#include "jx/mpf.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "jx/utf8.h"
#include "jx/value.h"

namespace jx {

namespace {

// ORDER ErrorKind
constexpr std::string_view kErrorKindNames[] = {"Value", "ZeroDivision", "Overflow", "Type",
                                                "Key",   "Index",        "Unsupported", "Other"};

// ORDER Tag
constexpr std::string_view kTypeNames[] = {
    "NoneType", "bool", "int", "int", "float", "complex", "Fraction", "str", "list",
    "tuple", "dict", "set", "function", "re.Pattern", "re.Match", "Expr", "Poly", "mpf"};

}  // namespace

std::string_view error_kind_name(ErrorKind k) { return kErrorKindNames[static_cast<int>(k)]; }

bool error_kind_has_message(ErrorKind k) {
  return k != ErrorKind::ZeroDivision && k != ErrorKind::Overflow && k != ErrorKind::Index;
}

namespace {

void escape_code(std::string& out, const char* format, unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, value);
  out += buf;
}

}  // namespace

std::string error_debug_text(const ScriptError& e) {
  std::string s(error_kind_name(e.kind));
  if (!error_kind_has_message(e.kind)) return s;
  s += "(\"";
  const std::string_view m = e.message;
  size_t i = 0;
  while (i < m.size()) {
    const size_t start = i;
    const char32_t c = utf8_next(m, i);
    // utf8_next reads a stray byte as U+FFFD too: only a real U+FFFD is copied.
    const bool stray = c == 0xFFFD && !(i - start == 3 && m.substr(start, 3) == "\xEF\xBF\xBD");
    if (stray) {
      escape_code(s, "\\x{%02x}", static_cast<unsigned char>(m[start]));
    } else if (c == '"') {
      s += "\\\"";
    } else if (c == '\\') {
      s += "\\\\";
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      escape_code(s, "\\u{%x}", static_cast<unsigned>(c));
    } else {
      s.append(m.data() + start, i - start);
    }
  }
  s += "\")";
  return s;
}

void refcount_overflow() {
  std::fputs("internal error: reference count overflow\n", stderr);
  std::abort();
}

void tag_mismatch(uint32_t expected, Tag found) {
  // ORDER Tag
  static constexpr const char* kTagNames[] = {
      "None", "bool", "int", "big int", "float", "complex", "Fraction", "str", "list",
      "tuple", "dict", "set", "function", "re.Pattern", "re.Match", "Expr", "Poly", "mpf"};
  std::string wanted;
  for (int t = 0; t <= static_cast<int>(Tag::Mpf); ++t) {
    if (!((expected >> t) & 1)) continue;
    if (!wanted.empty()) wanted += " or ";
    wanted += kTagNames[t];
  }
  std::fprintf(stderr, "internal error: a value accessor expected %s, found %s\n", wanted.c_str(),
               kTagNames[static_cast<int>(found)]);
  std::abort();
}

ScriptValue new_str(std::string text) { return ScriptValue::adopt(Tag::Str, new StrObj(std::move(text))); }
ScriptValue new_list(ValueVec items) { return ScriptValue::adopt(Tag::List, new SeqObj(std::move(items))); }
ScriptValue new_tuple(ValueVec items) { return ScriptValue::adopt(Tag::Tuple, new SeqObj(std::move(items))); }
ScriptValue new_dict(std::vector<ValuePair> pairs) {
  return ScriptValue::adopt(Tag::Dict, new DictObj(std::move(pairs)));
}
ScriptValue new_set(ValueVec items) { return ScriptValue::adopt(Tag::Set, new SetObj(std::move(items))); }
ScriptValue new_float_list(std::span<const double> xs) {
  ValueVec v;
  v.reserve(xs.size());
  for (double x : xs) v.push_back(ScriptValue::from_float(x));
  return new_list(std::move(v));
}
ScriptValue fraction_value(Rational r) { return ScriptValue::adopt(Tag::Fraction, new FractionObj(std::move(r))); }
ScriptValue new_function(ScriptFunction f) {
  return ScriptValue::adopt(Tag::Function, new FunctionObj(std::move(f)));
}
ScriptValue new_bigint_raw(mpz_class n) {
  BigIntObj* p = take_bigint_payload();
  p->v.swap(n);  // n takes any recycled limbs away and frees them
  return ScriptValue::adopt(Tag::BigInt, p);
}

// [SECTION] Recycled big-int payloads
//
// An int sum, difference or product that overflows into a big int and is
// dropped soon after is the common case of big-int arithmetic; each would
// cost two allocations (the payload and its limbs) and two frees. Each thread
// keeps the last few big-int payloads it dropped, with their limbs, for the
// next big ints it makes. The cache is trivially destructible, so it stays
// usable while its thread ends; a reaper frees what it holds at thread exit
// and closes it, after which dropped payloads are freed at once.

namespace {

constexpr uint32_t kBigIntCacheSize = 32;
// Payloads with more limbs than this are freed: the cache keeps no big memory.
constexpr int kBigIntCacheMaxLimbs = 8;

struct BigIntCache {
  BigIntObj* slots[kBigIntCacheSize];
  uint32_t count;
  bool armed;   // the reaper is registered
  bool closed;  // the reaper has run
};
thread_local BigIntCache tl_bigints;  // zero-initialised

struct BigIntCacheReaper {
  ~BigIntCacheReaper() {
    BigIntCache& c = tl_bigints;
    c.closed = true;
    while (c.count > 0) delete c.slots[--c.count];
  }
};

void arm_reaper(BigIntCache& c) {
  static thread_local BigIntCacheReaper reaper;
  (void)&reaper;
  c.armed = true;
}

}  // namespace

BigIntObj* take_bigint_payload() {
  BigIntCache& c = tl_bigints;
  if (c.count == 0) return new BigIntObj;
  BigIntObj* p = c.slots[--c.count];
  p->refs = 1;
  return p;
}

void free_payload(Tag t, Obj* p) noexcept {
  if (t == Tag::BigInt) {
    BigIntCache& c = tl_bigints;
    auto* b = static_cast<BigIntObj*>(p);
    if (c.count < kBigIntCacheSize && !c.closed && b->v.get_mpz_t()->_mp_alloc <= kBigIntCacheMaxLimbs) {
      if (!c.armed) arm_reaper(c);
      c.slots[c.count++] = b;
      return;
    }
  }
  delete p;
}

bool truth_value(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::None: return false;
    case Tag::Bool: return v.as_bool();
    case Tag::Int: return v.as_int() != 0;
    case Tag::BigInt: return true;
    case Tag::Float: return v.as_float() != 0;
    case Tag::Complex: return v.complex_re() != 0 || v.complex_im() != 0;
    case Tag::Fraction: return !fraction_of(v).is_zero();
    case Tag::Str: return !str_of(v).empty();
    case Tag::List:
    case Tag::Tuple: return !seq_of(v).empty();
    case Tag::Dict: return !dict_of(v).empty();
    case Tag::Set: return !set_of(v).empty();
    case Tag::Poly: return !poly_of(v).coeffs.empty() || poly_of(v).exprs != nullptr;
    case Tag::Expr: {
      const SymExpr& e = expr_of(v);
      return !(e.is_number() && e.number_value().is_zero());
    }
    case Tag::Mpf: return !mpf_of(v).is_zero();
    case Tag::Function:
    case Tag::Pattern:
    case Tag::Match: return true;
  }
  return true;
}

std::string_view type_name(Tag t) { return kTypeNames[static_cast<int>(t)]; }
std::string_view type_name(const ScriptValue& v) { return type_name(v.tag()); }

ScriptResult call_function(const ScriptValue& callee, ArgSpan args) {
  if (!callee.is_function()) return type_error("object is not callable");
  // Hold a reference so a callee that drops the last other holder of itself
  // stays alive while it runs.
  ScriptValue keep = callee;
  return keep.payload<FunctionObj>().fn(args);
}

}  // namespace jx
