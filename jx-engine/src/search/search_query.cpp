// The query side of the capability search: words, their expansion into
// index terms, bonuses, order and the hit JSON.
//
// [SECTION] Expansion
// [SECTION] Query words
// [SECTION] Hits
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "jx/input_text.h"  // is_white_space, lower_case_text, trim_white
#include "jx/num.h"
#include "jx/search.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

// query_head keeps at most this many code points of the query, so the tokenizer, the stop-word
// tests and the phrase test never see more than 200 characters.
constexpr size_t kMaxQueryChars = 200;
// Only the first 12 word tokens become query words; any later words are dropped before stop words
// are removed.
constexpr size_t kMaxQueryWords = 12;
// The edit distance looks at no more than the first 40 code points of each string, which lets its
// rows live in fixed arrays on the stack.
constexpr size_t kMaxEditChars = 40;
constexpr size_t kMaxSnippetChars = 160;
// These are the weights term_fit gives: an equal term, a prefix of a word still being typed, a
// prefix of a finished word, one edit, and two edits.
constexpr float kExact = 1.0f, kPrefixTyping = 0.85f, kPrefix = 0.7f, kOneEdit = 0.65f, kTwoEdits = 0.5f;

// Up to kMaxEditChars code points of s.
size_t first_chars(std::string_view s, char32_t (&out)[kMaxEditChars]) {
  // i is a byte offset and n counts code points; the n bound keeps writes inside out.
  size_t i = 0, n = 0;
  while (i < s.size() && n < kMaxEditChars) out[n++] = utf8_next(s, i);
  return n;
}

// The weight of term for the stem of n characters, or 0 for none.
template <class CharCount>
float term_fit(std::string_view term, std::string_view stem, size_t n, bool partial, CharCount chars_of_term) {
  // The prefix test below compares bytes, while n counts code points. With stem "volt" (n = 4) and
  // term "voltage", the result is 0.85 while typing and 0.7 otherwise; with stem "ma" (n = 2), a
  // prefix counts only while typing, and a one-character stem never matches as a prefix.
  if (term == stem) return kExact;
  if (term.size() > stem.size() && term.substr(0, stem.size()) == stem) {
    if (n <= 1) return 0.0f;
    if (n == 2) return partial ? kPrefixTyping : 0.0f;
    return partial ? kPrefixTyping : kPrefix;
  }
  // Edits are only tried for stems of 4 or more characters: 4 to 6 allow one edit and 7 or more
  // allow two. For example, "presure" (7) against "pressure" (8) has distance 1 and gets 0.65.
  if (n < 4) return 0.0f;
  const size_t max_d = n < 7 ? 1 : 2;
  const size_t ls = std::min(n, kMaxEditChars);
  // chars_of_term is called only here, so terms that matched exactly or by prefix, or that were
  // rejected for a short stem, never pay for a length count.
  const size_t lt = std::min<size_t>(chars_of_term(), kMaxEditChars);
  // If the capped lengths differ by more than max_d, the distance must exceed it too, so the
  // distance is not computed.
  if ((ls > lt ? ls - lt : lt - ls) > max_d) return 0.0f;
  // Beyond max_d the distance comes back as max_d + 1.
  const size_t d = bounded_edit_distance(stem, term, max_d);
  if (d == 1) return kOneEdit;
  // When max_d is 1, a result of 2 means "over the bound", not two edits.
  if (d == 2 && max_d == 2) return kTwoEdits;
  return 0.0f;
}

// Heaviest terms come first, and equal weights are ordered by term bytes, so the group does not
// depend on vocabulary order. The cut then keeps the best kMaxGroupTerms.
void order_group(WordGroup& g) {
  std::stable_sort(g.begin(), g.end(), [](const QueryTerm& a, const QueryTerm& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.term < b.term;
  });
  if (g.size() > kMaxGroupTerms) g.resize(kMaxGroupTerms);
}

