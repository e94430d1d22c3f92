// The Model: built once per process from the embedded data pack, never freed
// (detached workers may still read it while the process exits), and the
// model's registration.
#include <stdexcept>

#include "hvnc/data.h"
#include "hvnc/model.h"
#include "hvnc/model_info.h"
#include "hvnc/procedure.h"  // procedure_size_rule, procedure_whole_entries

namespace hvnc {

namespace {

// A function-local static: the first caller builds it while concurrent
// callers wait; an exception leaves it unbuilt, so the next caller tries
// again. Allocated and never deleted on purpose.
const jx::Model& the_model() {
  static const jx::Model* const model = new jx::Model(build_model());
  return *model;
}

}  // namespace

jx::Model build_model() {
  auto pack = jx::read_pack(pack_json());
  if (!pack) throw std::runtime_error("the bundled model data is valid: " + pack.error());
  jx::Model m;
  m.pack = std::move(pack).value();
  m.native = &dispatch_procedure;
  m.size_rules = &procedure_size_rule;
  m.whole_entries = &procedure_whole_entries;
  return m;
}

void load_model_once() { (void)the_model(); }

const jx::Model& get_model() { return the_model(); }

const ModelRegistration& model_registration() {
  static const ModelRegistration registration{kModelId, &get_model, index_json()};
  return registration;
}

}  // namespace hvnc
