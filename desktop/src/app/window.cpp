// The application window: GLFW with an OpenGL 3.3 core context, the GUI
// toolkit's GLFW and OpenGL back ends, our key queue with the shortcuts,
// figure textures, and the frame loop that sleeps until something happens.
#include "app/window.h"

#include <GLFW/glfw3.h>
#include <GL/glext.h>  // GL_R8, GL_TEXTURE_SWIZZLE_RGBA (OpenGL 3.3)
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image.h>
#include <sys/mman.h>
#if defined(JX_WITH_MIMALLOC)
#include <mimalloc.h>
#endif

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/fonts.h"
#include "app/frame_pacing.h"
#include "app/input_queue.h"
#include "app/outside_text.h"
#include "app/palette.h"
#include "app/shader_context.h"
#include "zorvik/catalogue.h"
#include "zorvik/search.h"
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

constexpr double kLongestStartUpSeconds = 10.0;

std::string g_glfw_error;            // the last GLFW error, UI thread only
std::atomic<bool> g_activity{true};  // an event or a repaint request since the last frame
GLuint g_font_texture = 0;           // the font atlas, UI thread only
std::vector<std::function<void()>> g_waiting_threads;  // UI thread only

void on_glfw_error(int, const char* description) {
  g_glfw_error = description != nullptr ? description : "";
}

// While a window that starts at home prepares its first frame, the threads
// asked for (the warm-up) wait for that frame, instead of competing with it
// for the processor; they start right after it.
jx::Result<jx::Unit, std::string> start_after_first_frame(std::function<void()> body) {
  g_waiting_threads.push_back(std::move(body));
  return jx::Unit{};
}

// Any thread: wake the loop for a frame.
void request_repaint() {
  g_activity.store(true);
  glfwPostEmptyEvent();
}

Shell* shell_of(GLFWwindow* w) { return static_cast<Shell*>(glfwGetWindowUserPointer(w)); }

// Keys, characters and mouse buttons wait in arrival order; each frame
// takes its share (app/input_queue.h). UI thread only.
InputQueue g_input;

// The mouse buttons as the queue has handed them over, and where the
// pointer was at the last of them. The toolkit's back end reads the buttons
// and the pointer from the window system when a frame begins; these replace
// its buttons always, and its pointer in the frame a button is handed over
// and while a button is held with events still waiting (the pointer may
// have moved on since; the click happened here). UI thread only.
constexpr int kMouseButtons = 5;  // the toolkit's
struct QueuedMouse {
  bool down[kMouseButtons] = {};
  ImVec2 pos;
  bool handed_over = false;  // in this frame's share
};
QueuedMouse g_mouse;
// The pointer as the window system last reported it, in arrival order (the
// position of a button event; asking the window system for it would give
// where the pointer is now). UI thread only.
bool g_pointer_known = false;
double g_pointer_x = 0.0, g_pointer_y = 0.0;

void to_toolkit_key(void* w, int key, int scancode, int action, int mods) {
  ImGui_ImplGlfw_KeyCallback(static_cast<GLFWwindow*>(w), key, scancode, action, mods);
}
void to_toolkit_char(void* w, uint32_t c) {
  ImGui_ImplGlfw_CharCallback(static_cast<GLFWwindow*>(w), c);
}
void to_toolkit_mouse(void*, int button, int action, float x, float y) {
  g_mouse.down[button] = action != GLFW_RELEASE;
  g_mouse.pos = ImVec2(x, y);
  g_mouse.handed_over = true;
}

// Before a frame. What is left waits for the next frames, which the loop
// draws without waiting for the window system (app/frame_pacing.h).
void feed_input(GLFWwindow* w) {
  const InputSinks sinks{w, &to_toolkit_key, &to_toolkit_char, &to_toolkit_mouse};
  (void)g_input.feed(*shell_of(w), sinks);
}

