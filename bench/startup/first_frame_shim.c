/* Preloaded into a GLFW program (LD_PRELOAD) by startup_compare.py: after the
 * program's first glfwSwapBuffers, writes the CLOCK_MONOTONIC time in
 * nanoseconds to the file $FIRST_FRAME_OUT, and with FIRST_FRAME_EXIT=1 ends
 * the process there. Every later swap goes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;
typedef void (*swap_fn)(GLFWwindow*);

void glfwSwapBuffers(GLFWwindow* window) {
  static swap_fn real = NULL;
  static int seen = 0;
  if (real == NULL) real = (swap_fn)dlsym(RTLD_NEXT, "glfwSwapBuffers");
  real(window);
  if (seen) return;
  seen = 1;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* out = getenv("FIRST_FRAME_OUT");
  if (out != NULL) {
    FILE* f = fopen(out, "w");
    if (f != NULL) {
      fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
      fclose(f);
    }
  }
  const char* end = getenv("FIRST_FRAME_EXIT");
  if (end != NULL && end[0] == '1') _exit(0);
}
