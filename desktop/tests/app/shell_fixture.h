// A GUI context without a window and a shell whose threads, repaints and
// textures the tests control, for the application's state machine and its
// frames.
#pragma once

#include <imgui.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/fonts.h"
#include "zorvik/app_state.h"
#include "zorvik/threads.h"

namespace zorvik::testing {

// Thread bodies kept instead of started; the test runs them when and in the
// order it wants.
inline std::vector<std::function<void()>>& held_bodies() {
  static std::vector<std::function<void()>> bodies;
  return bodies;
}
inline jx::Result<jx::Unit, std::string> hold_thread(std::function<void()> body) {
  held_bodies().push_back(std::move(body));
  return jx::Unit{};
}
inline jx::Result<jx::Unit, std::string> refuse_thread(std::function<void()>) {
  return std::string("Resource temporarily unavailable");
}

inline int& uploads() {
  static int n = 0;
  return n;
}
inline int& releases() {
  static int n = 0;
  return n;
}

// A shell that counts texture uploads and releases and holds its threads.
inline Shell test_shell() {
  Shell shell = headless_shell();
  shell.start_thread = &hold_thread;
  shell.upload_texture = [](std::string_view,
                            const RasterImage& image) -> std::unique_ptr<FigureTexture> {
    return std::make_unique<FigureTexture>(static_cast<uint64_t>(++uploads()), image.width,
                                           image.height, [](uint64_t) { ++releases(); });
  };
  return shell;
}

// A GUI context without a window, with the program's fonts, in which
// frames of the application can run.
class GuiContext {
 public:
  explicit GuiContext(float width = 1320.0f, float height = 860.0f) {
    held_bodies().clear();
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60.0f;
    // The window's key map (GLFW's key codes), so that keys can be pressed;
    // the toolkit's keyboard navigation needs Space at least.
    io.KeyMap[ImGuiKey_Enter] = kEnter;
    io.KeyMap[ImGuiKey_Escape] = kEscape;
    io.KeyMap[ImGuiKey_DownArrow] = kDown;
    io.KeyMap[ImGuiKey_UpArrow] = kUp;
    io.KeyMap[ImGuiKey_Space] = kSpace;
    io.KeyMap[ImGuiKey_Tab] = kTab;
    io.KeyMap[ImGuiKey_LeftArrow] = kLeft;
    io.KeyMap[ImGuiKey_RightArrow] = kRight;
    io.KeyMap[ImGuiKey_Backspace] = kBackspace;
    io.KeyMap[ImGuiKey_A] = kA;
    io.KeyMap[ImGuiKey_V] = kV;
    install_fonts(io);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~GuiContext() {
    uninstall_fonts(ImGui::GetIO());
    ImGui::DestroyContext(ctx_);
  }
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  // One frame of the application; `keys` are pressed during it, and then
  // released in a frame of their own (so the next press is a new one).
  void frame(AppState& state, Shell& shell, std::initializer_list<int> keys = {}) {
    ImGuiIO& io = ImGui::GetIO();
    for (int k : keys) io.KeysDown[k] = true;
    ImGui::NewFrame();
    update(state, shell);
    ImGui::Render();
    if (keys.size() == 0) return;
    for (int k : keys) io.KeysDown[k] = false;
    frame(state, shell);
  }

  // Frames until `done` holds; false when it never did. The 120 s are only
  // for a worker that never answers: a busy machine may take many seconds.
  bool frames_until(AppState& state, Shell& shell, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
      frame(state, shell);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static constexpr int kEnter = 257, kEscape = 256, kDown = 264, kUp = 265, kSpace = 32,
                       kTab = 258, kLeft = 263, kRight = 262, kBackspace = 259, kA = 65, kV = 86,
                       kLeftControl = 341, kLeftShift = 340;

 private:
  ImGuiContext* ctx_;
};

// Runs every held thread body, in the given order of their indexes.
inline void run_held(std::initializer_list<size_t> order) {
  auto bodies = held_bodies();
  for (size_t i : order) bodies.at(i)();
}

}  // namespace zorvik::testing
