// Polynomial values: reading an expression as a polynomial in a generator,
// the exact coefficient arithmetic behind the Poly operators and methods, and
// the polynomial as an expression.
#include <algorithm>

#include "jx/sym.h"
#include "sym_util.h"

namespace jx {

namespace {

using symu::num;

// Drops trailing zero coefficients, so the last entry, when there is one, is the nonzero leading
// coefficient and the zero polynomial is an empty vector.
void trim_zeros(std::vector<Rational>& c) {
  while (!c.empty() && c.back().is_zero()) c.pop_back();
}

// True for an empty vector too. coefficient_product uses it to choose the Rational path, and
// total_words over expressions relies on it having held.
bool all_numbers(const std::vector<SymExpr>& c) {
  return std::all_of(c.begin(), c.end(), [](const SymExpr& x) { return x.is_number(); });
}

// Counts the bits of n's binary form, with 0 giving 0: 5 (binary 101) gives 3.
uint64_t bit_length(uint64_t n) {
  uint64_t b = 0;
  while (n) {
    ++b;
    n >>= 1;
  }
  return b;
}

// An upper bound on the bits of any coefficient of the n-th power of a
// polynomial with k coefficients whose numerators have at most num_bits bits
// and whose denominators together at most den_bits.
bool power_bits_fit(uint64_t num_bits, uint64_t den_bits, uint64_t k, uint64_t n) {
  // Each factor of the power can add up to per_factor bits to a coefficient: the widest numerator,
  // the combined denominators, and bit_length(k) for the carry of adding up to k products. The
  // test divides instead of multiplying, so n * per_factor cannot overflow. per_factor is 0 only
  // for an empty coefficient list, since mpz_sizeinbase reports at least 1 bit even for 0, and
  // every power of that fits. Example: num_bits 10, den_bits 0, k 3 gives 10 + 0 + 2 = 12 bits per
  // factor.
  const uint64_t per_factor = num_bits + den_bits + bit_length(k);
  return per_factor == 0 || n <= kMaxExactPowerBits / per_factor;
}

// Keeps only the widest numerator but adds up the denominator bits, since a common denominator of
// several coefficients can be as large as the product of theirs. Integers add nothing to den_bits.
void add_bits(const Rational& r, uint64_t& num_bits, uint64_t& den_bits) {
  num_bits = std::max<uint64_t>(num_bits, mpz_sizeinbase(r.num_ptr(), 2));
  if (!r.is_integer()) den_bits += mpz_sizeinbase(r.den_ptr(), 2);
}

// Whether the n-th power of a polynomial with these coefficients stays within
// kMaxPolyDegree and within the size of exact powers (numeric factors of
// symbolic coefficients counted too).
bool coefficient_power_fits(const std::vector<SymExpr>& c, uint64_t n) {
  // k coefficients means degree k-1, so the power's degree is n(k-1). Dividing kMaxPolyDegree by
  // k-1 keeps that product from overflowing: a quadratic (k = 3) allows n up to half of
  // kMaxPolyDegree.
  if (c.size() > 1 && n > kMaxPolyDegree / (c.size() - 1)) return false;
  uint64_t num_bits = 0, den_bits = 0;
  // The first part of split_coefficient is the numeric factor; for a number coefficient it is the
  // number itself.
  for (const auto& x : c) add_bits(split_coefficient(x).first, num_bits, den_bits);
  return power_bits_fit(num_bits, den_bits, c.size(), n);
}

// The steps of multiplying every one of na coefficients of wa words in all
// by every one of nb coefficients of wb words (see count_sym_work).
uint64_t product_steps(uint64_t na, uint64_t wa, uint64_t nb, uint64_t wb) {
  // Charges kStepsPerCoefficient for each coefficient pair, plus a size term: each coefficient of
  // a meets all wb words of b and the reverse, at one step per kWordsPerStep words.
  return kStepsPerCoefficient * na * nb + (na * wb + nb * wa) / kWordsPerStep;
}

uint64_t total_words(const std::vector<Rational>& c) {
  uint64_t w = 0;
  for (const auto& x : c) w += x.words();
  return w;
}

// Reads number_value of every entry, so it is only called after all_numbers has held, as in
// rational_product.
uint64_t total_words(const std::vector<SymExpr>& c) {
  uint64_t w = 0;
  for (const auto& x : c) w += x.number_value().words();
  return w;
}

// Both inputs must be non-empty, because the result has a.size() + b.size() - 1 slots. The work is
// charged to count_sym_work before any multiplying happens.
std::vector<SymExpr> rational_product(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b) {
  count_sym_work(product_steps(a.size(), total_words(a), b.size(), total_words(b)));
  // Slot i+j gathers every a[i]*b[j]. The slots start at zero and accumulate in place through
  // add_product, which is a single mpz_addmul when all three values are integers.
  std::vector<Rational> r(a.size() + b.size() - 1);
  for (size_t i = 0; i < a.size(); ++i) {
    // A zero a[i] adds nothing, so its row is skipped. The result is not trimmed and keeps its
    // full length.
    if (a[i].number_value().is_zero()) continue;
    for (size_t j = 0; j < b.size(); ++j) r[i + j].add_product(a[i].number_value(), b[j].number_value());
  }
  std::vector<SymExpr> out;
  out.reserve(r.size());
  for (auto& x : r) out.push_back(SymExpr::number(std::move(x)));
  return out;
}

}  // namespace

// Two Polys are equal when the Rational coefficients, the generator name and the expression
// coefficients all match. The name is compared by value, and two absent names count as equal. A
// null exprs counts as an empty list, so it equals a present empty one.
bool operator==(const Poly& a, const Poly& b) {
  if (a.coeffs != b.coeffs) return false;
  if ((a.gen == nullptr) != (b.gen == nullptr)) return false;
  if (a.gen && *a.gen != *b.gen) return false;
  const size_t na = a.exprs ? a.exprs->size() : 0, nb = b.exprs ? b.exprs->size() : 0;
  if (na != nb) return false;
  for (size_t i = 0; i < na; ++i) {
    if (!((*a.exprs)[i] == (*b.exprs)[i])) return false;
  }
  return true;
}

// When exprs is present, its symbolic coefficients are used and coeffs is ignored. A missing
// generator becomes the symbol x. Zero terms are dropped and the rest go through sym_sum, so
// coefficients {1, 0, 3} give the canonical sum of 1 and 3*x**2.
SymExpr poly_to_expr(const Poly& p) {
  const SymExpr gen = SymExpr::symbol(p.gen ? p.gen : std::make_shared<const std::string>("x"));
  std::vector<SymExpr> terms;
  if (p.exprs) {
    const auto& c = *p.exprs;
    terms.reserve(c.size());
    for (size_t k = 0; k < c.size(); ++k) {
      if (symu::is_zero(c[k])) continue;
      // The constant term k = 0 goes in as it is, with no factor of gen**0.
      terms.push_back(k == 0 ? c[k] : sym_product({c[k], sym_pow(gen, num(static_cast<int64_t>(k)))}));
    }
    return sym_sum(std::move(terms));
  }
  terms.reserve(p.coeffs.size());
  for (size_t k = 0; k < p.coeffs.size(); ++k) {
    // poly_term gives nothing for a zero coefficient, so zero terms are skipped on this path too.
    if (auto t = poly_term(k, p.coeffs[k], gen)) terms.push_back(std::move(*t));
  }
  return sym_sum(std::move(terms));
}

ScriptError poly_refusal(std::string_view method) {
  return unsupported_error("method ." + std::string(method) + " of a polynomial with irrational coefficients");
}

// Trims the trailing zeros, so the coefficient count minus one is the degree. It also leaves exprs
// null, which marks a polynomial with only rational coefficients.
Poly make_poly(std::shared_ptr<const std::string> gen, std::vector<Rational> coeffs) {
  trim_zeros(coeffs);
  return Poly{std::move(coeffs), std::move(gen), nullptr};
}

// Only Symbol nodes match by name. Add, Mul, Pow and Function nodes are searched through their
// items, and every other kind has no symbols.
bool contains_symbol(const SymExpr& e, const std::string& name) {
  switch (e.kind()) {
    case SymKind::Symbol:
      return e.name() == name;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Function:
      for (const auto& c : e.items()) {
        if (contains_symbol(c, name)) return true;
      }
      return false;
    default:
      return false;
  }
}

// This is the convolution of two coefficient lists, where the index is the power of the generator,
// and both lists must be non-empty. With any symbolic coefficient, each pair costs one sym_product
// and one sym_sum that rebuilds its slot.
std::vector<SymExpr> coefficient_product(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b) {
  // Numbers multiply as Rationals: the same values the constructors would
  // fold them into, without building a node per partial sum.
  if (all_numbers(a) && all_numbers(b)) return rational_product(a, b);
  // Slots start at the number 0, so the first sym_sum into each slot just gives the product.
  std::vector<SymExpr> r(a.size() + b.size() - 1, num(0));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) r[i + j] = sym_sum({std::move(r[i + j]), sym_product({a[i], b[j]})});
  }
  return r;
}

