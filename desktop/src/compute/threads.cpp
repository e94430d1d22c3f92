// Worker threads with a chosen stack size, and the panic hook.
#include "zorvik/threads.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace zorvik {

namespace {

// Atomic because set_panic_hook may swap the hook while worker threads call report_panic; it
// starts as default_panic_hook.
std::atomic<PanicHook> g_panic_hook{&default_panic_hook};

struct ThreadStart {
  std::function<void()> body;
};

// Takes over the ThreadStart that create_thread allocated, so it is freed whether the body returns
// or throws. Exceptions are caught here and go to the panic hook instead of leaving the thread.
void* thread_entry(void* arg) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  try {
    start->body();
  } catch (...) {
    report_panic(current_exception_message());
  }
  return nullptr;
}

// Creates the thread; `detach` makes it detached from birth.
jx::Result<pthread_t, std::string> create_thread(std::function<void()> body, bool detach) {
  pthread_attr_t attr;
  // Each pthread failure code is turned into its system message and returned as the error.
  if (int rc = pthread_attr_init(&attr); rc != 0) return std::generic_category().message(rc);
  int rc = pthread_attr_setstacksize(&attr, kWorkerStackBytes);
  // Detaching is tried only if the stack size was accepted, so rc holds the first failure.
  if (rc == 0 && detach) rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread{};
  if (rc == 0) {
    auto* start = new ThreadStart{std::move(body)};
    // The ThreadStart belongs to thread_entry only once pthread_create succeeds; on failure no
    // thread will free it, so it is deleted here.
    rc = pthread_create(&thread, &attr, &thread_entry, start);
    if (rc != 0) delete start;
  }
  // The attributes are destroyed on every path after a successful init, including failures.
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::generic_category().message(rc);
  return thread;
}

}  // namespace

void default_panic_hook(std::string_view message) {
  std::fprintf(stderr, "zorvik-halvenic-science: internal defect: %.*s\n",
               static_cast<int>(message.size()), message.data());
}

void silent_panic_hook(std::string_view) {}

PanicHook set_panic_hook(PanicHook hook) { return g_panic_hook.exchange(hook); }

void report_panic(std::string_view message) { g_panic_hook.load()(message); }

// Must be called from inside a catch handler, because the bare rethrow needs an exception in
// flight; it tells std::exception apart from any other thrown type.
std::string current_exception_message() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
}

// The moved-from object stops being joinable, so its destructor does not join the thread that now
// belongs here.
WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : thread_(other.thread_), joinable_(std::exchange(other.joinable_, false)) {}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (this != &other) {
    // Joins, and so blocks on, the thread this object held before it takes the other one over.
    join();
    thread_ = other.thread_;
    joinable_ = std::exchange(other.joinable_, false);
  }
  return *this;
}

WorkerThread::~WorkerThread() { join(); }

// After one join the object is no longer joinable, so later join() calls and the destructor do
// nothing.
void WorkerThread::join() {
  if (!joinable_) return;
  pthread_join(thread_, nullptr);
  joinable_ = false;
}

// The thread is joinable, and the returned WorkerThread joins it when destroyed.
jx::Result<WorkerThread, std::string> start_worker_thread(std::function<void()> body) {
  auto thread = create_thread(std::move(body), false);
  if (!thread) return thread.take_error();
  WorkerThread t;
  t.thread_ = *thread;
  t.joinable_ = true;
  return t;
}

// A detached thread cannot be joined; success carries only jx::Unit.
jx::Result<jx::Unit, std::string> start_detached_thread(std::function<void()> body) {
  auto thread = create_thread(std::move(body), true);
  if (!thread) return thread.take_error();
  return jx::Unit{};
}

}  // namespace zorvik