// The first kMaxQueryChars characters of the query.
std::string_view query_head(std::string_view query) {
  // i ends on a code point boundary, so the substring never splits a UTF-8 sequence.
  size_t i = 0, n = 0;
  while (i < query.size() && n < kMaxQueryChars) {
    utf8_next(query, i);
    ++n;
  }
  return query.substr(0, i);
}

bool ends_in_white_space(std::string_view text) {
  if (text.empty()) return false;
  // The loop steps back over 10xxxxxx continuation bytes to the lead byte of the last code point,
  // then decodes it. A trailing space in "ohm " means the last word is finished.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  size_t j = i;
  return is_white_space(utf8_next(text, j));
}

// The first kMaxSnippetChars characters of text, then "…" when there are more.
std::string snippet_text(std::string_view text) {
  // The cut is the same as in query_head. The ellipsis is added only when bytes remain, so a text
  // of exactly 160 characters gets none.
  size_t i = 0, n = 0;
  while (i < text.size() && n < kMaxSnippetChars) {
    utf8_next(text, i);
    ++n;
  }
  std::string out(text.substr(0, i));
  if (i < text.size()) out += "\u2026";
  return out;
}

}  // namespace

// [SECTION] Expansion

size_t bounded_edit_distance(std::string_view a, std::string_view b, size_t max_distance) {
  // This is a Levenshtein distance over code points that keeps two rows. Any result above
  // max_distance is reported as max_distance + 1. For "mass" and "mas" with bound 1, the lengths
  // differ by 1 and the result is 1.
  char32_t ca[kMaxEditChars], cb[kMaxEditChars];
  const size_t la = first_chars(a, ca), lb = first_chars(b, cb);
  // A length gap larger than the bound already forces the distance past it.
  if ((la > lb ? la - lb : lb - la) > max_distance) return max_distance + 1;
  size_t prev[kMaxEditChars + 1], cur[kMaxEditChars + 1];
  for (size_t j = 0; j <= lb; ++j) prev[j] = j;
  for (size_t i = 1; i <= la; ++i) {
    cur[0] = i;
    size_t row_min = cur[0];
    for (size_t j = 1; j <= lb; ++j) {
      // The diagonal step is free when the characters are equal; otherwise it costs one
      // substitution.
      const size_t sub = prev[j - 1] + (ca[i - 1] == cb[j - 1] ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
      row_min = std::min(row_min, cur[j]);
    }
    // Values never fall from one row to the next: once every value of a
    // row exceeds the bound, the distance does too.
    if (row_min > max_distance) return max_distance + 1;
    // Only the lb + 1 entries in use are copied.
    std::copy(cur, cur + lb + 1, prev);
  }
  // The last row can still end above the bound even when its minimum did not, hence the clamp.
  return std::min(prev[lb], max_distance + 1);
}

// This overload counts each term's characters on demand with utf8_length.
WordGroup expand_query_word(const std::vector<std::string>& vocabulary, std::string_view stem, bool partial) {
  WordGroup g;
  const size_t n = utf8_length(stem);
  for (const auto& term : vocabulary) {
    const float w = term_fit(term, stem, n, partial, [&term] { return utf8_length(term); });
    if (w > 0.0f) g.push_back({term, w});
  }
  order_group(g);
  return g;
}

// This overload reads the counts from index.vocabulary_chars, which is indexed in parallel with
// vocabulary.
WordGroup expand_query_word(const SearchIndex& index, std::string_view stem, bool partial) {
  WordGroup g;
  const size_t n = utf8_length(stem);
  const auto& vocab = index.vocabulary;
  for (size_t i = 0; i < vocab.size(); ++i) {
    const float w = term_fit(vocab[i], stem, n, partial, [&index, i] { return index.vocabulary_chars[i]; });
    if (w > 0.0f) g.push_back({vocab[i], w});
  }
  order_group(g);
  return g;
}

// [SECTION] Query words

std::vector<WordGroup> query_word_groups(const SearchIndex& index, std::string_view query) {
  const std::string_view head = query_head(query);
  // Without trailing white space, the last word is taken as one still being typed.
  const bool partial = !ends_in_white_space(head);
  std::vector<std::string> words;
  for (const Token& t : tokenize(head)) {
    if (t.kind != TokenKind::Word) continue;
    std::string w = t.lower;
    // Apostrophes are dropped just as content_words drops them, so "ohm's" and the indexed form
    // agree.
    w.erase(std::remove(w.begin(), w.end(), '\''), w.end());
    words.push_back(std::move(w));
    if (words.size() == kMaxQueryWords) break;
  }
  std::vector<WordGroup> groups;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Only the last word of a partial query is typing. It is kept even when it is a stop word:
    // "the" may be the start of "theta", which then fits as a typing prefix with weight 0.85.
    const bool typing = partial && i + 1 == words.size();
    if (is_stop_word(word) && !typing) continue;
    groups.push_back(expand_query_word(index, stem_word(word), typing));
    // A hyphenated word also adds one group per piece of 2 or more bytes, expanded as finished
    // words. "stress-strain" adds "stress" and "strain", while the "x" of "x-ray" is skipped.
    if (word.find('-') == std::string::npos) continue;
    size_t start = 0;
    // The <= lets the piece after the last dash be read; start then passes the end and the loop
    // stops.
    while (start <= word.size()) {
      size_t dash = word.find('-', start);
      if (dash == std::string::npos) dash = word.size();
      const std::string_view piece(word.data() + start, dash - start);
      if (piece.size() >= 2) groups.push_back(expand_query_word(index, stem_word(piece), false));
      start = dash + 1;
    }
  }
  return groups;
}

