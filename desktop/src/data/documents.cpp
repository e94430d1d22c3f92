// The embedded catalogue and index entries of this program, built once and
// never freed (detached workers may still read them while the process exits),
// and the model registry.
#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "hvnc/data.h"
#include "hvnc/model.h"
#include "zorvik/catalogue.h"
#include "zorvik/embedded_fonts.h"  // release_stored_pages

namespace zorvik {

namespace {

const std::vector<IndexModel>& build_catalogue() {
  auto read = read_catalogue(hvnc::catalogue_json());
  if (!read) throw std::runtime_error("the bundled index is valid: " + read.error());
  return *new std::vector<IndexModel>(std::move(read).value());
}

// One slot per registry record, each built under its own once-flag so that
// building one never waits for another.
struct IndexSlot {
  std::once_flag once;
  const ModelIndexEntry* entry = nullptr;
};

std::span<IndexSlot> index_slots() {
  static auto* const slots = new std::vector<IndexSlot>(model_registry().size());
  return *slots;
}

}  // namespace

std::span<const RegisteredModel> model_registry() {
  static const std::array<RegisteredModel, 1> registry = [] {
    const hvnc::ModelRegistration& m = hvnc::model_registration();
    return std::array<RegisteredModel, 1>{RegisteredModel{m.id, m.model, m.index}};
  }();
  return registry;
}

const std::vector<IndexModel>& catalogue() {
  // A throwing initialiser leaves the static unbuilt: the next call reads the
  // document again and stops the same way.
  static const std::vector<IndexModel>& built = build_catalogue();
  return built;
}

const IndexModel* catalogue_model(std::string_view model_id) {
  for (const IndexModel& m : catalogue()) {
    if (m.id == model_id) return &m;
  }
  return nullptr;
}

std::optional<TopicOfCapability> capability_topic(std::string_view model_id, std::string_view key) {
  const IndexModel* m = catalogue_model(model_id);
  if (!m) return std::nullopt;
  for (const IndexTopic& t : m->topics) {
    for (const CapabilityTriple& c : t.caps) {
      if (c.key == key) return TopicOfCapability{t.name, c.name};
    }
  }
  return std::nullopt;
}

const ModelIndexEntry* model_index_entry(std::string_view model_id) {
  const auto registry = model_registry();
  for (size_t i = 0; i < registry.size(); ++i) {
    if (registry[i].id != model_id) continue;
    IndexSlot& slot = index_slots()[i];
    std::call_once(slot.once, [&] {
      auto read = read_index_entry(registry[i].index_json);
      // A faulty entry leaves the model without descriptions, silently: its
      // capabilities still compute.
      slot.entry = new ModelIndexEntry(read ? std::move(read).value() : ModelIndexEntry{});
    });
    return slot.entry;
  }
  return nullptr;
}

void release_document_pages() {
  for (std::string_view text : {hvnc::pack_json(), hvnc::index_json(), hvnc::catalogue_json()}) {
    release_stored_pages({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  }
}

std::string window_title() {
  const IndexModel* m = catalogue_model(kModelId);
  return m ? "ZORVIK " + m->display : "ZORVIK";
}

}  // namespace zorvik
