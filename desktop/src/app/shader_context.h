// A short-lived hidden OpenGL context to compile the window's shaders in.
//
// Mesa builds its GLSL built-in function library (about 6.5 MB) at a
// context's first shader compile, even when the shader comes from its shader
// cache, and keeps it for as long as that context lives. Compiled in a
// context that shares its objects with the window's and is destroyed once
// the window has drawn, the program and the buffers stay and the library
// goes.
//
// The context lives on a helper thread of its own: the thread makes it and
// builds the library while the window prepares its first frame, and later
// destroys it and ends.
//
// Example (the window's start, its context current):
//   ShaderContext* shaders = start_shader_context(current_context());
//   ... prepare the first frame ...
//   if (!enter_shader_context(shaders)) glfwMakeContextCurrent(window);
//   compile ...;
//   glfwMakeContextCurrent(window);
//   ... first frame ...
//   release_shader_context(shaders);
#pragma once

namespace zorvik {

struct ShaderContext;

// The calling thread's current context, as start_shader_context takes it
// (the X display and the GLX context; null when none is current).
struct SharedContext {
  void* display = nullptr;
  void* context = nullptr;
};
SharedContext current_context();

// Starts the helper thread, which makes an OpenGL 3.3 core context of the
// same configuration as `shared` that shares its objects, and readies its
// shader compiler. Returns at once; null when no thread could start (the
// caller then compiles in its own context). While the thread starts the
// context, no other thread may install an X error handler (it installs its
// own for a moment, so that a refusal does not end the process).
ShaderContext* start_shader_context(SharedContext shared);

// Waits for the helper's context and makes it current on the calling
// thread, without a drawable. False (also for null) when there is none or it
// could not be made current: then no context may be current, and the caller
// makes its own current again.
bool enter_shader_context(ShaderContext* shaders);

// Hands the context back to the helper thread, which destroys it, and waits
// for the thread to end (a few milliseconds). The context must no longer be
// current on any thread. Null does nothing; `shaders` is not to be used
// again.
void release_shader_context(ShaderContext* shaders);

}  // namespace zorvik