// [SECTION] Hits

std::string hit_score_text(float score) {
  const double x = static_cast<double>(score);
  if (!std::isfinite(x)) return "null";
  // The score is rounded to three decimals. A non-finite score becomes the JSON literal null.
  double r = std::round(x * 1000.0) / 1000.0;
  if (r == 0.0) r = 0.0;  // no "-0.0"
  // Plain notation: the shortest digits placed around the point.
  if (r == 0.0) return "0.0";
  const ShortestDigits d = shortest_digits(r);
  std::string out;
  if (d.negative) out += '-';
  // shortest_digits gives d1.d2… × 10^exp10. With 0.0125, the digits are "125", exp10 is -2 and
  // point is -1, giving "0.0125". With 12.5, point is 2, giving "12.5". With 300, the digits are
  // "3" and point is 3, giving "300.0".
  const int point = d.exp10 + 1;  // digits before the point
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out.append(d.digits, static_cast<size_t>(d.count));
  } else if (point >= d.count) {
    out.append(d.digits, static_cast<size_t>(d.count));
    out.append(static_cast<size_t>(point - d.count), '0');
    out += ".0";
  } else {
    out.append(d.digits, static_cast<size_t>(point));
    out += '.';
    out.append(d.digits + point, static_cast<size_t>(d.count - point));
  }
  return out;
}

