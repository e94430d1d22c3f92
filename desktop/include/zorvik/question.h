// Question routing: a question in words, read by the engine's question
// reader, turned into what the window shows: a reading of one capability
// (the values read, the asked quantity, the alternatives, what is still
// needed, whether the reader already answered it), or a message with the
// capabilities that come closest.
//
// route_question only reads and searches; it never opens a capability and
// never computes. It runs on the calling thread (the UI thread, or the
// self-test's main thread); the question reader solves a complete reading
// there under its work allowance.
//
// Example:
//   zorvik::QuestionRoute r = zorvik::route_question("Body mass index: m = 90 kg, h = 180 cm");
//   const auto& s = std::get<zorvik::StoredReading>(r);
//   // s.hit.key == "hvnc_bmi"; s.values: ("h", "180", "cm"), ("m", "90", "kg"); s.answered
//
// [SECTION] Records
// [SECTION] Routing
// [SECTION] Opening a capability with a reading
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "jx/json.h"
#include "zorvik/form.h"
#include "zorvik/search.h"

namespace zorvik {

// [SECTION] Records

// One input value read from the question, shaped like a form row's value
// and unit.
struct ReadValue {
  std::string symbol;
  std::string value;
  std::string unit;  // may be empty
  friend bool operator==(const ReadValue&, const ReadValue&) = default;
};

// A reading as the shell keeps it until the next question.
struct StoredReading {
  SearchHit hit;                  // the capability read, with its search score for the question
  std::vector<ReadValue> values;  // in the order of the reading's inputs
  std::vector<SearchHit> alternatives;  // at most 6, score 0, never the capability read
  std::string outcome;                  // the reader's outcome code, or ""
  std::string message;                  // the reader's message, or ""
  std::vector<std::string> needs;       // inputs still missing, in the reader's order
  std::optional<std::string> target;    // the quantity asked for, when the request names one
  bool answered = false;                // not AMBIGUOUS, and the reader solved the reading
};

// A question read as no capability.
struct Unread {
  std::string message;
  std::vector<SearchHit> closest;  // at most 6, listed under "Closest capabilities:"
};

using QuestionRoute = std::variant<StoredReading, Unread>;

inline constexpr std::string_view kBlankQuestionMessage =
    "Type a question, e.g. one of the worked examples.";
inline constexpr std::string_view kUnreadQuestionMessage =
    "No model reads this question. Try other words, use a worked example's wording, or search on "
    "the left.";

// [SECTION] Routing

// The route of a question; never fails. A blank question gives Unread with
// kBlankQuestionMessage and no closest capabilities.
QuestionRoute route_question(std::string_view question);

// The parts of route_question, for tests.

// The searches routing makes: the engine's (query, limit) to hit JSON, for
// the score of the capability read; the desktop's, for the closest list.
struct RouteSearches {
  std::function<std::string(std::string_view query, size_t limit)> engine;
  std::function<std::vector<SearchHit>(std::string_view query, size_t limit)> desktop;
};

// The route of an AskResult for the trimmed question.
QuestionRoute route_ask_result(const jx::json::Value& result, std::string_view trimmed_question,
                               const RouteSearches& searches);

// One input value of a reading: null as "", booleans as "true"/"false", a
// number as its JSON text, a text split into a leading number and the unit
// after white space ("70 kg" gives "70" and "kg"; "1.75m" stays whole), a
// flat list joined with ", ", anything else as compact JSON.
ReadValue read_value_from_json(std::string symbol, const jx::json::Value& value);

// [SECTION] Opening a capability with a reading
//
// The shell opens the capability of a stored reading (or one of its
// alternatives, "Or read as:") without computing, so that its form holds
// the worked example, and then hands the form to apply_reading:
//
//   auto route = zorvik::route_question(text);
//   if (auto* r = std::get_if<zorvik::StoredReading>(&route)) {
//     state.reading = *r;
//     open_capability(state, r->hit.model_id, r->hit.key, /*compute_now=*/false);
//     auto step = zorvik::apply_reading(form, *r, zorvik::is_own_reading(*r, model_id, key));
//     if (step.compute) start_compute(state); else state.focus_request = step.focus;
//   }

// Whether the reading's own capability is (model_id, key).
bool is_own_reading(const StoredReading& reading, std::string_view model_id, std::string_view key);

// What the shell does after apply_reading.
struct ReadingStep {
  bool compute = false;              // compute the form now
  std::optional<std::string> focus;  // otherwise: the input to give the keyboard focus, if any
};

// Fills a form freshly built from the worked example with the reading's
// values. The form's target becomes the reading's target when the form
// lets the user choose one and a row has that symbol; the target's row is
// left as it is. Every other row takes the reading's value of its symbol
// (its unit too, when the row's kind has a unit other than "1"), or is
// emptied when the reading has none. Then:
//   own reading    compute when the reader answered it; otherwise focus the
//                  first input the reader needs, else the first required
//                  input left empty;
//   another one    with no value for any row, compute the worked example
//                  untouched; otherwise compute when every required input is
//                  filled, else focus the first one left empty.
ReadingStep apply_reading(CapabilityForm& form, const StoredReading& reading, bool own);

}  // namespace zorvik
