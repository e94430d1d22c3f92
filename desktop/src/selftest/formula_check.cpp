// The self-test's formula check over this model's index entry: every "math"
// tree measured at the header's size and every "cond_math" tree at the
// conditions' size, with the window's fonts in a GUI context that has no
// window; how many capabilities carry a formula (equation pieces or a tree)
// and how many conditions there are.
#include <imgui.h>

#include <fmt/format.h>

#include "app/fonts.h"
#include "math/show_formula.h"
#include "selftest/selftest_run.h"

namespace zorvik {

namespace {

// A GUI context of its own with the program's fonts, current while it lives,
// inside one frame run with no input.
class HeadlessFrame {
 public:
  HeadlessFrame() : previous_(ImGui::GetCurrentContext()), ctx_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1320.0f, 860.0f);
    install_fonts(io);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
  }
  ~HeadlessFrame() {
    ImGui::EndFrame();
    uninstall_fonts(ImGui::GetIO());
    ImGui::DestroyContext(ctx_);
    ImGui::SetCurrentContext(previous_);
  }
  HeadlessFrame(const HeadlessFrame&) = delete;
  HeadlessFrame& operator=(const HeadlessFrame&) = delete;

 private:
  ImGuiContext* previous_;
  ImGuiContext* ctx_;
};

}  // namespace

FormulaCounts count_formulas(const std::vector<IndexModel>& catalogue,
                             const math::MathFonts& fonts) {
  FormulaCounts counts;
  for (const IndexModel& m : catalogue) {
    if (m.id != kModelId) continue;
    const ModelIndexEntry* entry = model_index_entry(m.id);
    if (!entry) continue;
    for (const auto& [key, cap] : entry->caps) {
      if (!cap.eq.empty() || cap.math) ++counts.formulas;
      if (cap.math) {
        auto r = math::measure_formula(fonts, *cap.math, math::kFormulaSize);
        if (const auto* error = std::get_if<std::string>(&r)) {
          counts.failures.push_back(fmt::format("{}/{}: {}", m.id, key, *error));
        } else {
          ++counts.typeset;
        }
      }
      counts.conditions += cap.conditions.size();
      for (const std::optional<jx::json::Value>& c : cap.cond_math) {
        if (!c) continue;
        auto r = math::measure_formula(fonts, *c, math::kConditionSize);
        if (const auto* error = std::get_if<std::string>(&r)) {
          counts.failures.push_back(fmt::format("{}/{} (condition): {}", m.id, key, *error));
        } else {
          ++counts.conditions_typeset;
        }
      }
    }
  }
  return counts;
}

FormulaCounts run_formula_check(const std::vector<IndexModel>& catalogue) {
  HeadlessFrame frame;
  return count_formulas(catalogue, math::ImGuiMathFonts());
}

}  // namespace zorvik
