// Question routing: the question reader's AskResult turned into a stored
// reading or a message with the closest capabilities.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "jx/ask.h"
#include "jx/input_text.h"  // is_white_space, trim_white
#include "jx/num.h"
#include "jx/search.h"
#include "jx/utf8.h"
#include "zorvik/catalogue.h"
#include "zorvik/question.h"

namespace zorvik {

namespace {

// The engine search only prices the reading, so a key outside its first 20 hits scores 0.
constexpr size_t kEngineSearchLimit = 20;
constexpr size_t kClosestLimit = 6;
constexpr size_t kAlternativeLimit = 6;

// Finds the registered model whose id is kModelId.
const jx::Model& this_model() {
  for (const RegisteredModel& m : model_registry()) {
    if (m.id == kModelId) return m.model();
  }
  // The registry always carries this program's model.
  return model_registry().front().model();
}

// Returns nullptr for a missing member and for one of another type alike.
const jx::json::Value* typed(const jx::json::Value& object, std::string_view key,
                             jx::json::Type type) {
  const jx::json::Value* v = object.find(key);
  return v && v->type() == type ? v : nullptr;
}

std::string string_member(const jx::json::Value& object, std::string_view key) {
  const jx::json::Value* v = typed(object, key, jx::json::Type::String);
  return v ? v->text() : std::string();
}

// A JSON number as a 32-bit float; 0 when it is no finite number. Doubles
// beyond the float range saturate (a plain conversion of them is undefined).
float float_score(const jx::json::Value* v) {
  if (!v || !v->is_number()) return 0.0f;
  auto x = jx::parse_decimal_double(v->text());
  if (!x || !std::isfinite(*x)) return 0.0f;
  return static_cast<float>(
      std::clamp(*x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// The score the capability search gives `key` for the question: its first
// hit with that key; 0 when none has it or the answer does not read.
float reading_score(std::string_view hits_text, std::string_view key) {
  auto hits = jx::json::parse(hits_text);
  if (!hits || !hits->is_array()) return 0.0f;
  for (const jx::json::Value& h : hits->items()) {
    const jx::json::Value* k = typed(h, "key", jx::json::Type::String);
    // A hit without a "score" member gives 0 through float_score.
    if (k && k->text() == key) return float_score(h.find("score"));
  }
  return 0.0f;
}

// The result of `find("capability")` is used unchecked. Callers first make sure the element has a
// string "capability".
SearchHit alternative_hit(const jx::json::Value& element) {
  return make_search_hit(kModelId, element.find("capability")->text(),
                         string_member(element, "name"), "", 0.0f);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number that opens `text` (sign, digits and points, an
// exponent with at least one digit), and whether it holds a digit.
std::pair<size_t, bool> leading_number(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t run = i;
  bool digit = false;
  while (i < text.size() && (is_digit(text[i]) || text[i] == '.')) {
    digit = digit || is_digit(text[i]);
    ++i;
  }
  // An exponent is read only after at least one digit or point.
  if (i > run && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return {i, digit};
}

// An array of scalars only; an empty array also counts.
bool is_flat_array(const jx::json::Value& v) {
  return std::all_of(v.items().begin(), v.items().end(), [](const jx::json::Value& e) {
    return e.is_null() || e.is_bool() || e.is_number() || e.is_string();
  });
}

// The caller has checked that "capability" is a string. Inputs come from request.inputs, or else
// from top-level inputs, and each member becomes a ReadValue in member order.
StoredReading stored_reading(const jx::json::Value& result, float score) {
  StoredReading s;
  const std::string key = result.find("capability")->text();
  const jx::json::Value* request = typed(result, "request", jx::json::Type::Object);
  const jx::json::Value* inputs =
      request ? typed(*request, "inputs", jx::json::Type::Object) : nullptr;
  if (!inputs) inputs = typed(result, "inputs", jx::json::Type::Object);
  if (inputs) {
    for (const jx::json::Member& m : inputs->members())
      s.values.push_back(read_value_from_json(m.key, m.value));
  }
  if (request) {
    if (const jx::json::Value* t = typed(*request, "target", jx::json::Type::String))
      s.target = t->text();
  }
  if (const jx::json::Value* alts = typed(result, "alternatives", jx::json::Type::Array)) {
    for (const jx::json::Value& e : alts->items()) {
      if (!typed(e, "capability", jx::json::Type::String)) continue;
      SearchHit h = alternative_hit(e);
      // The reading's own capability is never listed among its alternatives. Repeats are dropped,
      // and the list stops at 6.
      if (h.model_id == kModelId && h.key == key) continue;
      const bool repeated = std::any_of(
          s.alternatives.begin(), s.alternatives.end(),
          [&h](const SearchHit& a) { return a.model_id == h.model_id && a.key == h.key; });
      if (repeated) continue;
      s.alternatives.push_back(std::move(h));
      if (s.alternatives.size() == kAlternativeLimit) break;
    }
  }
  s.outcome = string_member(result, "outcome");
  // For an AMBIGUOUS outcome, `answered` keeps StoredReading's default. Otherwise it is true only
  // when a non-null "answer" member exists.
  if (s.outcome != "AMBIGUOUS") {
    const jx::json::Value* answer = result.find("answer");
    s.answered = answer && !answer->is_null();
  }
  s.hit = make_search_hit(kModelId, key, string_member(result, "name"), "", score);
  s.message = string_member(result, "message");
  if (const jx::json::Value* needs = typed(result, "needs", jx::json::Type::Array)) {
    for (const jx::json::Value& n : needs->items()) {
      // Entries of "needs" that are not strings are dropped.
      if (n.is_string()) s.needs.push_back(n.text());
    }
  }
  return s;
}

}  // namespace

ReadValue read_value_from_json(std::string symbol, const jx::json::Value& value) {
  ReadValue r;
  r.symbol = std::move(symbol);
  switch (value.type()) {
    case jx::json::Type::Null:
      break;
    case jx::json::Type::Bool:
      r.value = value.as_bool() ? "true" : "false";
      break;
    case jx::json::Type::Number:
      // Numbers keep their literal text as written, with no reformatting.
      r.value = value.text();
      break;
    case jx::json::Type::String: {
      const std::string_view text = jx::trim_white(value.text());
      // A string of a number, white space and more text is split into value and unit. For example,
      // " 500 mg/kg " gives "500" and "mg/kg", while "5kg" and "12" stay whole.
      const auto [length, has_digit] = leading_number(text);
      if (has_digit && length < text.size()) {
        size_t next = length;
        const std::string_view rest = jx::trim_white(text.substr(length));
        // The code point right after the number must be white space. Decoding starts from the
        // number's end.
        if (jx::is_white_space(jx::utf8_next(text, next)) && !rest.empty()) {
          r.value = std::string(text.substr(0, length));
          r.unit = std::string(rest);
          break;
        }
      }
      r.value = std::string(text);
      break;
    }
    case jx::json::Type::Array:
      if (is_flat_array(value)) {
        for (size_t i = 0; i < value.items().size(); ++i) {
          const jx::json::Value& e = value.items()[i];
          if (i > 0) r.value += ", ";
          // Strings are joined without quotes; other scalars are written as JSON. For example,
          // ["m", "s"] gives "m, s".
          r.value += e.is_string() ? e.text() : jx::json::write(e);
        }
      } else {
        // Nested arrays and objects are written whole as JSON text.
        r.value = jx::json::write(value);
      }
      break;
    case jx::json::Type::Object:
      r.value = jx::json::write(value);
      break;
  }
  return r;
}

QuestionRoute route_ask_result(const jx::json::Value& result, std::string_view trimmed_question,
                               const RouteSearches& searches) {
  // A string "capability" means the question was read: the result becomes a StoredReading priced
  // by the engine search.
  if (const jx::json::Value* key = typed(result, "capability", jx::json::Type::String)) {
    const float score =
        reading_score(searches.engine(trimmed_question, kEngineSearchLimit), key->text());
    return stored_reading(result, score);
  }
  Unread u;
  if (const jx::json::Value* alts = typed(result, "alternatives", jx::json::Type::Array)) {
    for (const jx::json::Value& e : alts->items()) {
      if (typed(e, "capability", jx::json::Type::String)) u.closest.push_back(alternative_hit(e));
    }
  }
  const std::string message = string_member(result, "message");
  // The reader's own message is kept only for an AMBIGUOUS outcome with a non-empty message.
  u.message = string_member(result, "outcome") == "AMBIGUOUS" && !message.empty()
                  ? message
                  : std::string(kUnreadQuestionMessage);
  // The desktop search is used only when no alternative named a capability. Either list is then
  // cut to 6.
  if (u.closest.empty()) u.closest = searches.desktop(trimmed_question, kClosestLimit);
  if (u.closest.size() > kClosestLimit) u.closest.resize(kClosestLimit);
  return u;
}

QuestionRoute route_question(std::string_view question) {
  const std::string_view trimmed = jx::trim_white(question);
  // A blank question is answered without calling the reader or either search.
  if (trimmed.empty()) return Unread{std::string(kBlankQuestionMessage), {}};
  const jx::Model& model = this_model();
  const jx::json::Value result = jx::ask::read_question(model, trimmed);
  // The first search prices a reading and the second supplies the closest hits. The first lambda
  // holds `model` by reference, which is safe only because the searches run inside
  // route_ask_result below.
  const RouteSearches searches{
      [&model](std::string_view q, size_t limit) {
        return jx::ask::search_capability_index(model, q, limit);
      },
      [](std::string_view q, size_t limit) { return search_capabilities(q, limit); }};
  return route_ask_result(result, trimmed, searches);
}

}  // namespace zorvik