std::string search_index_query(const SearchIndex& index, std::string_view query, size_t limit) {
  const std::string_view head = query_head(query);
  // score_index_entries decides which entries are hits. The bonuses below only add to the scores
  // of those hits.
  const std::vector<WordGroup> groups = query_word_groups(index, head);
  std::vector<ScoredEntry> hits = score_index_entries(index, groups);
  if (hits.empty() || limit == 0) return "[]";

  // Name coverage: the share of the name's words that some query term
  // equals, each counted with its best weight.
  std::unordered_map<std::string_view, float> best_weight;
  // best_weight holds views into the terms of groups, which outlives it. query_ids holds the ids
  // of the query terms that the index knows.
  std::vector<uint32_t> query_ids;
  for (const WordGroup& g : groups) {
    for (const QueryTerm& qt : g) {
      float& w = best_weight[qt.term];
      w = std::max(w, qt.weight);
      if (auto it = index.term_ids.find(qt.term); it != index.term_ids.end()) query_ids.push_back(it->second);
    }
  }
  // Sorting and removing duplicates is needed for the binary_search in the snippet choice.
  std::sort(query_ids.begin(), query_ids.end());
  query_ids.erase(std::unique(query_ids.begin(), query_ids.end()), query_ids.end());
  for (ScoredEntry& h : hits) {
    const NameTerms& nt = index.name_terms[h.entry];
    if (nt.words.empty()) continue;
    float s = 0.0f;
    for (const auto& w : nt.words) {
      if (auto it = best_weight.find(w); it != best_weight.end()) s += it->second;
    }
    // The bonus is three times the mean best weight over the name's words. For the name words
    // "ohm" and "law", matched at 1.0 and 0.7, it adds (1.7 × 3) / 2 = 2.55, and it can be at most
    // 3.
    h.score = h.score + (s * 3.0f) / static_cast<float>(nt.words.size());
  }

  // The query as a phrase: the whole key, or a part of the name.
  const std::string phrase = lower_case_text(trim_white(head));
  if (!phrase.empty()) {
    std::string as_key = phrase;
    // Spaces become underscores, so "ohms law" is compared as the key "ohms_law". An equal key
    // adds 10; otherwise a phrase of at least 3 characters found in the name adds 3.
    std::replace(as_key.begin(), as_key.end(), ' ', '_');
    const bool long_enough = utf8_length(phrase) >= 3;
    for (ScoredEntry& h : hits) {
      const IndexEntry& e = index.entries[h.entry];
      if (lower_case_text(e.key) == as_key) {
        h.score = h.score + 10.0f;
      } else if (long_enough && lower_case_text(e.name).find(phrase) != std::string::npos) {
        h.score = h.score + 3.0f;
      }
    }
  }
  // Higher scores come first, and ties are ordered by key, so equal scores always come out in the
  // same order.
  std::stable_sort(hits.begin(), hits.end(), [&index](const ScoredEntry& a, const ScoredEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    return index.entries[a.entry].key < index.entries[b.entry].key;
  });

  std::string out = "[";
  const size_t count = std::min(limit, hits.size());
  for (size_t k = 0; k < count; ++k) {
    const size_t e = hits[k].entry;
    const IndexEntry& entry = index.entries[e];
    // The shown text is the first snippet whose term ids share one with the query, or the formula
    // when there is none.
    const std::string* chosen = &entry.formula;
    if (!query_ids.empty()) {
      for (size_t s = 0; s < entry.snippets.size(); ++s) {
        const auto& ids = index.snippet_terms[e][s];
        const bool shares = std::any_of(ids.begin(), ids.end(), [&query_ids](uint32_t id) {
          return std::binary_search(query_ids.begin(), query_ids.end(), id);
        });
        if (shares) {
          chosen = &entry.snippets[s];
          break;
        }
      }
    }
    if (k > 0) out += ',';
    out += "{\"key\":";
    json::write_string(out, entry.key);
    out += ",\"name\":";
    json::write_string(out, entry.name);
    out += ",\"kind\":";
    json::write_string(out, entry.kind);
    out += ",\"topic\":";
    json::write_string(out, entry.topic);
    out += ",\"score\":";
    out += hit_score_text(hits[k].score);
    out += ",\"snippet\":";
    // Both the snippet and the formula are cut to 160 characters here.
    json::write_string(out, snippet_text(*chosen));
    out += '}';
  }
  out += ']';
  return out;
}

std::string search_capability_index(const Model& model, std::string_view query, size_t limit) {
  // The local shared_ptr keeps the index alive for as long as the query reads it.
  const std::shared_ptr<const SearchIndex> index = get_search_index(model);
  return search_index_query(*index, query, limit);
}

}  // namespace jx::ask