namespace {

// The least work of coefficient_product(a, b): a coefficient product each
// for numbers, else a product of two factors and a sum of two terms each.
uint64_t least_product_steps(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b) {
  // The estimate is made before coefficient_product runs, so that scope.room_for can refuse it.
  // sym_sum and sym_product each charge kStepsPerTerm per item, which gives 4 * kStepsPerTerm for
  // a two-item product and a two-item sum.
  const uint64_t pairs = static_cast<uint64_t>(a.size()) * b.size();
  return all_numbers(a) && all_numbers(b) ? kStepsPerCoefficient * pairs : 4 * kStepsPerTerm * pairs;
}

// poly_coefficients within the scope's bounds: nothing when e is not a
// polynomial in gen, or when the scope stopped.
std::optional<std::vector<SymExpr>> coefficients_within(const SymExpr& e, const std::string& gen,
                                                        SymWorkScope& scope) {
  // Anything free of gen, numbers included, is a constant polynomial with itself as the only
  // coefficient. Every case below also starts from a one-entry vector, so every result is
  // non-empty, as coefficient_product needs.
  if (!contains_symbol(e, gen)) return std::vector<SymExpr>{e};
  switch (e.kind()) {
    case SymKind::Symbol:
      // The generator alone reads as 0 + 1*gen.
      return std::vector<SymExpr>{num(0), num(1)};
    case SymKind::Add: {
      // Starts from the zero polynomial and adds each term slot by slot, growing r to the longer
      // length: x + x**2 goes {0}, then {0,1}, then {0,1,1}.
      std::vector<SymExpr> r{num(0)};
      for (const auto& t : e.items()) {
        auto c = coefficients_within(t, gen, scope);
        // If a term is not polynomial, or the scope has no room for its sums, the whole read is
        // abandoned and not just that term.
        if (!c || !scope.room_for(2 * kStepsPerTerm * c->size())) return std::nullopt;
        if (c->size() > r.size()) r.resize(c->size(), num(0));
        for (size_t k = 0; k < c->size(); ++k) r[k] = sym_sum({std::move(r[k]), std::move((*c)[k])});
      }
      return r;
    }
    case SymKind::Mul: {
      // Starts from the constant 1 and multiplies in each factor's coefficients: 2*x*(x+1) goes
      // {1} → {2} → {0,2} → {0,2,2}.
      std::vector<SymExpr> r{num(1)};
      for (const auto& f : e.items()) {
        auto c = coefficients_within(f, gen, scope);
        if (!c || !scope.room_for(least_product_steps(r, *c))) return std::nullopt;
        r = coefficient_product(r, *c);
      }
      return r;
    }
    case SymKind::Pow: {
      const SymExpr& n = e.exponent();
      // Only integer exponents from 0 to kMaxPolyDegree are read. x**(-1) and x**(1/2) are not
      // polynomials.
      if (!symu::is_integer_number(n) || n.number_value().sign() < 0 ||
          mpz_cmp_ui(n.number_value().num_ptr(), kMaxPolyDegree) > 0) {
        return std::nullopt;
      }
      auto base = coefficients_within(e.base(), gen, scope);
      if (!base) return std::nullopt;
      // This fits an unsigned long, because it was bounded by kMaxPolyDegree above.
      const uint64_t times = mpz_get_ui(n.number_value().num_ptr());
      // A power whose degree or coefficients would grow past the limits is
      // not read: (x**512 + 1)**512 would take 10**11 products.
      if (!coefficient_power_fits(*base, times)) return std::nullopt;
      // The power is built by repeated multiplication, one product per unit of the exponent, and
      // each product is checked against the scope before it runs.
      std::vector<SymExpr> r{num(1)};
      for (uint64_t i = 0; i < times; ++i) {
        if (!scope.room_for(least_product_steps(r, *base))) return std::nullopt;
        r = coefficient_product(r, *base);
      }
      return r;
    }
    default:
      // Any other kind that contains gen, such as a function of it, is not a polynomial in gen.
      return std::nullopt;
  }
}

}  // namespace