// After the back end has read the mouse for a frame, before the frame.
void apply_queued_mouse(ImGuiIO& io) {
  bool held = false;
  for (int i = 0; i < kMouseButtons; ++i) {
    io.MouseDown[i] = g_mouse.down[i];
    held = held || g_mouse.down[i];
  }
  if (g_mouse.handed_over || (held && !g_input.empty())) io.MousePos = g_mouse.pos;
  g_mouse.handed_over = false;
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
// frame already drew). A mouse button waits in the key queue, with the
// pointer's place.
void on_mouse_button(GLFWwindow* w, int button, int action, int) {
  g_activity.store(true);
  if (button < 0 || button >= kMouseButtons || action == GLFW_REPEAT) return;
  double x = g_pointer_x, y = g_pointer_y;
  if (!g_pointer_known) glfwGetCursorPos(w, &x, &y);  // no motion reported yet
  g_input.push(
      InputEvent::mouse_button(button, action, static_cast<float>(x), static_cast<float>(y)));
}
void on_scroll(GLFWwindow* w, double dx, double dy) {
  g_activity.store(true);
  ImGui_ImplGlfw_ScrollCallback(w, dx, dy);
}
void on_char(GLFWwindow*, unsigned int c) {
  g_activity.store(true);
  g_input.push(InputEvent::character(ui::typed_character(c)));
}
void on_cursor(GLFWwindow*, double x, double y) {
  g_activity.store(true);
  g_pointer_known = true;
  g_pointer_x = x;
  g_pointer_y = y;
}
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

// The toolkit's memory. Its only blocks of a megabyte or more are the font
// atlas's pixels, freed as soon as they are uploaded: those are mapped from
// the system and go back to it when freed (the program's allocator would
// keep their pages, resident for the rest of the run). Everything else comes
// from malloc. A header before each block says which.
constexpr size_t kMappedBlock = size_t{1} << 20;
struct alignas(16) BlockHeader {
  size_t size;
};

void* gui_alloc(size_t size, void*) {
  const size_t total = size + sizeof(BlockHeader);
  void* p = nullptr;
  if (size >= kMappedBlock) {
    p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
  } else {
    p = std::malloc(total);
    if (p == nullptr) return nullptr;
  }
  static_cast<BlockHeader*>(p)->size = size;
  return static_cast<BlockHeader*>(p) + 1;
}

void gui_free(void* block, void*) {
  if (block == nullptr) return;
  BlockHeader* h = static_cast<BlockHeader*>(block) - 1;
  if (h->size >= kMappedBlock) {
    munmap(h, h->size + sizeof(BlockHeader));
  } else {
    std::free(h);
  }
}

// The font atlas as a texture of one channel. The toolkit's atlas holds
// only coverage; its OpenGL back end would upload it as RGBA (four times the
// memory, after a conversion pass). The texture unit reads the one channel
// as white with that alpha, which is what the back end's shader blends. The
// atlas's own copy of the pixels is dropped once uploaded.
void upload_font_atlas(ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (g_font_texture == 0) glGenTextures(1, &g_font_texture);
  glBindTexture(GL_TEXTURE_2D, g_font_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint white_with_alpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_alpha);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(g_font_texture)));
  atlas.ClearTexData();
}

