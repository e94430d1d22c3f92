// The pack's wording tables read against one question: notes on wording the
// reader does not read, situation tags, stated quantities, the asked words
// and the label that names the asked quantity.
#include <algorithm>
#include <cmath>

#include "jx/num.h"  // parse_decimal_double
#include "jx/question_values.h"
#include "jx/wording.h"

namespace jx::ask {

namespace {

// One table of the pack's "terms" when it has the expected JSON type.
const json::Value* terms_table(const Pack& pack, std::string_view key, json::Type type) {
  // A pack whose "terms" is not an object, or a table of another JSON type, counts as no table, so
  // each caller only checks for null.
  if (!pack.terms.is_object()) return nullptr;
  const json::Value* t = pack.terms.find(key);
  return t && t->type() == type ? t : nullptr;
}

const json::Value* terms_array(const Pack& pack, std::string_view key) {
  return terms_table(pack, key, json::Type::Array);
}

// A member's text; "" when it is missing or not a text.
std::string text_or_empty(const json::Value& object, std::string_view key) {
  const json::Value* m = object.find(key);
  return m && m->is_string() ? m->text() : std::string();
}

std::string note_not_read(std::string_view phrase) {
  return "the wording '" + std::string(phrase) + "' is not read by this reader";
}

// A one-word phrase of at least this many bytes is also found at the start
// of a question word (in the "sign" and "refine" tables only).
constexpr size_t kPrefixPhraseBytes = 6;

bool phrase_or_prefix_found(const std::vector<std::string>& phrase,
                            const std::vector<std::string>& words) {
  // A one-word phrase of 6 or more bytes also matches as the start of a question word: "positive"
  // is found in "positively", while "sign" (4 bytes) needs the whole word, through phrase_found.
  if (phrase.size() == 1 && phrase[0].size() >= kPrefixPhraseBytes) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return w.starts_with(phrase[0]); });
  }
  return phrase_found(phrase, words);
}

// Steps of analyse_wording, in the order it runs them.

void note_unread_wording(const Pack& pack, WordingAnalysis& w) {
  // The "unsupported" table takes whole phrases only, never prefixes; each entry that matches adds
  // its own note, so an entry listed twice gives two notes.
  if (const json::Value* t = terms_array(pack, "unsupported")) {
    for (const json::Value& e : t->items()) {
      if (e.is_string() && phrase_found(phrase_words(e.text()), w.question_words))
        w.notes.push_back(note_not_read(e.text()));
    }
  }
  for (std::string_view table : {"sign", "refine"}) {
    const json::Value* t = terms_array(pack, table);
    if (!t) continue;
    for (const json::Value& e : t->items()) {
      if (e.is_string() && phrase_or_prefix_found(phrase_words(e.text()), w.question_words))
        w.notes.push_back(note_not_read(e.text()));
    }
  }
}

void set_context_tags(const Pack& pack, WordingAnalysis& w) {
  const json::Value* t = terms_array(pack, "context");
  if (!t) return;
  for (const json::Value& e : t->items()) {
    const json::Value* phrase = e.find("phrase");
    if (!phrase || !phrase->is_string()) continue;  // never matches
    // A matched entry without a text "tag" still inserts a tag, the empty text from text_or_empty.
    if (phrase_found(phrase_words(phrase->text()), w.question_words))
      w.tags.insert(text_or_empty(e, "tag"));
  }
}

