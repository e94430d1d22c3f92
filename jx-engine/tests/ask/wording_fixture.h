// The fixture model of the wording-table and relation-reading tests
// (tests/data/wording_pack.json): three relations (final velocity under
// uniform acceleration, the height of a fall from rest, kinetic energy) with
// kinds, roles, defaults with "unless" tags, "requires" and "excludes"; a
// dozen labels; a few rows of each "terms" table; and two look-alike
// procedures (speed and distance after accelerating from rest) that take the
// same inputs. Procedures and relations are computed from their formulas, so
// no native dispatcher is needed.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "jx/model.h"
#include "jx/pack.h"

namespace wording_fixture {

inline std::string pack_text() {
  std::ifstream in(JX_TEST_DATA_DIR "/wording_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline jx::Pack read_fixture_pack() {
  auto pack = jx::read_pack(pack_text());
  if (!pack) throw std::runtime_error("wording_pack.json: " + pack.error());
  return std::move(pack).value();
}

// Read once, never freed: the index cache keys indexes by the model's address.
inline const jx::Model& model() {
  static const jx::Model* const m = [] {
    auto* model = new jx::Model;
    model->pack = read_fixture_pack();
    return model;
  }();
  return *m;
}

// A model of the fixture pack changed by `edit`; kept to the end for the
// same reason. Each call makes a new model: call it once per test.
inline const jx::Model& variant(const std::function<void(jx::Pack&)>& edit) {
  static std::vector<std::unique_ptr<jx::Model>> kept;
  auto model = std::make_unique<jx::Model>();
  model->pack = read_fixture_pack();
  edit(model->pack);
  kept.push_back(std::move(model));
  return *kept.back();
}

}  // namespace wording_fixture
