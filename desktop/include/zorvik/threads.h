// Worker threads of the desktop and the report of their internal defects.
//
// Every background thread (compute workers, figure re-render workers, the
// warm-up worker, the self-test's pool) is started here, with a 64 MiB stack:
// procedures recurse through the script runtime, and std::thread cannot set a
// stack size. An exception that leaves a thread's body is an internal defect;
// it is caught at the thread's entry and handed to the panic hook, never to
// std::terminate.
//
// Example:
//   auto t = zorvik::start_worker_thread([] { work(); });
//   if (!t) report(t.error());   // the system's reason, e.g. "Resource temporarily unavailable"
//   t->join();
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <pthread.h>  // pthread_t

#include "jx/result.h"

namespace zorvik {

inline constexpr size_t kWorkerStackBytes = size_t{64} << 20;

// [SECTION] The panic hook

// What is done with the message of an internal defect caught by a guard.
using PanicHook = void (*)(std::string_view message);

// Prints "zorvik-halvenic-science: internal defect: {message}" on standard
// error. Installed at start.
void default_panic_hook(std::string_view message);
// Does nothing: the self-test installs it so that defects it counts stay
// quiet (unless ZORVIK_SELFTEST_VERBOSE is set).
void silent_panic_hook(std::string_view message);
// Installs a hook for every thread; gives the previous one.
PanicHook set_panic_hook(PanicHook hook);
// Hands a defect's message to the installed hook.
void report_panic(std::string_view message);
// The message of the exception being handled (call inside a catch block).
std::string current_exception_message();

// [SECTION] Threads

// A started thread that is joined, at the latest by the destructor.
class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(WorkerThread&& other) noexcept;
  WorkerThread& operator=(WorkerThread&& other) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();

  bool joinable() const noexcept { return joinable_; }
  void join();

 private:
  friend jx::Result<WorkerThread, std::string> start_worker_thread(std::function<void()> body);
  pthread_t thread_{};
  bool joinable_ = false;
};

// Starts `body` on a new, unnamed thread with a kWorkerStackBytes stack
// (reserved address space, not committed memory). Gives the system's reason
// when the thread cannot be created; the body then never runs.
jx::Result<WorkerThread, std::string> start_worker_thread(std::function<void()> body);

// The same, detached at once: nobody joins it.
jx::Result<jx::Unit, std::string> start_detached_thread(std::function<void()> body);

}  // namespace zorvik