void read_stated_quantities(const std::vector<Token>& tokens, WordingAnalysis& w) {
  const std::vector<UnreadableNumber> unreadable = unreadable_numbers(tokens);
  auto next_unreadable = unreadable.begin();
  // Each branch moves i forward by at least one token, so the walk ends.
  for (size_t i = 0; i < tokens.size();) {
    // A number written in a form this reader does not take: no part of it
    // is a quantity, and every reading is told so.
    while (next_unreadable != unreadable.end() && next_unreadable->last < i) ++next_unreadable;
    // Inside a span, the span gives one note and i jumps past its last token, so none of its
    // numbers becomes a quantity.
    if (next_unreadable != unreadable.end() && next_unreadable->first <= i) {
      w.notes.push_back(unreadable_number_doubt(*next_unreadable));
      i = next_unreadable->last + 1;
      ++next_unreadable;
      continue;
    }
    const Token& t = tokens[i];
    if (t.kind == TokenKind::List) {
      w.notes.emplace_back("a list of values");
      ++i;
      continue;
    }
    // The number after a caret is an exponent, not a value ("2^3").
    if (t.kind != TokenKind::Number || (i > 0 && tokens[i - 1].text == "^")) {
      ++i;
      continue;
    }
    StatedQuantity q;
    size_t k = 0;
    // A unit read after the number joins the quantity's text and dimension, and k counts its
    // tokens; with k = 1 and i = 3, the next token looked at is 5, past the number and its unit.
    if (auto unit = read_stated_unit(tokens, i)) {
      q.text = t.text + " " + unit->text;
      q.dim = unit->unit.dim;
      k = unit->tokens_used;
    } else {
      q.text = t.text;
    }
    q.context = context_words(tokens, i, k);
    w.quantities.push_back(std::move(q));
    i += k + 1;
  }
}

void set_kind_tags(const Pack& pack, WordingAnalysis& w) {
  const json::Value* t = terms_table(pack, "kind_tags", json::Type::Object);
  if (!t) return;
  for (const json::Member& m : t->members()) {
    const auto kind = pack.kinds.find(m.key);
    // Kind names the pack does not know, and dimensionless kinds, set no tag; a stated quantity
    // sets a kind's tag only when their dimensions are equal.
    if (kind == pack.kinds.end() || units::dim_is_dimensionless(kind->second.dim)) continue;
    const bool stated = std::any_of(w.quantities.begin(), w.quantities.end(),
                                    [&](const StatedQuantity& q) { return q.dim == kind->second.dim; });
    // A non-text value in the table inserts the empty tag.
    if (stated) w.tags.insert(m.value.is_string() ? m.value.text() : std::string());
  }
}

// This reads the tags the two earlier steps set, so it must run after them; each listed tag that
// is present adds one note.
void note_role_default_tags(const Pack& pack, WordingAnalysis& w) {
  const json::Value* t = terms_array(pack, "role_default_tags");
  if (!t) return;
  for (const json::Value& e : t->items()) {
    const std::string_view tag = e.is_string() ? std::string_view(e.text()) : std::string_view();
    if (w.tags.contains(tag))
      w.notes.emplace_back("the wording sets which state a stated quantity belongs to");
  }
}

void read_asked_words(const std::vector<Token>& tokens, WordingAnalysis& w) {
  const size_t start = question_clause_span(tokens).first;
  // "how" counts as asked only as the first token of the asking clause.
  if (start < tokens.size() && tokens[start].lower == "how") w.asked_words.emplace_back("how");
  for (const std::string& word : asked_phrase(tokens)) {
    size_t from = 0;
    // Hyphens split a word and empty pieces are dropped: "half-life" gives "half" and "life",
    // "a--b" gives "a" and "b"; the loop ends when from passes the end.
    while (from <= word.size()) {
      size_t to = word.find('-', from);
      if (to == std::string::npos) to = word.size();
      if (to > from) w.asked_words.push_back(word.substr(from, to - from));
      from = to + 1;
    }
  }
  // Stop words are dropped after stemming; the set keeps one copy of each stem.
  for (const std::string& word : w.asked_words) {
    std::string stem = stem_word(word);
    if (!is_stop_word(stem)) w.asked_stems.insert(std::move(stem));
  }
}

