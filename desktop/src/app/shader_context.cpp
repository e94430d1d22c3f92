// The hidden shader-compiling context (GLX) and its helper thread. Kept
// apart from the window's code: the X11 headers define macros (None, Bool,
// Status, ...) that other headers must not see.
#include "app/shader_context.h"

#define GL_GLEXT_PROTOTYPES 1  // glCreateShader and the rest, OpenGL 2.0
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>  // GLX 1.4 and, through glxext.h, GLX_ARB_create_context

#include <condition_variable>
#include <mutex>

#include "zorvik/threads.h"

namespace zorvik {

struct ShaderContext {
  Display* display = nullptr;
  GLXContext shared = nullptr;
  std::mutex mutex;
  std::condition_variable changed;
  bool made = false;      // the helper has tried to make the context
  bool released = false;  // the window no longer needs it
  GLXContext context = nullptr;  // null when none could be made
  WorkerThread helper;
};

namespace {

// A refused request is a failure to report, not a reason to end the
// process (Xlib's default handler exits).
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// While it lives, X errors are ignored: the requests before it are settled
// under the handler they were made under, and those made in its scope are
// settled before the previous handler comes back.
class IgnoredXErrors {
 public:
  explicit IgnoredXErrors(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(&ignore_x_error);
  }
  ~IgnoredXErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  IgnoredXErrors(const IgnoredXErrors&) = delete;
  IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_;
};

// A context of the configuration of `shared` that shares its objects, current
// on the calling thread, or null.
GLXContext make_context(Display* display, GLXContext shared) {
  using CreateContextAttribs = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
  const auto create = reinterpret_cast<CreateContextAttribs>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
  if (create == nullptr) return nullptr;
  int config_id = 0, screen = 0;
  if (glXQueryContext(display, shared, GLX_FBCONFIG_ID, &config_id) != Success ||
      glXQueryContext(display, shared, GLX_SCREEN, &screen) != Success) {
    return nullptr;
  }
  const int wanted[] = {GLX_FBCONFIG_ID, config_id, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, screen, wanted, &count);
  if (configs == nullptr) return nullptr;
  // OpenGL 3.3 core, as the window's: a context of 3.0 or later may be
  // current without a drawable, so no window or pbuffer is made for it.
  const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                            3,
                            GLX_CONTEXT_MINOR_VERSION_ARB,
                            3,
                            GLX_CONTEXT_PROFILE_MASK_ARB,
                            GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                            GLX_CONTEXT_FLAGS_ARB,
                            GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                            None};
  GLXContext context = nullptr;
  bool current = false;
  {
    const IgnoredXErrors ignored(display);
    context = count > 0 ? create(display, configs[0], shared, True, attributes) : nullptr;
    current = context != nullptr && glXMakeContextCurrent(display, None, None, context);
  }
  XFree(configs);
  if (context != nullptr && !current) {
    glXDestroyContext(display, context);
    return nullptr;
  }
  return context;
}

// The helper thread: makes the context, builds the built-in library with a
// first compile, hands the context over, and destroys it when it comes back.
void run_helper(ShaderContext* s) {
  GLXContext context = make_context(s->display, s->shared);
  if (context != nullptr) {
    static const char* const kSource = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &kSource, nullptr);
    glCompileShader(shader);
    glDeleteShader(shader);
    glXMakeContextCurrent(s->display, None, None, nullptr);
  }
  std::unique_lock<std::mutex> lock(s->mutex);
  s->context = context;
  s->made = true;
  s->changed.notify_all();
  s->changed.wait(lock, [s] { return s->released; });
  lock.unlock();
  if (context != nullptr) glXDestroyContext(s->display, context);
}

}  // namespace

SharedContext current_context() { return {glXGetCurrentDisplay(), glXGetCurrentContext()}; }

ShaderContext* start_shader_context(SharedContext shared) {
  if (shared.display == nullptr || shared.context == nullptr) return nullptr;
  auto* s = new ShaderContext;
  s->display = static_cast<Display*>(shared.display);
  s->shared = static_cast<GLXContext>(shared.context);
  auto helper = start_worker_thread([s] { run_helper(s); });
  if (!helper) {
    delete s;
    return nullptr;
  }
  s->helper = std::move(*helper);
  return s;
}

bool enter_shader_context(ShaderContext* s) {
  if (s == nullptr) return false;
  GLXContext context = nullptr;
  {
    std::unique_lock<std::mutex> lock(s->mutex);
    s->changed.wait(lock, [s] { return s->made; });
    context = s->context;
  }
  if (context == nullptr) return false;
  const IgnoredXErrors ignored(s->display);
  return glXMakeContextCurrent(s->display, None, None, context);
}

void release_shader_context(ShaderContext* s) {
  if (s == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(s->mutex);
    s->released = true;
    s->changed.notify_all();
  }
  // Until the thread has ended, the allocator has not taken its memory back.
  s->helper.join();
  delete s;
}

}  // namespace zorvik
