// Equality, ordering and identity: the slow paths of value_eq, op_lt and
// op_le, and compare_values.
//
// [SECTION] Helpers
// [SECTION] Equality
// [SECTION] Ordering
// [SECTION] Identity and subsets
#include "jx/compare.h"

#include <cmath>

#include "jx/mpf.h"
#include "jx/sym.h"

namespace jx {

// [SECTION] Helpers

namespace {

bool is_small_int(const ScriptValue& v) { return v.is_bool() || v.is_int(); }
int64_t small_int(const ScriptValue& v) { return v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_int(); }
// bool, int or float: the kinds that meet as 64-bit integers or as doubles.
bool is_real_scalar(const ScriptValue& v) { return is_small_int(v) || v.is_float(); }
// The kinds exact_cmp can read: a float or anything to_rational reads.
bool is_exact_operand(const ScriptValue& v) {
  return is_real_scalar(v) || v.is_bigint() || v.is_fraction();
}

Ordering order_of(int c) { return c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal; }

template <class T>
Ordering order_of(const T& x, const T& y) {
  return x < y ? Ordering::Less : y < x ? Ordering::Greater : Ordering::Equal;
}

// Two doubles; a NaN is an error in the general ordering.
Result<Ordering> order_doubles(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return unsupported_error("nan");
  return order_of(x, y);
}

bool same_name(const std::shared_ptr<const std::string>& a, const std::shared_ptr<const std::string>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

bool poly_eq(const Poly& a, const Poly& b) {
  if (!same_name(a.gen, b.gen)) return false;
  if (a.coeffs.size() != b.coeffs.size()) return false;
  for (size_t i = 0; i < a.coeffs.size(); ++i) {
    if (!(a.coeffs[i] == b.coeffs[i])) return false;
  }
  if (a.exprs == b.exprs) return true;  // both absent or the same shared list
  if (!a.exprs || !b.exprs) return false;
  if (a.exprs->size() != b.exprs->size()) return false;
  for (size_t i = 0; i < a.exprs->size(); ++i) {
    if (!sym_equal((*a.exprs)[i], (*b.exprs)[i])) return false;
  }
  return true;
}

bool items_eq(const ValueVec& a, const ValueVec& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!value_eq(a[i], b[i])) return false;
  }
  return true;
}

bool contains_eq(const ValueVec& items, const ScriptValue& x) {
  for (const auto& y : items) {
    if (value_eq(x, y)) return true;
  }
  return false;
}

bool dict_eq(const std::vector<ValuePair>& a, const std::vector<ValuePair>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [k, v] : a) {
    bool found = false;
    for (const auto& [k2, v2] : b) {
      if (value_eq(k, k2) && value_eq(v, v2)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Rules shared by every pair that the kind of `a` alone does not decide.
bool mixed_eq(const ScriptValue& a, const ScriptValue& b) {
  if (b.is_mpf()) return mpf_compare(a, b) == Ordering::Equal;
  if (a.is_poly() || b.is_poly()) return false;
  if (a.is_expr() || b.is_expr()) {
    auto x = value_to_sym(a);
    if (!x) return false;
    auto y = value_to_sym(b);
    if (!y) return false;
    return sym_equal(*x, *y);
  }
  if (a.is_dict() && b.is_dict()) return dict_eq(dict_of(a), dict_of(b));
  if (a.is_complex() || b.is_complex()) {
    auto x = to_complex(a);
    auto y = to_complex(b);
    if (x && y) return x->re == y->re && x->im == y->im;
  }
  if (a.is_bigint() || a.is_fraction() || b.is_bigint() || b.is_fraction()) {
    // exact_cmp fails for anything it cannot read; that failure means
    // "unequal", so skip building the error.
    if (!is_exact_operand(a) || !is_exact_operand(b)) return false;
    auto r = exact_cmp(a, b);
    return r.ok() && *r == Ordering::Equal;
  }
  if (is_real_scalar(a) && is_real_scalar(b)) {
    if (!a.is_float() && !b.is_float()) return small_int(a) == small_int(b);
    // An int meets a float as its nearest double.
    return to_float(a).value() == to_float(b).value();
  }
  return false;
}

// A value as a BigFloat for comparing: an mpf is used in place, anything
// else converted into `tmp`; nullptr for non-numbers.
const BigFloat* bigfloat_operand(const ScriptValue& v, std::optional<BigFloat>& tmp) {
  if (v.is_mpf()) return &mpf_of(v);
  tmp = value_to_bigfloat(v);
  return tmp ? &*tmp : nullptr;
}

}  // namespace

// [SECTION] Equality

bool detail::value_eq_slow(const ScriptValue& a, const ScriptValue& b) {
  switch (a.tag()) {
    case Tag::None: return b.is_none();
    case Tag::Str:
      if (b.is_str()) return a.same_payload(b) || str_of(a) == str_of(b);
      break;
    case Tag::List:
    case Tag::Tuple:
      if (b.tag() == a.tag()) return items_eq(seq_of(a), seq_of(b));
      break;
    case Tag::Set:
      if (b.is_set()) {
        const ValueVec& x = set_of(a);
        const ValueVec& y = set_of(b);
        return x.size() == y.size() && is_subset(x, y);
      }
      break;
    case Tag::Poly:
      if (b.is_poly()) return poly_eq(poly_of(a), poly_of(b));
      break;
    case Tag::Mpf: return mpf_compare(a, b) == Ordering::Equal;
    default: break;
  }
  return mixed_eq(a, b);
}

bool sym_equal(const SymExpr& x, const SymExpr& y) {
  if (x.kind() != y.kind()) return false;
  switch (x.kind()) {
    case SymKind::Number: return x.number_value() == y.number_value();
    case SymKind::Symbol: return same_name(x.shared_name(), y.shared_name());
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow: {
      if (x.shares_children(y)) return true;
      const auto& a = x.items();
      const auto& b = y.items();
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!sym_equal(a[i], b[i])) return false;
      }
      return true;
    }
    case SymKind::Function:
      return x.function() == y.function() && (x.shares_children(y) || sym_equal(x.arg(), y.arg()));
    case SymKind::Pi:
    case SymKind::E:
    case SymKind::ComplexInfinity:
    case SymKind::NaN: return true;
  }
  return false;
}

// [SECTION] Ordering

Ordering mpf_compare(const ScriptValue& a, const ScriptValue& b) {
  std::optional<BigFloat> ta, tb;
  const BigFloat* x = bigfloat_operand(a, ta);
  if (!x) return Ordering::Unordered;
  const BigFloat* y = bigfloat_operand(b, tb);
  if (!y) return Ordering::Unordered;
  if (x->is_nan() || y->is_nan()) return Ordering::Unordered;
  return order_of(mpfr_cmp(x->get(), y->get()));
}

Result<Ordering> compare_values(const ScriptValue& a, const ScriptValue& b) {
  if (is_small_int(a) && is_small_int(b)) return order_of(small_int(a), small_int(b));
  if (a.is_mpf() || b.is_mpf()) {
    const Ordering o = mpf_compare(a, b);
    if (o == Ordering::Unordered) return unsupported_error("nan or not a number");
    return o;
  }
  if (a.is_expr() || b.is_expr()) {
    const double x = JX_TRY(to_float(a));
    const double y = JX_TRY(to_float(b));
    return order_doubles(x, y);
  }
  if (a.is_bigint() || a.is_fraction() || b.is_bigint() || b.is_fraction()) {
    const Ordering o = JX_TRY(exact_cmp(a, b));
    if (o == Ordering::Unordered) return unsupported_error("nan");
    return o;
  }
  if (is_real_scalar(a) && is_real_scalar(b)) return order_doubles(to_float(a).value(), to_float(b).value());
  if (a.is_str() && b.is_str()) {
    // char_traits<char>::compare compares bytes as unsigned: UTF-8 byte
    // order is code-point order.
    return order_of(str_of(a).compare(str_of(b)));
  }
  if ((a.is_list() && b.is_list()) || (a.is_tuple() && b.is_tuple())) {
    // Nothing reached from here can change either sequence, so the items are
    // read in place rather than materialised.
    const ValueVec& x = seq_of(a);
    const ValueVec& y = seq_of(b);
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
      if (!value_eq(x[i], y[i])) return compare_values(x[i], y[i]);
    }
    return order_of(x.size(), y.size());
  }
  return type_error("'<' not supported");
}

