// The engine's view of a loaded model: its data pack and its native entry,
// and what that entry gives back.
//
// A model library (halvenic-science) builds one Model per process, once, and
// never frees it; the engine only reads it, from any thread, without locks.
// The engine knows nothing of the model's procedures: it hands a capability
// key and the coerced inputs to `native` and reads the NativeResult.
//
// Example:
//   jx::NativeResult r;
//   model.native(r, "hvnc_bmi", inputs);
//   if (r.is_refused()) show(r.message);   // "the height must lie between ..."
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/coerced.h"
#include "jx/input_size.h"  // ListSize
#include "jx/json.h"
#include "jx/pack.h"

namespace jx {

// What a native computation gives the engine: exactly one of
//   Solved     the outputs (name, JSON value) in the order of the body's
//              dictionary, and the self-check residual (0 when the two runs
//              agree, +inf or NaN when the check could not agree or failed);
//   Refused    the body's refusal in words, unchanged;
//   NotHandled nothing the engine can use (unknown key, missing required
//              input, a defect of the body);
//   NotFinite  the body computed, but its output `output` holds a number
//              that is not finite (an infinity when `infinite`, else NaN):
//              there is no value to show, and the engine says why;
//   OutOfRange the body stopped on an arithmetic error of the runtime (a
//              division by zero, an overflow, a math domain error) on
//              inputs it accepted: a quantity on the way to the result left
//              the range of doubles. Nothing is broken, so the engine says
//              that, not that it has a defect.
struct NativeResult {
  enum class Kind : uint8_t { NotHandled, Solved, Refused, NotFinite, OutOfRange };
  Kind kind = Kind::NotHandled;
  std::vector<std::pair<std::string, json::Value>> outputs;  // Solved only
  double residual = 0.0;                                      // Solved only
  std::string message;                                        // Refused only
  std::string output;                                         // NotFinite only
  bool infinite = false;                                      // NotFinite only

  bool is_solved() const noexcept { return kind == Kind::Solved; }
  bool is_refused() const noexcept { return kind == Kind::Refused; }
  bool is_not_handled() const noexcept { return kind == Kind::NotHandled; }
  bool is_not_finite() const noexcept { return kind == Kind::NotFinite; }
  bool is_out_of_range() const noexcept { return kind == Kind::OutOfRange; }

  void set_not_handled() {
    kind = Kind::NotHandled;
    outputs.clear();
    residual = 0.0;
    message.clear();
    output.clear();
    infinite = false;
  }
  void set_refused(std::string m) {
    set_not_handled();
    kind = Kind::Refused;
    message = std::move(m);
  }
  void set_solved(std::vector<std::pair<std::string, json::Value>> o, double r) {
    set_not_handled();
    kind = Kind::Solved;
    outputs = std::move(o);
    residual = r;
  }
  void set_not_finite(std::string name, bool is_infinite) {
    set_not_handled();
    kind = Kind::NotFinite;
    output = std::move(name);
    infinite = is_infinite;
  }
  void set_out_of_range() {
    set_not_handled();
    kind = Kind::OutOfRange;
  }
};

// The native entry of a model: fills `result` for the capability `key` from
// the coerced inputs. Runs on the caller's thread; must not throw.
using NativeDispatcher = void (*)(NativeResult& result, std::string_view key, const CoercedInputs& inputs);

// A body's own limit on the size of one list input: the refusal the body
// gives for a vector or matrix of this size whatever its entries hold, or
// nothing. It sees only sizes that coercion accepts (a rectangular matrix, a
// vector within its declared lengths).
using ListSizeRule = std::optional<std::string> (*)(const ListSize& size);

// The size rule of the input `symbol` of the native capability `key`, or
// nullptr when its body judges that input by its entries alone.
using NativeSizeRules = ListSizeRule (*)(std::string_view key, std::string_view symbol);

// Whether the list input `symbol` of the native capability `key` holds
// whole numbers (counts, table cells, 0/1 indicators) that its body judges
// whole or not: its entries are then read on their literals
// (ItemReading::whole), every other list's as real numbers.
using NativeWholeEntries = bool (*)(std::string_view key, std::string_view symbol);

// The one loaded model: read-only once built.
struct Model {
  Pack pack;
  // Absent (nullptr) only in a model built without procedures; the solve
  // pipeline answers a native procedure of such a model with an internal
  // error.
  NativeDispatcher native = nullptr;
  // Optional. The solve pipeline measures a list input that has a rule and
  // asks the rule before reading any entry: a list refused for its size is
  // never converted, and the refusal is answered when the body would have
  // given it (after the other inputs are read and the checks before the
  // run), as the body's own.
  NativeSizeRules size_rules = nullptr;
  // Optional; without it every list input is read as real numbers.
  NativeWholeEntries whole_entries = nullptr;
};

}  // namespace jx
