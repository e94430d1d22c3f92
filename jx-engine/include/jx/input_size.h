// The size of a vector or matrix input, measured without reading any entry
// as a number, and the checks that depend on that size alone.
//
// A limit on size (a vector's most entries, a matrix that must be
// rectangular, a procedure's number of categories) needs only the count of
// the entries and the length of the rows: splitting a text or counting a
// JSON list's elements. Measuring first lets a list refused for its size
// cost no more than reading it, instead of converting every entry.
//
// Example:
//   jx::InputSpec spec;
//   spec.symbol = "t"; spec.type = "vector"; spec.max_length = 3;
//   auto size = jx::list_input_size(spec, jx::InputValue::text("1 2 3 x"));
//   // size->length == 4, nothing was read as a number
//   jx::list_size_failure(spec, *size)->message;  // "t: allows at most 3 entries, got 4"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "jx/coerce.h"  // CoercionFailure
#include "jx/input_value.h"
#include "jx/pack.h"  // InputSpec

namespace jx {

// The size of a list input as coercion would read it.
struct ListSize {
  size_t length = 0;        // a vector's entries; a matrix's rows
  size_t columns = 0;       // a matrix's first row's entries (0 without rows); 0 for a vector
  bool rectangular = true;  // a matrix: at least one row, the first not empty, all as long
  friend bool operator==(const ListSize&, const ListSize&) = default;
};

// The size of a "vector" or "matrix" input: a text split as coercion splits
// it, a JSON list's elements (a matrix row's element_items: a text's
// characters, an array's elements, an object's keys). Nothing for any other
// type and for a raw value coercion finds Unreadable (a number where a list
// is needed, a matrix row that is a number, a boolean or null).
std::optional<ListSize> list_input_size(const InputSpec& spec, const InputValue& raw);

// The count check of texts, vectors and edges ("entries" for all three):
// "{symbol}: needs at least {min_length} entries, got {count}", else
// "{symbol}: allows at most {max_length} entries, got {count}", else nothing.
std::optional<CoercionFailure> entry_count_failure(const InputSpec& spec, uint64_t count);

// What coercion reports for this size when every entry reads: the count
// check of a vector (min_length, max_length), or the rectangular check of a
// matrix; nothing when the size passes.
std::optional<CoercionFailure> list_size_failure(const InputSpec& spec, const ListSize& size);

// coerce_input of a "vector" or "matrix" input whose size list_input_size
// gave for this same raw value: the size is not measured again, and it is
// judged before any entry is read (a list refused for its size is refused
// so whatever its entries hold); a list whose size passes reports its first
// entry that does not read.
// `entries` as coerce_input takes it.
Result<CoercedValue, CoercionFailure> coerce_list_input(const InputSpec& spec,
                                                        const InputValue& raw,
                                                        const ListSize& size,
                                                        ItemReading entries = ItemReading::real);

}  // namespace jx
