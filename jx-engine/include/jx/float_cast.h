// Conversions from a floating value to an integer type that are defined for
// every input.
//
// A plain cast of NaN, of an infinity or of a value whose truncation lies
// outside the target type is undefined behaviour (x86-64 happens to give the
// "integer indefinite" 0x80...0, which then drives loops, sizes and
// shifts). Every such conversion in the program goes through one of these
// two, so that a hostile number has one documented outcome:
//
//   saturating_cast<T>(x)  the truncation of x toward zero, clamped to T:
//                          NaN gives 0; +inf and anything whose truncation is
//                          above max() give max(); -inf and anything below
//                          min() give min() (0 for an unsigned T, so -0.9
//                          gives 0 as a cast would).
//   checked_cast<T>(x)     the truncation of x toward zero when it fits T,
//                          nothing for NaN, the infinities and anything
//                          beyond T's range.
//
// In range both give exactly what static_cast gives. They are inline and cost
// two comparisons against compile-time bounds: fit for sweeps and loops.
//
// Example:
//   saturating_cast<int32_t>(2147483647.9)  2147483647 (the last in range)
//   saturating_cast<int32_t>(2147483648.0)  2147483647 (the first beyond)
//   checked_cast<int32_t>(2147483648.0)     nullopt
//   saturating_cast<uint32_t>(-1.0)         0
//   saturating_cast<int64_t>(NAN)           0
#pragma once

#include <concepts>  // std::integral, std::floating_point
#include <limits>
#include <optional>
#include <type_traits>

namespace jx {

namespace float_cast_detail {

template <class T>
concept Target = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool>;

// 2^digits of T in F: the first value whose truncation exceeds max(). (F(max)
// itself may round up to it or stay below it, so it is built from a power of
// two, which every floating type holds exactly.)
template <Target T, std::floating_point F>
constexpr F upper_bound() {
  return static_cast<F>(std::numeric_limits<T>::max() / 2 + 1) * F(2);
}

// True when x truncates to min() or above; false for NaN. min() is 0 or
// -2^digits, exact in F. When F holds min() - 1, every x above it truncates
// to min() or more; when it does not (-2^63 - 1 in a double), no F lies
// between the two and x >= min() is the same test.
template <Target T, std::floating_point F>
constexpr bool truncates_to_min_or_above(F x) {
  constexpr F lo = static_cast<F>(std::numeric_limits<T>::min());
  constexpr F below = lo - F(1);
  if constexpr (below == lo) {
    return x >= lo;
  } else {
    return x > below;
  }
}

}  // namespace float_cast_detail

// The truncation of x clamped to T's range; NaN gives 0.
template <float_cast_detail::Target T, std::floating_point F>
constexpr T saturating_cast(F x) noexcept {
  if (x >= float_cast_detail::upper_bound<T, F>()) return std::numeric_limits<T>::max();
  if (float_cast_detail::truncates_to_min_or_above<T>(x)) return static_cast<T>(x);
  return x != x ? T{0} : std::numeric_limits<T>::min();
}

// The truncation of x when it fits T; nothing for NaN, infinities and values
// out of range.
template <float_cast_detail::Target T, std::floating_point F>
constexpr std::optional<T> checked_cast(F x) noexcept {
  if (x < float_cast_detail::upper_bound<T, F>() &&
      float_cast_detail::truncates_to_min_or_above<T>(x)) {
    return static_cast<T>(x);
  }
  return std::nullopt;
}

}  // namespace jx
