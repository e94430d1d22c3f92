// Floating to integer conversions: NaN, the infinities and each type's last
// in-range and first out-of-range values side by side. (A sanitizer build
// checks float-to-integer casts, so a row that reached a plain cast out of
// range would stop the run there.)
#include "jx/float_cast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

namespace jx {
namespace {

template <class T, class F = double>
struct Row {
  F x;
  T saturated;
  std::optional<T> checked;  // nullopt: refused
};

template <class T, class F>
void check(std::initializer_list<Row<T, F>> rows) {
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << r.x);
    EXPECT_EQ(saturating_cast<T>(r.x), r.saturated);
    EXPECT_EQ(checked_cast<T>(r.x), r.checked);
  }
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr auto no = std::nullopt;

// The neighbouring doubles of x.
double below(double x) { return std::nextafter(x, -kInf); }
double above(double x) { return std::nextafter(x, kInf); }

TEST(float_cast_test, int32) {
  constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
  check<int32_t, double>({
      {kNan, 0, no},
      {-kNan, 0, no},
      {kInf, hi, no},
      {-kInf, lo, no},
      {1e300, hi, no},
      {-1e300, lo, no},
      {2147483647.0, hi, hi},
      {below(2147483648.0), hi, hi},  // last in range: truncates to max
      {2147483648.0, hi, no},         // first beyond
      {-2147483648.0, lo, lo},
      {above(-2147483649.0), lo, lo},  // last in range: truncates to min
      {-2147483649.0, lo, no},         // first beyond
      {2.9, 2, 2},                     // toward zero, as a cast
      {-2.9, -2, -2},
      {-0.0, 0, 0},
      {4.9e-324, 0, 0},
  });
}

TEST(float_cast_test, int64) {
  constexpr int64_t lo = INT64_MIN, hi = INT64_MAX;
  check<int64_t, double>({
      {kNan, 0, no},
      {kInf, hi, no},
      {-kInf, lo, no},
      {below(0x1p63), 9223372036854774784, 9223372036854774784},  // 2^63 - 1024: last in range
      {9223372036854775808.0, hi, no},                            // 2^63: first beyond
      {-9223372036854775808.0, lo, lo},                           // -2^63 is min itself
      {below(-0x1p63), lo, no},  // -2^63 - 2048: the next double down
  });
}

TEST(float_cast_test, unsigned_targets) {
  check<uint32_t, double>({
      {kNan, 0, no},
      {kInf, UINT32_MAX, no},
      {-kInf, 0, no},
      {below(4294967296.0), UINT32_MAX, UINT32_MAX},  // last in range
      {4294967296.0, UINT32_MAX, no},                 // first beyond
      {above(-1.0), 0, 0},                            // truncates to 0: in range
      {-1.0, 0, no},                                  // first beyond below
  });
  check<uint64_t, double>({
      {kNan, 0, no},
      {below(0x1p64), 18446744073709549568u, 18446744073709549568u},  // 2^64 - 2048
      {18446744073709551616.0, UINT64_MAX, no},                       // 2^64
      {-1.0, 0, no},
  });
  check<uint8_t, double>({
      {255.99, 255, 255},
      {256.0, 255, no},
      {-1e-300, 0, 0},
  });
}

// Floats as the window's geometry gives them.
TEST(float_cast_test, float_sources) {
  check<int32_t, float>({
      {std::numeric_limits<float>::quiet_NaN(), 0, no},
      {std::nextafter(0x1p31f, 0.0f), 2147483520, 2147483520},  // the last float below 2^31
      {2147483648.0f, INT32_MAX, no},
      {-2147483648.0f, INT32_MIN, INT32_MIN},
      {std::nextafter(-0x1p31f, -HUGE_VALF), INT32_MIN, no},  // the next float down
      {-std::numeric_limits<float>::infinity(), INT32_MIN, no},
  });
}

// Usable where a constant is needed.
static_assert(saturating_cast<int16_t>(1e9) == INT16_MAX);
static_assert(!checked_cast<int16_t>(-32769.0));
static_assert(*checked_cast<int16_t>(-32768.5) == INT16_MIN);

}  // namespace
}  // namespace jx