// The back end makes its shader program and buffers at its first frame, and
// with them an RGBA texture of the atlas. They are made here instead, in the
// hidden shader context when there is one (app/shader_context.h), over a
// stand-in atlas of one glyph of the toolkit's own font, whose texture is
// dropped at once: the fonts' own is uploaded in one channel
// (upload_font_atlas). The window's context is current afterwards.
void create_device_objects(GLFWwindow* window, ImGuiIO& io, ShaderContext* shaders) {
  static const ImWchar kSpace[] = {' ', ' ', 0};
  ImFontConfig one_glyph;
  one_glyph.GlyphRanges = kSpace;
  ImFontAtlas stand_in;
  stand_in.AddFontDefault(&one_glyph);
  ImFontAtlas* const fonts = std::exchange(io.Fonts, &stand_in);
  if (!enter_shader_context(shaders)) glfwMakeContextCurrent(window);
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  glfwMakeContextCurrent(window);
  io.Fonts = fonts;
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

// Start-up frees much of what it allocates, on several threads: the fonts'
// first bake, the parsed documents, the shader compiler's library. The
// allocator gives freed pages back to the system only some time later and
// only when the thread that freed them allocates again, so an idle window
// would keep them all resident. From the first frame until start-up is over
// it gives them back at once; then it returns to its usual delay, which
// keeps the engine's hot paths free of system calls.
#if defined(JX_WITH_MIMALLOC)
long g_usual_decommit_delay = -1;
#endif

void return_freed_pages_at_once() {
#if defined(JX_WITH_MIMALLOC)
  g_usual_decommit_delay = mi_option_get(mi_option_decommit_delay);
  mi_option_set(mi_option_decommit_delay, 0);
#endif
}

// Once the window has all its fonts and the warm-up has built the model and
// the search index, start-up is over: the shader context goes, the stored
// documents they were read from are not read again, and what start-up freed
// goes back to the system.
void release_start_up_memory(ShaderContext* shaders) {
  release_shader_context(shaders);
  release_document_pages();
#if defined(JX_WITH_MIMALLOC)
  mi_collect(true);
  if (g_usual_decommit_delay >= 0) mi_option_set(mi_option_decommit_delay, g_usual_decommit_delay);
#endif
}

void draw_frame(GLFWwindow* w, AppState& state, Shell& shell) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  apply_queued_mouse(ImGui::GetIO());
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
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::SetAllocatorFunctions(&gui_alloc, &gui_free);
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
  // The hidden context the shaders are compiled in is made on its own
  // thread while this one prepares the first frame.
  ShaderContext* shaders = start_shader_context(current_context());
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
  // When the first frame shows home, what it does not need waits for it.
  shell.defer_fonts = !options.ask && !options.open;
  shell.start_thread = shell.defer_fonts ? &start_after_first_frame : &start_detached_thread;
  glfwSetWindowUserPointer(window, &shell);

  std::unique_ptr<AppState> state = create_app(options, shell);
  create_device_objects(window, io, shaders);
  upload_font_atlas(*io.Fonts);
  FramePacing pacing;
  // Input the window system has reported but the frames have not all taken.
  const auto input_waiting = [&shell] { return !g_input.empty() || shell.hold_input; };
  bool first_frame = true;
  bool start_up_released = false;
  double first_frame_end = 0.0;
  while (glfwWindowShouldClose(window) == GLFW_FALSE) {
    const double wait = pacing.wait_seconds(glfwGetTime(), input_waiting(), shell.animating);
    if (wait <= 0.0) {
      glfwPollEvents();
    } else if (std::isinf(wait)) {
      glfwWaitEvents();
    } else {
      glfwWaitEventsTimeout(wait);
    }
    pacing.frame_begins(glfwGetTime(), g_activity.exchange(false), input_waiting());
    feed_input(window);
    draw_frame(window, *state, shell);
    pacing.frame_drawn();
    if (std::exchange(first_frame, false)) {
      // What the first frame could do without: the waiting threads, the
      // icon, and the fonts it did not draw with.
      shell.start_thread = &start_detached_thread;
      for (std::function<void()>& body : g_waiting_threads) (void)start_detached_thread(std::move(body));
      g_waiting_threads.clear();
      set_icon(window);
      return_freed_pages_at_once();
      if (finish_fonts(io)) upload_font_atlas(*io.Fonts);
      g_activity.store(true);
      first_frame_end = glfwGetTime();
    } else if (!start_up_released &&
               (warmup_finished() || glfwGetTime() > first_frame_end + kLongestStartUpSeconds)) {
      // (Without a warm-up thread, or with one that takes too long, the
      // model is built on first use and start-up is over anyway.)
      start_up_released = true;
      release_start_up_memory(std::exchange(shaders, nullptr));
    }
  }

  // Textures go before the context that owns them. Workers still running
  // are not waited for; a late repaint request only posts to GLFW, which
  // stays initialised until the process ends.
  release_shader_context(shaders);
  state.reset();
  ImGui_ImplOpenGL3_Shutdown();
  glDeleteTextures(1, &g_font_texture);
  g_font_texture = 0;
  ImGui_ImplGlfw_Shutdown();
  uninstall_fonts(ImGui::GetIO());
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  return std::nullopt;
}

}  // namespace zorvik
