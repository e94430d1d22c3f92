// The fixture model of the search tests (tests/data/search_pack.json): a
// relation with an empty family, procedures with and without keywords, an
// empty topic, an optional input, two procedures that take the same
// inputs, a name of stop words only, and three forms (one declined).
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "jx/model.h"
#include "jx/pack.h"

namespace search_fixture {

inline std::string pack_text() {
  std::ifstream in(JX_TEST_DATA_DIR "/search_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Read once, never freed: the index cache keys indexes by the model's address.
inline const jx::Model& model() {
  static const jx::Model* const m = [] {
    auto pack = jx::read_pack(pack_text());
    if (!pack) throw std::runtime_error("search_pack.json: " + pack.error());
    auto* model = new jx::Model;
    model->pack = std::move(pack).value();
    return model;
  }();
  return *m;
}

}  // namespace search_fixture
