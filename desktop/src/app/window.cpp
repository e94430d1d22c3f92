// The application window: GLFW with an OpenGL 3.3 core context, the GUI
// toolkit's GLFW and OpenGL back ends, our key queue with the shortcuts,
// figure textures, and the frame loop that sleeps until something happens.
#include "app/window.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/fonts.h"
#include "app/input_queue.h"
#include "app/palette.h"
#include "zorvik/catalogue.h"
#include "zorvik/threads.h"

extern "C" {
extern const unsigned char zorvik_window_icon_start[];
extern const uint64_t zorvik_window_icon_size;
}

namespace zorvik {

namespace {

constexpr int kWindowWidth = 1320;
constexpr int kWindowHeight = 860;
constexpr int kMinWidth = 760;
constexpr int kMinHeight = 520;
constexpr int kIconSide = 256;

// How long the loop keeps drawing after the last event: hover effects and
// one-frame layouts settle within it.
constexpr double kSettleSeconds = 0.3;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::string g_glfw_error;            // the last GLFW error, UI thread only
std::atomic<bool> g_activity{true};  // an event or a repaint request since the last frame

void on_glfw_error(int, const char* description) {
  g_glfw_error = description != nullptr ? description : "";
}

// Any thread: wake the loop for a frame.
void request_repaint() {
  g_activity.store(true);
  glfwPostEmptyEvent();
}

Shell* shell_of(GLFWwindow* w) { return static_cast<Shell*>(glfwGetWindowUserPointer(w)); }

// Keys and characters wait in arrival order; each frame takes its share
// (app/input_queue.h). UI thread only.
InputQueue g_input;

void to_toolkit_key(void* w, int key, int scancode, int action, int mods) {
  ImGui_ImplGlfw_KeyCallback(static_cast<GLFWwindow*>(w), key, scancode, action, mods);
}
void to_toolkit_char(void* w, uint32_t c) {
  ImGui_ImplGlfw_CharCallback(static_cast<GLFWwindow*>(w), c);
}

// Before a frame.
void feed_input(GLFWwindow* w) {
  if (g_input.feed(*shell_of(w), w, &to_toolkit_key, &to_toolkit_char))
    g_activity.store(true);  // another frame takes the rest
}

// Ctrl+K, Ctrl+Enter and Tab are the window's own: the widgets never see
// them, so a focused field keeps its text and its focus (the toolkit would
// take Tab for its own narrower tabbing).
void on_key(GLFWwindow*, int key, int scancode, int action, int mods) {
  g_activity.store(true);
  const bool ctrl = (mods & GLFW_MOD_CONTROL) != 0;
  const bool enter = key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER;
  if (key == GLFW_KEY_TAB) {
    if (action != GLFW_RELEASE && !ctrl) {
      g_input.push(InputEvent::shortcut_event((mods & GLFW_MOD_SHIFT) != 0 ? Shortcut::back_tab
                                                                           : Shortcut::tab));
    }
    return;
  }
  if (ctrl && (key == GLFW_KEY_K || enter)) {
    if (action == GLFW_PRESS) {
      g_input.push(InputEvent::shortcut_event(key == GLFW_KEY_K ? Shortcut::ctrl_k
                                                                : Shortcut::ctrl_enter));
    }
    return;
  }
  g_input.push(InputEvent::key_event(key, scancode, action, mods));
}

// The back end's input callbacks, with a note that something happened: the
// loop then draws a few frames (a click may change what the rest of its own
// frame already drew).
void on_mouse_button(GLFWwindow* w, int button, int action, int mods) {
  g_activity.store(true);
  ImGui_ImplGlfw_MouseButtonCallback(w, button, action, mods);
}
void on_scroll(GLFWwindow* w, double dx, double dy) {
  g_activity.store(true);
  ImGui_ImplGlfw_ScrollCallback(w, dx, dy);
}
void on_char(GLFWwindow*, unsigned int c) {
  g_activity.store(true);
  g_input.push(InputEvent::character(c));
}
void on_cursor(GLFWwindow*, double, double) { g_activity.store(true); }
void on_refresh(GLFWwindow*) { g_activity.store(true); }

void release_texture(uint64_t id) {
  const GLuint t = static_cast<GLuint>(id);
  glDeleteTextures(1, &t);
}

std::unique_ptr<FigureTexture> upload_texture(std::string_view, const RasterImage& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    return nullptr;
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  if (t == 0) return nullptr;
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Straight (not premultiplied) RGBA: the renderer blends with straight
  // alpha.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width),
               static_cast<GLsizei>(image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  return std::make_unique<FigureTexture>(t, image.width, image.height, &release_texture);
}

// The embedded icon; without a decodable 256 x 256 picture the window has
// none.
void set_icon(GLFWwindow* w) {
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(zorvik_window_icon_start, static_cast<int>(zorvik_window_icon_size),
                            &width, &height, &channels, 4);
  if (pixels == nullptr) return;
  if (width == kIconSide && height == kIconSide) {
    GLFWimage icon{width, height, pixels};
    glfwSetWindowIcon(w, 1, &icon);
  }
  stbi_image_free(pixels);
}

void draw_frame(GLFWwindow* w, AppState& state, Shell& shell) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  update(state, shell);
  ImGui::Render();
  int fb_w = 0, fb_h = 0;
  glfwGetFramebufferSize(w, &fb_w, &fb_h);
  glViewport(0, 0, fb_w, fb_h);
  const uint32_t page = palette_for(state.dark).page;
  glClearColor(((page >> 16) & 0xff) / 255.0f, ((page >> 8) & 0xff) / 255.0f,
               (page & 0xff) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glfwSwapBuffers(w);
}

}  // namespace

std::optional<std::string> run_window(const LaunchOptions& options) {
  glfwSetErrorCallback(&on_glfw_error);
  if (glfwInit() != GLFW_TRUE)
    return g_glfw_error.empty() ? "the window system did not start" : g_glfw_error;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  const std::string title = window_title();
  GLFWwindow* window =
      glfwCreateWindow(kWindowWidth, kWindowHeight, title.c_str(), nullptr, nullptr);
  if (window == nullptr) {
    std::string reason = g_glfw_error.empty()
                             ? "no window with an OpenGL 3.3 context could be created"
                             : g_glfw_error;
    glfwTerminate();
    return reason;
  }
  glfwSetWindowSizeLimits(window, kMinWidth, kMinHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
  set_icon(window);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is kept between runs
  io.LogFilename = nullptr;
  if (!ImGui_ImplGlfw_InitForOpenGL(window, true) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return std::string("the OpenGL 3.3 renderer could not start");
  }
  // Ours replace the back end's callbacks and hand the events on.
  glfwSetKeyCallback(window, &on_key);
  glfwSetMouseButtonCallback(window, &on_mouse_button);
  glfwSetScrollCallback(window, &on_scroll);
  glfwSetCharCallback(window, &on_char);
  glfwSetCursorPosCallback(window, &on_cursor);
  glfwSetWindowRefreshCallback(window, &on_refresh);

  Shell shell;
  shell.request_repaint = &request_repaint;
  shell.upload_texture = &upload_texture;
  shell.start_thread = &start_detached_thread;
  glfwSetWindowUserPointer(window, &shell);

  std::unique_ptr<AppState> state = create_app(options, shell);
  double settle_until = 0.0;
  while (glfwWindowShouldClose(window) == GLFW_FALSE) {
    const double now = glfwGetTime();
    if (shell.animating) {
      glfwWaitEventsTimeout(kFrameSeconds * 2);
    } else if (now < settle_until) {
      glfwWaitEventsTimeout(kFrameSeconds);
    } else {
      glfwWaitEvents();
    }
    if (g_activity.exchange(false)) settle_until = glfwGetTime() + kSettleSeconds;
    feed_input(window);
    draw_frame(window, *state, shell);
  }

  // Textures go before the context that owns them. Workers still running
  // are not waited for; a late repaint request only posts to GLFW, which
  // stays initialised until the process ends.
  state.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  uninstall_fonts(ImGui::GetIO());
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  return std::nullopt;
}

}  // namespace zorvik
