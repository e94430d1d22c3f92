// The fixture model of the question reader's tests (tests/data/ask_pack.json):
// procedures computed from their output expressions (body mass index,
// momentum, kinetic energy with a condition, velocity), a relation that
// shares its key with one of them, a native procedure, and documented
// questions that decide alone, clash across capabilities, read values
// differently, or are not answered.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "jx/model.h"
#include "jx/pack.h"

namespace ask_fixture {

inline jx::Model* read_model(jx::NativeDispatcher native) {
  std::ifstream in(JX_TEST_DATA_DIR "/ask_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto pack = jx::read_pack(text.str());
  if (!pack) throw std::runtime_error("ask_pack.json: " + pack.error());
  auto* model = new jx::Model;
  model->pack = std::move(pack).value();
  model->native = native;
  return model;
}

// Read once, never freed: the index cache keys indexes by the model's address.
inline const jx::Model& model() {
  static const jx::Model* const m = read_model(nullptr);
  return *m;
}

}  // namespace ask_fixture
