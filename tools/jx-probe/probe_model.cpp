// The model of a jx-probe mode: the embedded one or a pack read from a file.
#include "probe_model.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "hvnc/model.h"
#include "jx/pack.h"

namespace probe {

const jx::Model* model_for_args(const std::vector<std::string>& args, const std::string& mode) {
  if (args.empty()) return &hvnc::get_model();
  if (args.size() != 2 || args[0] != "--pack") {
    std::cerr << "usage: jx-probe " << mode << " [--pack FILE] < requests\n";
    return nullptr;
  }
  std::ifstream file(args[1], std::ios::binary);
  if (!file) {
    std::cerr << "jx-probe: cannot read " << args[1] << "\n";
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  auto pack = jx::read_pack(text.str());
  if (!pack) {
    std::cerr << "jx-probe: " << args[1] << ": " << pack.error() << "\n";
    return nullptr;
  }
  // Held by a static, so that leak checkers see it reachable; the search
  // index cache keys indexes by the model's address, which stays put.
  static jx::Model* const model = new jx::Model;
  model->pack = std::move(pack).value();
  model->native = hvnc::get_model().native;
  model->size_rules = hvnc::get_model().size_rules;
  model->whole_entries = hvnc::get_model().whole_entries;
  return model;
}

}  // namespace probe
