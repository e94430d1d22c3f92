// The candidate stage: a question that no documented question decided is
// searched with its content words, read against the capabilities of the
// best hits, and answered with the best reading, as ambiguous, or as out of
// scope.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "jx/ask.h"
#include "jx/capability_reading.h"
#include "jx/question_words.h"
#include "jx/reading.h"

namespace jx::ask {

// Negations, exclusions and rotation words, written without apostrophes; a question holding any of
// them gets a doubt on every reading, since the reader does not follow the change in meaning they
// make.
const std::array<std::string_view, 27> SENSE_WORDS = {
    "no",         "not",           "nor",
    "cant",       "dont",          "isnt",
    "wont",       "omit",          "never",
    "arent",      "except",        "ignore",
    "rather",     "cannot",        "doesnt",
    "without",    "neither",       "instead",
    "neglect",    "ignoring",      "shouldnt",
    "omitting",   "excluding",     "clockwise",
    "neglecting", "anticlockwise", "counterclockwise",
};

// An exact match against the 27 entries, so the word must already be lowercase and stripped of
// apostrophes to be found.
bool is_sense_word(std::string_view word) noexcept {
  return std::find(SENSE_WORDS.begin(), SENSE_WORDS.end(), word) != SENSE_WORDS.end();
}

namespace {

// Used only when the search finds no hit at all; when hits exist but none reads, read_candidates
// builds a separate out-of-scope message.
constexpr std::string_view kNoMatchMessage =
    "No capability of this model matches these words. Search the capabilities or use one of the "
    "documented examples.";

// A text as the trace quotes it: in double quotes, with double quotes,
// backslashes and control characters escaped.
void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// For the items a and b this gives ["a", "b"], and for no items it gives [].
std::string quoted_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    append_quoted(out, items[i]);
  }
  out += ']';
  return out;
}

bool trace_enabled() {
  // The variable is read on every call, and only the exact value "1" turns the trace on; "true" or
  // "0" leave it off.
  const char* v = std::getenv("JX_ASK_DEBUG");
  return v && std::string_view(v) == "1";
}

bool is_relation_key(const Pack& pack, std::string_view key) {
  return std::any_of(pack.relations.begin(), pack.relations.end(),
                     [key](const Relation& r) { return r.key == key; });
}

}  // namespace

// Gives one aligned line per reading: the key left-aligned in 40 columns and the score 7 wide with
// three decimals. The target is None, or Some("...") quoted as append_quoted quotes it.
std::string reading_trace_line(const Reading& r) {
  std::string target = "None";
  if (r.target) {
    target = "Some(";
    append_quoted(target, *r.target);
    target += ')';
  }
  return fmt::format("{:<40} score {:>7.3f} complete {} needs {} unread {} doubt {} target {}",
                     r.key, r.score, is_complete(r), quoted_list(r.needs), r.unread,
                     quoted_list(r.doubts), target);
}

// The end is clamped to the token count, and an empty range gives no groups. Apostrophes are
// removed before stemming, so "don't" is read as "dont". Stop words and repeated stems are
// skipped, and the walk stops once kMaxQueryWords stems are taken. Each stem forms its own group
// with weight 1.0.
std::vector<WordGroup> query_words(const std::vector<Token>& tokens, size_t begin, size_t end) {
  std::vector<WordGroup> groups;
  std::vector<std::string> taken;
  end = std::min(end, tokens.size());
  for (size_t i = begin; i < end && taken.size() < kMaxQueryWords; ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word) continue;
    std::string word = t.lower;
    std::erase(word, '\'');
    std::string stem = stem_word(word);
    if (is_stop_word(stem) || std::find(taken.begin(), taken.end(), stem) != taken.end()) continue;
    taken.push_back(stem);
    groups.push_back(WordGroup{QueryTerm{std::move(stem), 1.0f}});
  }
  return groups;
}