// With no caller scope, a fresh SymWorkScope bounds only this one read.
std::optional<std::vector<SymExpr>> poly_coefficients(const SymExpr& e, const std::string& gen,
                                                      SymWorkScope* scope) {
  SymWorkScope own;
  return coefficients_within(e, gen, scope ? *scope : own);
}

// There are three outcomes. Exact comes with a trimmed rational Poly, and NotRational keeps the
// untrimmed symbolic coefficients. In a failed read out.read is TooLarge only when the scope
// stopped, and otherwise it keeps PolyFromExpr's default.
PolyFromExpr poly_from_expr(const SymExpr& e, std::shared_ptr<const std::string> gen, SymWorkScope* scope) {
  SymWorkScope own;
  SymWorkScope& work = scope ? *scope : own;
  auto c = coefficients_within(e, *gen, work);
  PolyFromExpr out;
  if (!c) {
    // This separates running out of work from an expression that is simply not a polynomial in
    // gen.
    if (work.stopped()) out.read = PolyRead::TooLarge;
    return out;
  }
  if (!all_numbers(*c)) {
    out.read = PolyRead::NotRational;
    out.coefficients = std::move(*c);
    return out;
  }
  std::vector<Rational> r;
  r.reserve(c->size());
  for (const auto& x : *c) r.push_back(x.number_value());
  out.read = PolyRead::Exact;
  out.poly = make_poly(std::move(gen), std::move(r));
  return out;
}

