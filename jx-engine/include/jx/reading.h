// Readings of a question and the AskResult made from them.
//
// A Reading is one way of reading a question as a request to one capability:
// the values placed on its inputs, what is still missing, the asked output,
// what the reader doubts and how good the reading is. The question reader
// ranks readings, picks one and turns it into the reading shape of the
// AskResult with reading_result, which solves a complete reading at once; a
// question it cannot read gets the refusal shape of refusal_result.
//
// AskResult objects keep their keys in insertion order:
//   refusal  outcome, capability (null), inputs ({}), target (null), message,
//            [alternatives], [reading]
//   reading  capability, name, kind, inputs, target, request, reading,
//            [alternatives], outcome, needs | message, message | answer
//
// Example:
//   jx::ask::Reading r;
//   r.key = "hvnc_bmi";
//   r.inputs = {{"m", jx::InputValue::text("70 kg")}, {"h", jx::InputValue::text("1.75 m")}};
//   jx::json::Value res = jx::ask::reading_result(model, r, "reader", jx::json::Value::array());
//   // {"capability":"hvnc_bmi",...,"outcome":"SOLVED","message":"Body mass index
//   (...).","answer":{...}}
//
// [SECTION] Readings
// [SECTION] Result assembly
// [SECTION] Reading order and filters
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"  // NamedInput
#include "jx/json.h"
#include "jx/model.h"
#include "jx/search.h"  // ScoredEntry
#include "jx/search_index.h"

namespace jx::ask {

// [SECTION] Readings

struct Reading {
  std::string key;                    // a procedure's or a relation's key
  std::vector<NamedInput> inputs;     // values placed, in the capability's input order
  std::vector<std::string> needs;     // required inputs without a value, in input order
  std::vector<std::string> doubts;    // short lower-case sentences, in the order found
  std::optional<std::string> target;  // the asked output (or relation symbol)
  uint64_t unread = 0;                // stated values that fit no input
  float score = 0.0f;                 // what readings are ranked by
  float bonus = 0.0f;                 // how well the asked words fit target
  // The inputs left empty only because a ratio of units is written after
  // their pure number ("bioavailability 0.8 h/day"), each with its doubt
  // and one value unread: such a reading is complete but for those units.
  std::vector<std::string> scaled_inputs;
};

// No need, no doubt and nothing unread: only such a reading is computed.
bool is_complete(const Reading& reading) noexcept;
// Complete but for its scaled_inputs: each of them is its only need, doubt
// and unread value.
bool complete_but_units(const Reading& reading) noexcept;

// [SECTION] Result assembly

// How a documented question or the reader decided ("reading" of a result).
inline constexpr std::string_view kReadingForm = "form";
inline constexpr std::string_view kReadingReader = "reader";

// The work allowance of the solve of a complete reading. It runs on the
// asking thread (the window's UI thread), so a capability that would run
// away is stopped there, after about a second of arithmetic; every worked
// example of the model must take under a tenth of it (a test of the model
// checks this).
inline constexpr uint64_t kReadingSolveWorkSteps = 50'000'000;
// The answer's message when that solve failed with an internal defect.
inline constexpr std::string_view kSolveStoppedMessage =
    "This computation stopped unexpectedly. Try other inputs.";

// The refusal shape: outcome, capability null, inputs {}, target null, message.
json::Value refusal_result(std::string_view outcome, std::string message);

// One {"capability": key, "name": display name} per key, in order.
json::Value alternative_list(const Pack& pack, const std::vector<std::string>& keys);

struct NameAndKind {
  std::string name;       // "" when the key names nothing
  std::string_view kind;  // "formula" (relations, searched first), "procedure" or ""
};
NameAndKind capability_name_and_kind(const Pack& pack, std::string_view key);

// The reading shape of the AskResult for a chosen reading; a complete one is
// solved at once (see solve_reading) and its answer carried in "answer".
// The alternatives array is written only when it is not empty. With
// solve_complete false a complete reading is not solved: "outcome" and
// "message" are left empty for the caller and there is no "answer" (an
// ambiguous question shows no answer, so its solve would be wasted).
json::Value reading_result(const Model& model, const Reading& reading,
                           std::string_view reading_kind, json::Value alternatives,
                           bool solve_complete = true);

// solve on the calling thread under a work allowance of kReadingSolveWorkSteps
// (or the thread's own tighter limit), the thread's budget limit restored
// afterwards. A solve that runs out of work, or ends in an internal defect
// (an exception), gives INTERNAL_ERROR with kSolveStoppedMessage.
Answer solve_reading(const Model& model, std::string_view key,
                     const std::vector<NamedInput>& inputs,
                     const std::optional<std::string>& target,
                     uint64_t allowance = kReadingSolveWorkSteps);

// Sets a member of an object: replaced in its place when present, appended
// otherwise.
void set_result_member(json::Value& object, std::string_view key, json::Value value);
// Removes every member with the key.
void remove_result_member(json::Value& object, std::string_view key);

// [SECTION] Reading order and filters

// a before b: higher score first, then the key by bytes (a prefix first);
// a NaN score after every number.
bool reading_order(const Reading& a, const Reading& b);
// Sorts by reading_order, stably.
void sort_readings(std::vector<Reading>& readings);

// Keeps, in order, the readings whose key is the key of one of the records
// (the pack's relations, say).
template <class Record>
void retain_readings_of(std::vector<Reading>& readings, const std::vector<Record>& records) {
  std::erase_if(readings, [&records](const Reading& r) {
    for (const Record& rec : records) {
      if (rec.key == r.key) return false;
    }
    return true;
  });
}

// Whether r comes close to the best reading: within a factor 1.2 of its
// score, or within a factor 2 when both ask for the same target symbol, or
// for outputs whose meanings have the same head-word stems.
bool is_close_reading(const Reading& r, const Reading& best,
                      const std::vector<Procedure>& procedures);

// A walk over a list of readings.
struct ReadingWalk {
  std::span<const Reading> readings;
  size_t next = 0;
  explicit ReadingWalk(std::span<const Reading> all) : readings(all) {}
};
// The walk's next reading that is_close_reading to best; nullptr at the end.
const Reading* next_close_reading(ReadingWalk& walk, const Reading& best,
                                  const std::vector<Procedure>& procedures);

// The stems of the head words of the meaning of the output the reading asks
// for; nothing when the procedure, the target or the output is missing, or
// the meaning has no head word.
std::optional<std::vector<std::string>> asked_output_words(const std::vector<Procedure>& procedures,
                                                           const Reading& reading);

// The capability keys of the first n hits (fewer when there are fewer).
std::vector<std::string> hit_keys(const std::vector<ScoredEntry>& hits, size_t n,
                                  const SearchIndex& index);

}  // namespace jx::ask