json::Value read_candidates(const Model& model, const SearchIndex& index,
                            const std::vector<Token>& tokens, size_t begin, size_t end) {
  const Pack& pack = model.pack;
  const std::vector<ScoredEntry> hits = score_index_entries(index, query_words(tokens, begin, end));
  // Without any hit, nothing is read and the question is refused as UNRECOGNIZED_FORMAT.
  if (hits.empty()) return refusal_result("UNRECOGNIZED_FORMAT", std::string(kNoMatchMessage));

  std::vector<Reading> readings;
  std::vector<std::string> notes;
  // Relation readings come first and only when the pack has relations; their notes later become
  // doubts or part of the refusal message.
  if (!pack.relations.empty()) {
    RelationReadings rr = read_relations(model, index, tokens, hits);
    readings = std::move(rr.readings);
    notes = std::move(rr.notes);
  }

  // The cut is relative to the top hit. The loop stops at the first hit below it, so later hits
  // are not read.
  const float cut = hits[0].score * kCandidateCut;
  // Built once, so every read_capability call below shares the same scan.
  const QuestionScan scan(tokens, &index);
  for (size_t i = 0; i < hits.size() && i < kMaxSearchHitsRead; ++i) {
    if (hits[i].score < cut) break;
    const Procedure* p = find_procedure(pack.procedures, index.entries.at(hits[i].entry).key);
    if (!p) continue;  // a relation's entry: it still takes one of the places
    Reading r = read_capability(pack, index, *p, tokens, &scan);
    r.score = hits[i].score + r.bonus;
    // Only the relation notes that begin "the wording" are carried as doubts onto each capability
    // reading.
    for (const std::string& note : notes) {
      if (note.starts_with("the wording")) r.doubts.push_back(note);
    }
    readings.push_back(std::move(r));
  }
  if (readings.size() >= 2) sort_readings(readings);

  // Only the first sense word in the question is used. Its doubt goes on every reading, relation
  // readings included.
  for (const std::string& w : word_token_texts(tokens)) {
    if (!is_sense_word(w)) continue;
    const std::string doubt =
        "the word '" + w + "' changes the meaning in a way this reader does not read";
    for (Reading& r : readings) r.doubts.push_back(doubt);
    break;
  }

  // Once a relation's reading is complete, retain_readings_of narrows the list using the pack's
  // relations before the trace and the choice.
  if (!pack.relations.empty() &&
      std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
        return is_complete(r) && is_relation_key(pack, r.key);
      })) {
    retain_readings_of(readings, pack.relations);
  }

  // The trace shows the readings after sorting and narrowing, at most kMaxTraceLines of them, on
  // stderr.
  if (trace_enabled()) {
    for (size_t i = 0; i < readings.size() && i < kMaxTraceLines; ++i)
      std::fprintf(stderr, "%s\n", reading_trace_line(readings[i]).c_str());
  }

  if (readings.empty()) {
    std::string message = "No capability of this model reads this question";
    // The notes are joined with "; " inside parentheses: the notes a and b give "...reads this
    // question (a; b). Search...".
    if (!notes.empty()) {
      message += " (";
      for (size_t i = 0; i < notes.size(); ++i) message += (i > 0 ? "; " : "") + notes[i];
      message += ')';
    }
    message += ". Search the capabilities, or use a documented example.";
    json::Value r = refusal_result(kOutOfScope, std::move(message));
    r.add("alternatives", alternative_list(pack, hit_keys(hits, kMaxListedAlternatives, index)));
    return r;
  }

  return choose_reading(model, readings);
}

// Reads readings[0] directly, so the list must not be empty; read_candidates returns earlier when
// it is.
json::Value choose_reading(const Model& model, const std::vector<Reading>& readings) {
  const Pack& pack = model.pack;
  std::vector<const Reading*> complete;
  for (const Reading& r : readings) {
    if (is_complete(r)) complete.push_back(&r);
  }
  // When no reading is complete, the first reading that is complete but for units is answered, or
  // else the top reading. Up to kMaxListedAlternatives keys other than its own are listed with it.
  if (complete.empty()) {
    // A reading complete but for the units written after its pure numbers
    // is the capability the question names, as it is without those units.
    const Reading* nearly = &readings[0];
    for (const Reading& r : readings) {
      if (complete_but_units(r)) {
        nearly = &r;
        break;
      }
    }
    const Reading& best = *nearly;
    std::vector<std::string> others;
    for (size_t i = 0; i < readings.size() && others.size() < kMaxListedAlternatives; ++i) {
      if (readings[i].key != best.key) others.push_back(readings[i].key);
    }
    return reading_result(model, best, kReadingReader, alternative_list(pack, others));
  }

  // Another capability's complete reading that comes close to the first
  // makes the question ambiguous.
  const Reading& first = *complete[0];
  std::vector<std::string> close;
  // Each later complete reading is compared with the first complete one, which leads them after
  // sorting.
  for (size_t i = 1; i < complete.size(); ++i) {
    if (is_close_reading(*complete[i], first, pack.procedures)) close.push_back(complete[i]->key);
  }
  if (!close.empty()) {
    json::Value r =
        reading_result(model, first, kReadingReader, alternative_list(pack, close), false);
    std::string keys = first.key;
    for (const std::string& k : close) keys += ", " + k;
    // The outcome set by reading_result is overwritten, and the message names the first key and
    // then the close ones: "a, b".
    set_result_member(r, "outcome", json::Value::string(std::string(kAmbiguous)));
    set_result_member(r, "message",
                      json::Value::string("This question can be read by several capabilities (" +
                                          keys + "): choose one."));
    return r;
  }

  const Reading& best = readings[0];
  // The first complete reading is answered alone when it is also the top reading, or when its
  // score times kAmbiguityFactor still exceeds the top score.
  if (best.key == first.key || first.score * kAmbiguityFactor > best.score)
    return reading_result(model, first, kReadingReader, json::Value::array());
  // An incomplete reading leads the complete one by the ambiguity factor.
  json::Value r = reading_result(model, best, kReadingReader, alternative_list(pack, {first.key}));
  set_result_member(r, "outcome", json::Value::string(std::string(kAmbiguous)));
  // The top reading is incomplete, so its answer is dropped and only the choice between the two
  // capabilities is offered.
  remove_result_member(r, "answer");
  set_result_member(r, "message",
                    json::Value::string(
                        "This could be " + capability_name_and_kind(pack, best.key).name + " or " +
                        capability_name_and_kind(pack, first.key).name + ": choose one."));
  return r;
}

}  // namespace jx::ask
