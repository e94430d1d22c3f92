// Result<T, E>: a value or an error, the way every fallible operation of the
// engine reports failure. Exceptions are kept for internal defects only.
//
// The error is boxed on the heap so that the success path stays as small as
// the value itself plus one pointer; failures are rare and may allocate.
//
// Example:
//   Result<double> half(const ScriptValue& v) {
//     double x = JX_TRY(to_float(v));      // passes the error up unchanged
//     return x / 2;
//   }
#pragma once

#include <memory>   // unique_ptr
#include <string>
#include <type_traits>
#include <utility>  // move

namespace jx {

struct ScriptError;

// A boxed error that converts into any Result<U, E> without copying.
template <class E>
struct ErrorBox {
  std::unique_ptr<E> box;
};

template <class T, class E = ScriptError>
class [[nodiscard]] Result {
  static_assert(std::is_default_constructible_v<T>, "Result<T> needs a default-constructible T");

 public:
  Result() = default;
  Result(T v) : val_(std::move(v)) {}  // NOLINT(google-explicit-constructor)
  Result(E e) : err_(std::make_unique<E>(std::move(e))) {}  // NOLINT
  Result(ErrorBox<E> b) : err_(std::move(b.box)) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, T> &&
                                              !std::is_same_v<std::decay_t<U>, E> &&
                                              !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& v) : val_(std::forward<U>(v)) {}  // NOLINT

  bool ok() const noexcept { return !err_; }
  explicit operator bool() const noexcept { return ok(); }

  T& value() & { return val_; }
  const T& value() const& { return val_; }
  T&& value() && { return std::move(val_); }
  T* operator->() { return &val_; }
  const T* operator->() const { return &val_; }
  T& operator*() & { return val_; }
  const T& operator*() const& { return val_; }

  const E& error() const { return *err_; }
  E& error() { return *err_; }
  // Moves the error out, boxed, for passing it up unchanged.
  ErrorBox<E> take_error() { return ErrorBox<E>{std::move(err_)}; }

 private:
  T val_{};
  std::unique_ptr<E> err_;
};

// Success with no value.
struct Unit {};

}  // namespace jx

// Evaluates a Result expression; on failure returns its error from the
// enclosing function, otherwise yields the value. (GNU statement expression.)
// Never use it inside a braced initializer ({a, JX_TRY(f())}, an array, an
// aggregate, an initializer_list): when it returns there, GCC skips the
// destructors of the elements already built and their payloads leak. Build
// the value on its own line first. Function arguments are safe.
#define JX_TRY(expr)                                   \
  ({                                                   \
    auto jx_try_r_ = (expr);                           \
    if (!jx_try_r_.ok()) return jx_try_r_.take_error(); \
    std::move(jx_try_r_).value();                      \
  })

// Like JX_TRY for a Result whose value is not needed.
#define JX_CHECK(expr)                                 \
  do {                                                 \
    auto jx_check_r_ = (expr);                         \
    if (!jx_check_r_.ok()) return jx_check_r_.take_error(); \
  } while (0)
