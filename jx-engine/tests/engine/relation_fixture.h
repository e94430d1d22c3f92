// The fixture pack of the relation tests (tests/data/relations_pack.json):
// relations that exercise the relation road (a linear one with signs and a
// default, a quadratic with two roots, powers that overflow and underflow, a
// relation whose dimensions are unchecked) and non-native procedures with
// conditions and output expressions. The embedded pack has neither.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "jx/model.h"
#include "jx/pack.h"

namespace relation_fixture {

// Read once; never freed, like the model it stands in for. No native entry:
// every fixture procedure is computed from its expressions.
inline const jx::Model& model() {
  static const jx::Model* const m = [] {
    std::ifstream in(JX_TEST_DATA_DIR "/relations_pack.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto pack = jx::read_pack(text.str());
    if (!pack) throw std::runtime_error("relations_pack.json: " + pack.error());
    auto* model = new jx::Model;
    model->pack = std::move(pack).value();
    return model;
  }();
  return *m;
}

}  // namespace relation_fixture
