// The exactly rounded sum of doubles added one at a time (Shewchuk's
// partials, the algorithm of math.fsum). The sum may be read at any point
// and adding goes on afterwards, so a running total over a growing set
// costs one addition per item instead of a new sum per reading: the value
// read is math.fsum of every item added so far, whatever their order, as
// long as no partial sum overflows on the way.
//
// Example:
//   jx::ExactSum s;
//   for (double x : {1e100, 1.0, -1e100}) s.add(x);
//   s.value();  // 1.0, as math.fsum([1e100, 1.0, -1e100])
#pragma once

#include <vector>

#include "jx/value.h"

namespace jx {

class ExactSum {
 public:
  // Adds one item; infinities and NaNs are summed apart (inf + 1.0 is inf,
  // inf - inf is nan), and a finite sum that overflows is remembered.
  void add(double x);

  // The correctly rounded sum (half to even) of the items added so far: a
  // float, 0.0 for no items; an infinity or NaN among them decides the
  // result; a finite sum that overflowed, or rounds to an infinity, is an
  // Overflow error.
  ScriptResult value() const;

  // Forgets every item, keeping the room of the partial sums: one ExactSum
  // serves many short sums without allocating again.
  void clear() noexcept {
    partials_.clear();
    special_ = 0.0;
    overflowed_ = false;
  }

  // True when no item was infinite or NaN and no partial sum overflowed:
  // value() is then the exact sum rounded, independent of the order.
  bool exact() const noexcept { return special_ == 0.0 && !overflowed_; }

 private:
  std::vector<double> partials_;  // non-overlapping, increasing magnitude
  double special_ = 0.0;          // the sum of the infinite and NaN items
  bool overflowed_ = false;
};

}  // namespace jx