std::optional<Poly> as_poly(const ScriptValue& v, const std::shared_ptr<const std::string>& gen,
                            SymWorkScope* scope) {
  // A Poly value is returned as it is. Any other value must convert to an expression and read
  // Exact, so symbolic coefficients and oversized powers both give nullopt.
  if (v.is_poly()) return poly_of(v);
  auto e = value_to_sym(v);
  if (!e) return std::nullopt;
  auto r = poly_from_expr(*e, gen, scope);
  if (r.read != PolyRead::Exact) return std::nullopt;
  return std::move(r.poly);
}

Poly poly_add(const Poly& a, const Poly& b) {
  // The cost is charged per slot of the longer operand, and the result takes a's generator.
  // Trimming makes x + (-x) the empty, zero polynomial.
  count_sym_work(kStepsPerCoefficient * std::max(a.coeffs.size(), b.coeffs.size()));
  std::vector<Rational> c(std::max(a.coeffs.size(), b.coeffs.size()));
  for (size_t k = 0; k < c.size(); ++k) {
    if (k < a.coeffs.size()) c[k] += a.coeffs[k];
    if (k < b.coeffs.size()) c[k] += b.coeffs[k];
  }
  return make_poly(a.gen, std::move(c));
}

Poly poly_neg(const Poly& p) {
  std::vector<Rational> c;
  c.reserve(p.coeffs.size());
  for (const auto& x : p.coeffs) c.push_back(-x);
  // No trimming is needed, because negating keeps every zero and nonzero entry in its place.
  return Poly{std::move(c), p.gen, nullptr};
}

