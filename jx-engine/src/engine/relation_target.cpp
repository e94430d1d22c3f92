// Relation target and result checks: computing the asked-for symbol from
// its solved forms and deciding whether the value can be shown.
//
// [SECTION] Signs and the residual
// [SECTION] Choosing and polishing one form's value
// [SECTION] solve_relation_target
#include <cmath>
#include <limits>

#include "jx/expr_wide.h"
#include "jx/number_display.h"  // log10_f64
#include "jx/relation.h"

namespace jx {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSmallestNormal = 2.2250738585072014e-308;  // 2^-1022

// [SECTION] Signs and the residual

// Only "nonnegative" and "positive" constrain; NaN violates neither.
bool violates_sign(double v, std::string_view sign) {
  if (sign == "nonnegative") return v < 0.0;
  if (sign == "positive") return v <= 0.0;
  return false;
}

bool finite_parts(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// eval_complex when it succeeds with finite parts. Here and below a value
// that doubles lose to underflow or overflow, though it lies inside the
// double range, is taken from the wide evaluation.
std::optional<Complex> finite_value(const ExprNode& e, const ExprBindings& v) {
  auto z = eval_complex_in_range(e, v);
  if (!z || !finite_parts(*z)) return std::nullopt;
  return *z;
}

// True when g passes the residual test with the target set to it.
bool satisfies_relation(const Relation& relation, std::string_view target, double g,
                        const ExprBindings& values) {
  ExprBindings with = values;
  with.insert_or_assign(std::string(target), g);
  const auto r = relation_residual(relation, with);
  return r && !(r->residual > 1e-9 && r->residual > 4.0 * r->bound);
}

// [SECTION] Choosing and polishing one form's value

// The expression of a form that a value is taken from, and that value.
struct Chosen {
  const ExprNode* expr = nullptr;
  Complex z;
};

// The first expression with a finite value: form, alt, then variants.
std::optional<Chosen> first_finite(const RelationForm& f, Complex form_value,
                                   const ExprBindings& v) {
  if (finite_parts(form_value)) return Chosen{&f.form, form_value};
  if (f.alt)
    if (auto z = finite_value(*f.alt, v)) return Chosen{&*f.alt, *z};
  for (const ExprNode& w : f.variants)
    if (auto z = finite_value(w, v)) return Chosen{&w, *z};
  return std::nullopt;
}

// A variant with a smaller relative error bound replaces the choice; ties
// keep the earlier one.
void prefer_accurate_variant(const RelationForm& f, const ExprBindings& v, Chosen& c) {
  for (const ExprNode& w : f.variants) {
    const auto bw = eval_bounded_in_range(w, v);
    const auto bc = eval_bounded_in_range(*c.expr, v);
    if (!bw || !bc || !finite_parts(bw->value)) continue;
    const double mc = expr_abs(c.z), mw = expr_abs(bw->value);
    const double rc = mc == 0.0 ? kInf : bc->bound / mc;
    const double rw = bw->bound / mw;
    if (mw > 0.0 && rc > rw) c = Chosen{&w, bw->value};
  }
}

// The first of `form`, then the variants, whose magnitude is certain.
const ExprNode* first_certain(const RelationForm& f, const ExprBindings& v) {
  if (magnitude_is_certain(f.form, v)) return &f.form;
  for (const ExprNode& w : f.variants)
    if (magnitude_is_certain(w, v)) return &w;
  return nullptr;
}

// A value and its error after polishing.
struct Polished {
  double value = 0.0;
  double error = kInf;
};

// Newton steps on the residual terms from x: at most 6, each by a central
// difference of relative step 1e-7, each moving at most 0.001 relative, each
// required to shrink the residual. Stops once the residual is within twice
// its bound. Any residual that cannot be evaluated keeps x unpolished.
Polished polish(const Relation& relation, std::string_view target, double x,
                const ExprBindings& values) {
  const auto at = [&](double t) {
    return sum_terms_at(relation.residual_terms, values, target, t);
  };
  const Polished unpolished{x, kInf};
  auto rx = at(x);
  if (!rx) return unpolished;
  double m = x, r = rx->value, e = rx->bound, f = 0.0;
  for (int step = 1; step <= 6; ++step) {
    const double a = std::fmax(std::fabs(m), 1e-300);
    const double h = a * 1e-7;
    const auto up = at(m + h), down = at(m - h);
    if (!up || !down) return unpolished;
    f = (up->value - down->value) / (2.0 * h);
    if (r == 0.0 || 2.0 * e >= std::fabs(r) || f == 0.0 || !std::isfinite(f)) break;
    const double next = m - r / f;
    if (!std::isfinite(next) || std::fabs(next - m) > a * 0.001) break;
    const auto rn = at(next);
    if (!rn) return unpolished;
    if (std::fabs(rn->value) >= std::fabs(r)) break;
    m = next;
    r = rn->value;
    e = rn->bound;
  }
  const double error = std::isfinite(f) && f != 0.0 ? (e + std::fabs(r)) / std::fabs(f) : kInf;
  return {m, error};
}

// What the forms left behind when none gave a candidate.
struct Flags {
  bool range = false;
  double range_exponent = 0.0;
  bool range_sign = false;
  double range_sign_sign = 0.0;
  double range_sign_exponent = 0.0;
  bool unreliable = false;
  std::vector<double> sign_rejected;
  std::vector<double> candidates;
  std::vector<double> bounds;
};

void set_range(Flags& flags, double exponent) {
  flags.range = true;
  flags.range_exponent = exponent;
}

// A form whose expressions gave no finite value: a magnitude beyond the
// double range, when its order and sign are settled.
void non_finite_form(const RelationForm& f, std::string_view target_sign, const ExprBindings& v,
                     Flags& flags) {
  const ExprNode* e = first_certain(f, v);
  if (!e) {
    if (contains_log1p(f.form)) flags.unreliable = true;
    return;
  }
  const auto l = log10_magnitude(*e, v);
  if (!l || *l <= 307.0) return;
  const auto s = sign_of_expr(*e, v);
  if (!s) {
    flags.unreliable = true;
    return;
  }
  const bool wrong = target_sign == "nonnegative" ? *s < 0.0
                     : target_sign == "positive"  ? *s <= 0.0
                                                  : false;
  if (wrong) {
    flags.range_sign = true;
    flags.range_sign_sign = *s;
    flags.range_sign_exponent = *l;
  } else {
    set_range(flags, *l);
  }
}

// One form's contribution: a candidate, a rejected value, a flag, or nothing.
void try_form(const Relation& relation, std::string_view target, std::string_view target_sign,
              const RelationForm& f, const ExprBindings& v, Flags& flags) {
  const auto form_value = eval_complex_in_range(f.form, v);
  if (!form_value) return;  // alt and variants are not tried
  auto chosen = first_finite(f, *form_value, v);
  if (!chosen) return non_finite_form(f, target_sign, v, flags);
  Chosen c = *chosen;
  prefer_accurate_variant(f, v, c);
  if (!magnitude_is_certain(*c.expr, v)) {
    for (const ExprNode& w : f.variants) {
      if (!magnitude_is_certain(w, v)) continue;
      if (auto z = finite_value(w, v)) {
        c = Chosen{&w, *z};
        break;
      }
    }
  }
  const double x = c.z.real(), y = c.z.imag();
  // A subnormal result has lost digits to underflow: out of range.
  if (y == 0.0 && std::isfinite(x) && std::fabs(x) > 0.0 && std::fabs(x) < kSmallestNormal) {
    return set_range(flags, log10_f64(std::fabs(x)));
  }
  if (x == 0.0 && y == 0.0) {
    if (!magnitude_is_certain(*c.expr, v) && contains_log1p(*c.expr)) {
      const ExprNode* e = first_certain(f, v);
      if (!e) {
        flags.unreliable = true;
        return;
      }
      if (target_sign == "positive") {
        const auto l = log10_magnitude(*e, v);
        if (l && *l < -307.0) return set_range(flags, *l);
        flags.unreliable = true;
        return;
      }
    } else if (target_sign == "positive") {
      const auto l = log10_magnitude(*c.expr, v);
      if (l && *l < -307.0) return set_range(flags, *l);
    }
  }
  if (std::fabs(y) > std::fmax(std::fabs(x), 1.0) * 1e-9) return;  // not real
  Polished p;
  const auto bounded = eval_bounded_in_range(*c.expr, v);
  if (bounded && x != 0.0 && bounded->bound >= std::fabs(x)) {
    p = {0.0, kInf};  // no digit of x is certain
  } else if (x == 0.0) {
    p = {0.0, kInf};
  } else {
    p = polish(relation, target, x, v);
  }
  const double g = p.value;
  if (violates_sign(g, target_sign)) {
    flags.sign_rejected.push_back(g);
    return;
  }
  if (!satisfies_relation(relation, target, g, v)) return;
  for (double earlier : flags.candidates)
    if (std::fabs(g - earlier) <= std::fmax(std::fabs(earlier), 1.0) * 1e-6)
      return;  // the same value
  flags.candidates.push_back(g);
  // fmin takes the bound when the polished error is NaN.
  flags.bounds.push_back(std::fmin(p.error, bounded ? bounded->bound : kInf));
}

// The residual from wide sums, when a term's double value lost a magnitude
// that a wide evaluation keeps (a product that underflowed to 0, a term that
// overflowed although the sum is representable); nothing otherwise, and the
// double sums stand.
std::optional<RelativeResidual> wide_residual(const Relation& relation, const ExprBindings& values) {
  if (!terms_lost_range(relation.residual_terms, values) && !terms_lost_range(relation.residual_bounded, values))
    return std::nullopt;
  const auto s = wide_term_sums(relation.residual_terms, values);
  const auto c = wide_term_sums(relation.residual_bounded, values);
  if (!s || !c) return std::nullopt;
  const BigFloat& d = mpfr_cmp(s->moduli.get(), c->moduli.get()) > 0 ? s->moduli : c->moduli;
  if (mpfr_sgn(d.get()) <= 0) return RelativeResidual{0.0, 0.0};
  BigFloat q(64), b(64);
  mpfr_abs(q.get(), s->value.get(), MPFR_RNDN);
  mpfr_div(q.get(), q.get(), d.get(), MPFR_RNDN);
  mpfr_div(b.get(), s->bounds.get(), d.get(), MPFR_RNDU);
  return RelativeResidual{wide_to_double(q), wide_to_double_up(b)};
}

RelationFailure failure_of(RelationFailure::Kind kind, std::string_view symbol) {
  RelationFailure f;
  f.kind = kind;
  f.symbol = std::string(symbol);
  return f;
}

}  // namespace

std::optional<RelativeResidual> relation_residual(const Relation& relation,
                                                  const ExprBindings& values) {
  Complex s{0.0, 0.0};
  double a = 0.0, b = 0.0, c = 0.0;
  bool usable = true, lost = false;
  for (const ExprNode& t : relation.residual_terms) {
    const auto r = eval_bounded(t, values);
    if (!r) return std::nullopt;
    lost = lost || outside_normal_range(r->value);
    usable = usable && finite_parts(r->value);
    s += r->value;
    a += expr_abs(r->value);
    b += r->bound;
  }
  for (const ExprNode& t : relation.residual_bounded) {
    const auto z = eval_complex(t, values);
    if (!z) return std::nullopt;
    lost = lost || outside_normal_range(*z);
    usable = usable && finite_parts(*z);
    c += expr_abs(*z);
  }
  if (lost)
    if (auto wide = wide_residual(relation, values)) return wide;
  if (!usable) return std::nullopt;
  const double d = std::isnan(c) || a > c ? a : c;
  if (d > 0.0) return RelativeResidual{expr_abs(s) / d, b / d};
  return RelativeResidual{0.0, 0.0};
}

// [SECTION] solve_relation_target

Result<RelationSolution, RelationFailure> solve_relation_target(const Relation& relation,
                                                                std::string_view target,
                                                                const ExprBindings& values) {
  using Kind = RelationFailure::Kind;
  for (const RelationSymbol& s : relation.symbols) {
    const auto v = values.find(s.name);
    if (v == values.end() || !violates_sign(v->second, s.sign)) continue;
    RelationFailure f = failure_of(Kind::InputSign, s.name);
    f.value = v->second;
    return f;
  }
  const RelationSymbol* ts = find_relation_symbol(relation.symbols, target);
  const std::string_view target_sign = ts ? std::string_view(ts->sign) : std::string_view("any");
  const auto forms = relation.forms.find(std::string(target));
  if (forms == relation.forms.end() || forms->second.empty())
    return failure_of(Kind::NoRealValue, target);

  Flags flags;
  for (const RelationForm& f : forms->second)
    try_form(relation, target, target_sign, f, values, flags);

  if (flags.candidates.size() == 1) {
    const double g = flags.candidates[0], e = flags.bounds[0];
    if (!std::isfinite(e) || e < std::fabs(g)) return RelationSolution{g, e};
    // The bound swallows the value: only "zero within e" is known.
    if (target_sign == "positive") {
      RelationFailure f = failure_of(Kind::ResultSign, target);
      f.values = {0.0};
      return f;
    }
    return RelationSolution{0.0, e};
  }
  if (flags.candidates.size() >= 2) {
    RelationFailure f = failure_of(Kind::SeveralValues, target);
    f.values = std::move(flags.candidates);
    return f;
  }
  if (flags.range) {
    RelationFailure f = failure_of(Kind::OutOfRange, target);
    f.exponent = flags.range_exponent;
    return f;
  }
  if (flags.range_sign) {
    RelationFailure f = failure_of(Kind::OutOfRangeSign, target);
    f.sign = flags.range_sign_sign;
    f.exponent = flags.range_sign_exponent;
    return f;
  }
  if (flags.unreliable) return failure_of(Kind::Unreliable, target);
  if (!flags.sign_rejected.empty()) {
    RelationFailure f = failure_of(Kind::ResultSign, target);
    f.values = std::move(flags.sign_rejected);
    return f;
  }
  return failure_of(Kind::NoRealValue, target);
}

}  // namespace jx