// The longest label phrase standing among the asked words; none when two of
// that length name different quantities (kind or role).
void find_asked_label(const Pack& pack, WordingAnalysis& w) {
  std::vector<std::pair<std::string_view, const Label*>> labels;
  labels.reserve(pack.labels.size());
  for (const auto& [phrase, label] : pack.labels) labels.emplace_back(phrase, &label);
  // Phrases are unique keys: the phrase alone orders them.
  std::sort(labels.begin(), labels.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t best_length = 0;
  std::optional<AskedLabel> best;
  bool tie = false;
  for (const auto& [phrase, label] : labels) {
    std::vector<std::string> words = phrase_words(phrase);
    // A phrase shorter than the best so far cannot win; one of equal length is still read, since
    // it may tie.
    if (words.empty() || words.size() < best_length || words.size() > w.asked_words.size())
      continue;
    if (!phrase_found(words, w.asked_words)) continue;
    // A longer match replaces the best and clears any tie. Two matches of the same greatest length
    // with a different kind or role tie: "rate" and "dose" both found, with nothing longer, give
    // no label. best is set whenever best_length is above 0, so the comparison below never reads
    // an empty optional.
    if (words.size() > best_length) {
      best_length = words.size();
      best = AskedLabel{label->kind, label->role, std::move(words)};
      tie = false;
    } else if (!(best->kind == label->kind && best->role == label->role)) {
      tie = true;
    }
  }
  // On a tie asked_label stays as analyse_wording created it.
  if (!tie) w.asked_label = std::move(best);
}

void find_unread_asked_stems(WordingAnalysis& w) {
  StringSet label_stems;
  if (w.asked_label) {
    for (const std::string& word : w.asked_label->words) label_stems.insert(stem_word(word));
  }
  // Stems of the label's words and "how" are read; the rest are sorted so notes come out in a
  // fixed order.
  for (const std::string& stem : w.asked_stems) {
    if (!label_stems.contains(stem) && stem != "how") w.unread_asked_stems.push_back(stem);
  }
  std::sort(w.unread_asked_stems.begin(), w.unread_asked_stems.end());
}

}  // namespace

bool phrase_found(const std::vector<std::string>& phrase, const std::vector<std::string>& words) {
  // An empty phrase is never found, nor one longer than the words.
  if (phrase.empty() || phrase.size() > words.size()) return false;
  return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

// The steps depend on their order: quantities before kind tags, all tags before role-default
// notes, asked words before the label, the label before the unread stems.
WordingAnalysis analyse_wording(const Pack& pack, const std::vector<Token>& tokens) {
  WordingAnalysis w;
  w.question_words = word_token_texts(tokens);
  note_unread_wording(pack, w);
  set_context_tags(pack, w);
  read_stated_quantities(tokens, w);
  set_kind_tags(pack, w);
  note_role_default_tags(pack, w);
  read_asked_words(tokens, w);
  find_asked_label(pack, w);
  find_unread_asked_stems(w);
  return w;
}

std::vector<ImpliedRow> implied_rows(const Pack& pack) {
  std::vector<ImpliedRow> rows;
  const json::Value* t = terms_array(pack, "implied");
  if (!t) return rows;
  rows.reserve(t->items().size());
  for (const json::Value& e : t->items()) {
    ImpliedRow r;
    r.kind = text_or_empty(e, "kind");
    const json::Value* phrase = e.find("phrase");
    r.has_phrase = phrase && phrase->is_string();
    if (r.has_phrase) r.phrase = phrase->text();
    const json::Value* role = e.find("role");
    // A row without a text role is "plain"; kind and unit are empty when missing, and value stays
    // NaN unless it is a JSON number whose text parses as a decimal.
    r.role = role && role->is_string() ? role->text() : std::string("plain");
    r.unit = text_or_empty(e, "unit");
    const json::Value* value = e.find("value");
    r.value = NAN;
    if (value && value->is_number()) {
      if (auto d = parse_decimal_double(value->text())) r.value = *d;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace jx::ask