Result<bool> detail::order_slow(bool or_equal, const ScriptValue& a, const ScriptValue& b) {
  const char* const op = or_equal ? "<=" : "<";
  if (a.is_set()) {
    if (!b.is_set()) return unsupported_operand(op);
    const bool sub = is_subset(set_of(a), set_of(b));
    return or_equal ? sub : sub && !is_subset(set_of(b), set_of(a));
  }
  if (b.is_set()) return unsupported_operand(op);
  // An mpf compares at full working precision for both operators, so that
  // a < b and b <= a never both hold; unordered is false, not an error.
  if (a.is_mpf() || b.is_mpf()) {
    const Ordering o = mpf_compare(a, b);
    return o == Ordering::Less || (or_equal && o == Ordering::Equal);
  }
  const bool a_num = is_real_scalar(a) || a.is_bigint();
  const bool b_num = is_real_scalar(b) || b.is_bigint();
  if (a_num && b_num && !a.is_bigint() && !b.is_bigint() && (a.is_float() || b.is_float())) {
    // An int meets a float as its nearest double; a NaN gives false.
    const double x = to_float(a).value();
    const double y = to_float(b).value();
    return or_equal ? x <= y : x < y;
  }
  const Ordering o = JX_TRY(compare_values(a, b));
  return o == Ordering::Less || (or_equal && o == Ordering::Equal);
}

// [SECTION] Identity and subsets

bool is_same(const ScriptValue& a, const ScriptValue& b) {
  switch (a.tag()) {
    case Tag::None: return b.is_none();
    case Tag::Bool: return b.is_bool() && b.as_bool() == a.as_bool();
    case Tag::Int: return b.is_int() && b.as_int() == a.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
    case Tag::Str:
    case Tag::List:
    case Tag::Tuple:
    case Tag::Dict:
    case Tag::Set: return a.same_payload(b);
    default: return false;
  }
}

bool is_subset(const ValueVec& a, const ValueVec& b) {
  for (const auto& x : a) {
    if (!contains_eq(b, x)) return false;
  }
  return true;
}

}  // namespace jx
