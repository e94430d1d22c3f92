// The dispatch table: the rows of every topic joined in one array sorted by
// key (the pack's procedure order), built while compiling, searched by key.
// A capability's row lives beside its body in its topic's arms.h; a new
// topic adds one line to kTopics.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "hvnc/procedure.h"
#include "procedures/biomechanics/arms.h"
#include "procedures/diagnostics/arms.h"
#include "procedures/epidemiology/arms.h"
#include "procedures/imaging/arms.h"
#include "procedures/neuro/arms.h"
#include "procedures/pk/arms.h"
#include "procedures/survival/arms.h"

namespace hvnc {

namespace {

constexpr std::span<const ProcedureArm> kTopics[] = {
    kBiomechanicsArms, kDiagnosticsArms, kEpidemiologyArms, kImagingArms,
    kNeuroArms,        kPkArms,          kSurvivalArms,
};

constexpr size_t kArmCount = [] {
  size_t n = 0;
  for (const auto& topic : kTopics) n += topic.size();
  return n;
}();

constexpr bool key_less(const ProcedureArm& a, const ProcedureArm& b) { return a.key < b.key; }

// Every row once, sorted by key. A key given twice stops the build here (a
// throw is no constant expression).
consteval std::array<ProcedureArm, kArmCount> join_topics() {
  std::array<ProcedureArm, kArmCount> all{};
  size_t n = 0;
  for (const auto& topic : kTopics)
    for (const ProcedureArm& arm : topic) all[n++] = arm;
  std::sort(all.begin(), all.end(), key_less);
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i - 1].key == all[i].key) throw "two rows of the dispatch table have the same key";
  return all;
}

constexpr std::array<ProcedureArm, kArmCount> kArms = join_topics();

}  // namespace

std::span<const ProcedureArm> procedure_arms() { return kArms; }

const ProcedureArm* find_procedure_arm(std::string_view key) {
  const auto it = std::lower_bound(kArms.begin(), kArms.end(), key,
                                   [](const ProcedureArm& arm, std::string_view k) { return arm.key < k; });
  return it != kArms.end() && it->key == key ? &*it : nullptr;
}

}  // namespace hvnc
