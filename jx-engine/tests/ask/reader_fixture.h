// The fixture model of the reader's candidate-stage tests
// (tests/data/reader_pack.json): SIR final size, SEIR final size and SIR
// peak records shaped like the model's epidemic capabilities, kinetic
// energy and momentum (one input signature), and small procedures made to
// show one placing rule each: a rod (a length, an area, an optional
// density), expected cases (an integer, a fraction, a percentage), a
// concentration profile (two vectors), a coupled grid (a vector and a
// matrix), a wheel turn (two choices), doubling (an input described only as
// a "value"). No relations.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "jx/model.h"
#include "jx/pack.h"

namespace reader_fixture {

// The SIR final-size relation ln(s0/x) = R0 (s0 + i0 - x) by bisection on
// (0, min(s0, 1/R0)]: enough to let a complete reading be solved.
inline void native(jx::NativeResult& result, std::string_view key,
                   const jx::CoercedInputs& inputs) {
  if (key != "fix_sir_final_size") return result.set_not_handled();
  auto number = [&](const char* name) {
    auto it = inputs.find(name);
    return it == inputs.end() || it->second.index() != 0 ? NAN : std::get<double>(it->second);
  };
  const double r0 = number("R0"), s0 = number("s0"), i0 = number("i0");
  if (!(r0 > 0 && s0 > 0 && i0 > 0)) return result.set_refused("R0, s0 and i0 must be positive");
  auto f = [&](double x) { return std::log(s0 / x) - r0 * (s0 + i0 - x); };
  double lo = 1e-300, hi = std::min(s0, 1 / r0);
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) > 0 ? lo : hi) = mid;
  }
  result.set_solved({{"s_inf", jx::json::Value::from_double(hi)},
                     {"attack", jx::json::Value::from_double(s0 - hi)}},
                    0.0);
}

inline jx::Model* read_model() {
  std::ifstream in(JX_TEST_DATA_DIR "/reader_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto pack = jx::read_pack(text.str());
  if (!pack) throw std::runtime_error("reader_pack.json: " + pack.error());
  auto* model = new jx::Model;
  model->pack = std::move(pack).value();
  model->native = native;
  return model;
}

// Read once, never freed: the index cache keys indexes by the model's address.
inline const jx::Model& model() {
  static const jx::Model* const m = read_model();
  return *m;
}

inline const jx::Procedure& procedure(std::string_view key) {
  const jx::Procedure* p = jx::find_procedure(model().pack.procedures, key);
  if (!p) throw std::runtime_error("no fixture procedure " + std::string(key));
  return *p;
}

}  // namespace reader_fixture