uint64_t poly_mul_steps(const Poly& a, const Poly& b) {
  return product_steps(a.coeffs.size(), total_words(a.coeffs), b.coeffs.size(), total_words(b.coeffs));
}

Poly poly_mul(const Poly& a, const Poly& b) {
  // The zero polynomial, with empty coeffs, absorbs the product. Returning here also keeps the
  // slot count a.size() + b.size() - 1 at one or more.
  if (a.coeffs.empty() || b.coeffs.empty()) return Poly{{}, a.gen, nullptr};
  count_sym_work(poly_mul_steps(a, b));
  std::vector<Rational> c(a.coeffs.size() + b.coeffs.size() - 1);
  for (size_t i = 0; i < a.coeffs.size(); ++i) {
    if (a.coeffs[i].is_zero()) continue;
    for (size_t j = 0; j < b.coeffs.size(); ++j) c[i + j].add_product(a.coeffs[i], b.coeffs[j]);
  }
  return make_poly(a.gen, std::move(c));
}

std::optional<Poly> poly_pow(const Poly& a, uint32_t n, SymWorkScope* scope) {
  SymWorkScope own;
  SymWorkScope& work = scope ? *scope : own;
  // Starts from the constant 1 and multiplies n times, asking the scope for room before each
  // product. With n = 0 the result is 1, even for the zero polynomial.
  Poly r{{Rational::from_int(1)}, a.gen, nullptr};
  for (uint32_t i = 0; i < n; ++i) {
    if (!work.room_for(poly_mul_steps(r, a))) return std::nullopt;
    r = poly_mul(r, a);
  }
  return r;
}

Poly poly_diff(const Poly& a) {
  // Constants and the zero polynomial differentiate to zero. Otherwise coefficient k moves to slot
  // k-1 times k: 3 + 2x + 5x**2 gives 2 + 10x.
  if (a.coeffs.size() < 2) return Poly{{}, a.gen, nullptr};
  std::vector<Rational> c;
  c.reserve(a.coeffs.size() - 1);
  for (size_t k = 1; k < a.coeffs.size(); ++k) c.push_back(Rational::from_int(static_cast<int64_t>(k)) * a.coeffs[k]);
  return make_poly(a.gen, std::move(c));
}

Poly poly_monic(const Poly& a) {
  if (a.coeffs.empty()) return a;
  // Trimming makes the last coefficient nonzero, so its reciprocal exists. Multiplying every
  // coefficient by it makes the leading one 1: 2 + 4x gives 1/2 + x.
  const Rational inv = a.coeffs.back().reciprocal();
  std::vector<Rational> c;
  c.reserve(a.coeffs.size());
  for (const auto& x : a.coeffs) c.push_back(x * inv);
  return make_poly(a.gen, std::move(c));
}

// This is the counterpart of coefficient_power_fits for a Poly, and it measures the Rational
// coefficients directly. poly_pow does not call it.
bool poly_pow_fits(const Poly& a, uint64_t n) {
  const size_t k = a.coeffs.size();
  if (k > 1 && n > kMaxPolyDegree / (k - 1)) return false;
  uint64_t num_bits = 0, den_bits = 0;
  for (const auto& c : a.coeffs) add_bits(c, num_bits, den_bits);
  return power_bits_fit(num_bits, den_bits, k, n);
}

}  // namespace jx
