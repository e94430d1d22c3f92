// The placing phases of reading a capability that concern numbers and
// choices: first the numbers written in forms the reader does not take
// whole, which no phase may place; then the stated numbers paired
// one-to-one with the numeric inputs by the words around them (only where
// the unit fits the input's kind), and the choices that the question names.
#include <algorithm>
#include <cmath>
#include <limits>

#include "../capability_read.h"
#include "jx/float_cast.h"
#include "jx/input_text.h"  // lower_case_text
#include "jx/question_values.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

struct StatedNumber {
  size_t at = 0;
  std::optional<UnitReading> unit;
  FractionMark mark;  // "%", "percent", "‰"...
  bool percent = false;
  std::vector<WeightedWord> context;
  size_t own_words = 0;           // context[0, own_words) are the number's own clause's
  uint64_t whole = ~uint64_t{0};  // the inputs its words are read for
  size_t by_symbol = SIZE_MAX;    // the input its symbol names as a word ("if a were 40")
};

// "if a were 40", "if n_c were 100": an input's symbol written right before
// a verb of being and the number at i names its input; its position, or
// SIZE_MAX. (A symbol that is also a word, or one written with "_", says
// nothing the number's other words could score.)
size_t named_by_symbol(const CapabilityRead& cr, size_t i) {
  if (i < 2) return SIZE_MAX;
  const Token& name = cr.tokens[i - 2];
  const std::string_view verb = cr.tokens[i - 1].lower;
  if (name.kind != TokenKind::Word ||
      !(verb == "were" || verb == "was" || verb == "is" || verb == "equals"))
    return SIZE_MAX;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    if (cr.proc.inputs[c].symbol == name.text) return c;
  }
  return SIZE_MAX;
}

// The unit's dimension fits the input's kind, and an integer input gets a
// whole number that is not a percentage.
bool compatible(const CapabilityRead& cr, const StatedNumber& n, const InputSpec& input) {
  if (const Dim* dim = cr.kind_dim(input)) {
    if (!n.unit || !dims_equal(n.unit->unit.dim, *dim)) return false;
  } else if (n.unit && !units::dim_is_dimensionless(n.unit->unit.dim) &&
             !names_unit(cr, input, n.unit->text)) {
    return false;
  } else if (n.unit && !n.percent && scales_pure_number(*n.unit) &&
             !names_unit(cr, input, n.unit->text)) {
    return false;
  }
  // Whole as written: "2.99999999999999999999" is no whole number, though
  // its double is 3.
  if (input.type == "integer" && (!written_whole(cr.tokens[n.at]) || n.percent)) return false;
  return true;
}

InputValue number_value(const CapabilityRead& cr, const StatedNumber& n, const InputSpec& input) {
  const Token& t = cr.tokens[n.at];
  // compatible() saw the unit of a dimensioned kind.
  if (cr.kind_dim(input) && n.unit) return InputValue::text(quantity_text(t, n.unit->text));
  // A unit the meaning names is the number's as it stands.
  if (n.unit && !units::dim_is_dimensionless(n.unit->unit.dim)) return InputValue::real(t.value);
  // A percentage for an input stated in percent stays as written; a
  // per-mille value is then read in percent.
  if (n.percent) {
    const bool in_percent = lower_case_text(input.meaning).find("percent") != std::string::npos;
    const int digits = n.mark.digits - (in_percent ? 2 : 0);
    if (digits > 0) return InputValue::real(written_fraction(t, digits));
  }
  // A whole number past the integers' range stays the number written (a
  // pairing reads it so), for the capability to refuse: never the largest
  // integer in its place.
  if (input.type == "integer" && std::fabs(t.value) < 9.2e18)
    return InputValue::integer(saturating_cast<int64_t>(t.value));
  return InputValue::real(t.value);
}

// Every content word of the meaning is a collection word or a single letter:
// an input described only as "value", "number", "data".
bool described_by_collection_words(const InputSpec& input) {
  for (const std::string& w : content_words(input.meaning)) {
    if (!is_collection_word(w) && utf8_length(w) >= 2) return false;
  }
  return true;
}

StringSet word_set(std::vector<std::string> words) {
  StringSet set;
  string_set_extend(set, std::move(words));
  return set;
}

// The word sets of one output: its meaning for the last-input fallback, and
// with its symbol for the check that a number describes a result.
struct OutputWords {
  StringSet meaning;             // content words of the meaning
  StringSet meaning_and_symbol;  // and the stems of the symbol's "_" pieces
};

// context_words of the number at `at` (with `extra` tokens read with it),
// from its own words only: the tokens of [lo, hi).
std::vector<WeightedWord> own_context_words(const std::vector<Token>& tokens, size_t at,
                                            size_t extra, size_t lo, size_t hi) {
  if (lo == 0 && hi >= tokens.size()) return context_words(tokens, at, extra);
  const std::vector<Token> clause(
      tokens.begin() + static_cast<std::ptrdiff_t>(lo),
      tokens.begin() + static_cast<std::ptrdiff_t>(std::min(hi, tokens.size())));
  return context_words(clause, at - lo, extra);
}

// A count and its total ("8 of 120") stay together: both on one group's
// count and size, or neither keeps a value.
void keep_counts_with_totals(CapabilityRead& cr) {
  auto placed_at = [&](size_t at) -> const std::string* {
    for (const auto& v : cr.value_spans) {
      if (v.first == at && cr.placed_value(v.symbol)) return &v.symbol;
    }
    return nullptr;
  };
  auto position = [&](const std::string& symbol) {
    for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
      if (cr.proc.inputs[c].symbol == symbol) return static_cast<uint32_t>(c);
    }
    return UINT32_MAX;
  };
  for (const CapabilityRead::CountTotal& ct : cr.count_totals) {
    const std::string* count = placed_at(ct.count);
    const std::string* total = placed_at(ct.total);
    if (!count && !total) continue;
    if (count && total) {
      const std::pair<uint32_t, uint32_t> pair{position(*count), position(*total)};
      const auto& pairs = cr.words->count_totals;
      if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) continue;
    }
    const std::string count_symbol = count ? *count : "", total_symbol = total ? *total : "";
    if (!count_symbol.empty()) cr.unplace(count_symbol);
    if (!total_symbol.empty()) cr.unplace(total_symbol);
    cr.doubt("'" + ct.text + "' is not read as the count and size of one group");
  }
}

StatedNumber stated_number(const CapabilityRead& cr, size_t i) {
  const std::vector<Token>& tokens = cr.tokens;
  StatedNumber n;
  n.at = i;
  n.unit = cr.unit_after(i);
  n.mark = fraction_mark(tokens, i + 1);
  n.percent = n.mark.tokens != 0;
  // A percent word is no unit ("percent" would read as one).
  if (n.percent && !is_symbol(tokens[i + 1], "%")) n.unit.reset();
  const size_t extra = n.percent ? n.mark.tokens : (n.unit ? n.unit->tokens_used : 0);
  if (const CapabilityRead::FreeNumber* f = cr.free_number(i)) {
    // A count's words are its total's: "8 of 120 treated".
    size_t words_at = i, words_extra = extra;
    for (const CapabilityRead::CountTotal& ct : cr.count_totals) {
      if (ct.count == i) words_at = ct.total, words_extra = 0;
    }
    n.context = own_context_words(tokens, words_at, words_extra, f->lo, f->hi);
    n.own_words = n.context.size();
    n.whole = f->whole;
    n.by_symbol = named_by_symbol(cr, i);
    for (size_t k = f->lead_lo; k < f->lead_hi; ++k) {
      if (tokens[k].kind != TokenKind::Word) continue;
      const std::vector<Token> one{tokens[k]};
      for (WeightedWord& w : context_words(one, 1, 0)) {
        w.weight = 0.5f;
        n.context.push_back(std::move(w));
      }
    }
  } else {
    n.context = context_words(tokens, i, extra);
    n.own_words = n.context.size();
  }
  return n;
}

// The input whose kind alone fits the number's unit ("64 kg" in a question
// on a body mass index): the only number input of the capability of that
// dimension, placed or not. Its position, or SIZE_MAX.
size_t only_input_of_unit(const CapabilityRead& cr, const StatedNumber& n) {
  if (!n.unit || units::dim_is_dimensionless(n.unit->unit.dim)) return SIZE_MAX;
  size_t found = SIZE_MAX;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    const InputSpec& in = cr.proc.inputs[c];
    if (!is_number_type(in.type)) continue;
    const Dim* dim = cr.kind_dim(in);
    if (!dim || !dims_equal(*dim, n.unit->unit.dim)) continue;
    if (found != SIZE_MAX) return SIZE_MAX;
    found = c;
  }
  return found;
}

size_t input_position(const CapabilityRead& cr, const InputSpec& input) {
  return static_cast<size_t>(&input - cr.proc.inputs.data());
}

// No end of a sentence stands between tokens a and b.
bool same_sentence(const std::vector<Token>& tokens, size_t a, size_t b) {
  for (size_t k = std::min(a, b); k < std::max(a, b); ++k) {
    if (is_symbol(tokens[k], ";") || ((is_symbol(tokens[k], ".") || is_symbol(tokens[k], "?") ||
                                       is_symbol(tokens[k], "!")) &&
                                      (k + 1 >= tokens.size() || tokens[k + 1].space_before)))
      return false;
  }
  return true;
}

// A number outside a pairing's value may be another value of an input that
// already holds one; such an input is left without value rather than keep
// either. The words around the number decide: the inputs they share most
// with (whether or not the number fits them: "a rate of 0.2 1/day" is
// about a rate); with no such words, a number held or left unplaced is any
// input of its unit's kind, and a pure one the value written last before
// it; and one in brackets right after a value ("45 (SD 5)") is that
// value's. A number's words are those of its own clause, gathered once a
// clause.
class Contest {
 public:
  explicit Contest(CapabilityRead& cr) : cr_(cr) {}

  // A number held or left unplaced, with the words that say what it is:
  // the input it may be the value of holds none.
  void unread(size_t at, size_t first, const std::vector<WeightedWord>& words,
              const std::string& text, bool named, bool held, bool foreign = false) {
    if (cr_.in_place(at)) return;  // a place's numbers are its name's or none
    if (foreign) return;            // someone else's, or no state of the subject now
    if (first >= 2 && is_symbol(cr_.tokens[first - 1], "(")) {
      for (const auto& v : value_spans()) {
        if (v.last + 2 == first) leave(v.symbol, text, at, held);
      }
    }
    const StatedNumber n = stated_number(cr_, at);
    // A number read whole and left unplaced points among the inputs its
    // words are read for; a held one, among all.
    auto [best, fits] = pointed(n, words, true, held ? ~uint64_t{0} : n.whole);
    if (best > 0.0f && points_unfit(n, words, at, text, held)) return;
    best = past_age_words(n, words, fits, best, held);
    if (points_by_words(n, fits, best, at, text, held)) return;
    if (!named) points_to_value_before(fits, at, text, held);
  }

  // A number with no unit points by its words whether or not it fits: "a
  // false negatives of 0.9" is about FN, "a recovery rate of 0.2" about
  // gamma. Only where its clause is read for those inputs alone.
  bool points_unfit(const StatedNumber& n, const std::vector<WeightedWord>& words, size_t at,
                    const std::string& text, bool held) {
    uint64_t unfit = 0;
    for (const auto& [k, inputs] : cr_.unfit_words) {
      if (k == at) unfit = inputs;
    }
    // A percentage is no value of a quantity of a dimension.
    if (n.percent) {
      for (size_t c = 0; c < cr_.proc.inputs.size(); ++c) {
        if (cr_.kind_dim(cr_.proc.inputs[c])) unfit &= ~input_bit(c);
      }
    }
    if (unfit == 0 || (n.unit && !units::dim_is_dimensionless(n.unit->unit.dim))) return false;
    const auto [best_unfit, scores] = pointed(n, words, false, unfit);
    if (best_unfit <= 0.0f) return false;
    for (const auto& [in, w] : scores) {
      if (w == best_unfit) leave(in->symbol, text, at, held);
    }
    return true;
  }

  // A held number whose best words are an age's ("(in the old protocol
  // 140 kg)") and that no age fits points among those it fits: "old" says
  // an age only in an age's form. The best overlap to point by.
  float past_age_words(const StatedNumber& n, const std::vector<WeightedWord>& words,
                       const std::vector<std::pair<const InputSpec*, float>>& fits, float best,
                       bool held) {
    const uint64_t ages = cr_.words->age_inputs;
    if (!held || ages == 0 || best <= 0.0f ||
        std::any_of(fits.begin(), fits.end(), [&](const auto& f) { return f.second == best; }) ||
        pointed(n, words, false, ~ages).first >= best)
      return best;
    float fitting = 0.0f;
    for (const auto& f : fits) fitting = std::max(fitting, f.second);
    return fitting;
  }

  // The inputs with the number's best words, or with no words the one
  // input of its kind; true where the number points by words or kind.
  bool points_by_words(const StatedNumber& n,
                       const std::vector<std::pair<const InputSpec*, float>>& fits, float best,
                       size_t at, const std::string& text, bool held) {
    // A number left unplaced with no words says only its kind: it may be
    // the value of the one input of that kind, not of any of several.
    const bool by_unit = std::any_of(fits.begin(), fits.end(),
                                     [&](const auto& f) { return cr_.kind_dim(*f.first); }) &&
                         (held || only_input_of_unit(cr_, n) != SIZE_MAX);
    if (best <= 0.0f && !by_unit) return false;
    // A number read whole points to an input only when that input alone has
    // its best words: "with a 4 ms time constant" is the membrane's or the
    // synapse's, and takes neither value away.
    size_t at_best = 0;
    for (const auto& f : fits) at_best += f.second == best ? 1 : 0;
    if (!held && best > 0.0f && at_best != 1) return true;
    for (const auto& [in, w] : fits) {
      if (best > 0.0f ? w == best : cr_.kind_dim(*in) != nullptr) leave(in->symbol, text, at, held);
    }
    return true;
  }

  // A pure number with no input's words around it ("40, corrected to 20",
  // "91 (SD 22.75)%"): the value written last before it, unless a place
  // that gave none stands nearer ("level = 0. 9"). A name's number ("5-FU",
  // "zz = 1.0") is no other value.
  void points_to_value_before(const std::vector<std::pair<const InputSpec*, float>>& fits,
                              size_t at, const std::string& text, bool held) {
    const CapabilityRead::ValueSpan* nearest = nullptr;
    for (const auto& v : cr_.value_spans) {
      if (v.last < at && (!nearest || v.last > nearest->last)) nearest = &v;
    }
    if (!nearest) return;
    const bool place_nearer = std::any_of(cr_.places.begin(), cr_.places.end(), [&](const auto& p) {
      return p.second <= at && p.second > nearest->last + 1;
    });
    if (place_nearer) return;
    for (const auto& [in, w] : fits) {
      if (in->symbol == nearest->symbol) leave(in->symbol, text, at, held);
    }
  }

  // A number placed on `placed`: an input its own words point to more,
  // which holds another value, holds none; nor does `placed`. So does one
  // they point to as much, unless the clause's leading words (`lead`, the
  // own words and those) tell the two apart: "t = 10 ms, a time of 20 ms"
  // is no membrane time constant; "forearm weight 18 N acting 0.16 m from
  // the elbow" is the forearm's distance.
  void placed(size_t at, const std::string& placed_symbol, const std::vector<WeightedWord>& words,
              const std::vector<WeightedWord>& lead) {
    StatedNumber n = stated_number(cr_, at);
    const auto [best, fits] = pointed(n, words, true, n.whole);
    if (best <= 0.0f) return;
    auto score_of = [&](const auto& scores, const std::string& symbol) {
      for (const auto& [in, w] : scores) {
        if (in->symbol == symbol) return w;
      }
      return 0.0f;
    };
    const float own = score_of(fits, placed_symbol);
    std::vector<std::pair<const InputSpec*, float>> with_lead;
    if (own == best && lead.size() > words.size())
      with_lead = pointed(n, lead, true, n.whole).second;
    bool second = false;
    for (const auto& [in, w] : fits) {
      if (w != best || in->symbol == placed_symbol || !cr_.placed_value(in->symbol)) continue;
      if (own == best && !with_lead.empty() &&
          score_of(with_lead, in->symbol) < score_of(with_lead, placed_symbol))
        continue;
      leave(in->symbol, "", at, false);
      second = true;
    }
    if (second) cr_.unplace(placed_symbol);
  }

  // A number written as an age left unplaced: the age placed is not sure.
  void age_again(size_t at) {
    for (size_t c = 0; c < cr_.proc.inputs.size(); ++c) {
      if ((cr_.words->age_inputs & input_bit(c)) != 0) leave(cr_.proc.inputs[c].symbol, "", at, false);
    }
  }

 private:
  std::vector<CapabilityRead::ValueSpan> value_spans() const { return cr_.value_spans; }

  // The best overlap of the words with a number input among `among`, and
  // those inputs (the ones the number fits, unless `fitting` is false) with
  // their overlaps.
  std::pair<float, std::vector<std::pair<const InputSpec*, float>>> pointed(
      const StatedNumber& n, const std::vector<WeightedWord>& words, bool fitting, uint64_t among) {
    std::vector<std::pair<const InputSpec*, float>> fits;
    float best = 0.0f;
    for (size_t c = 0; c < cr_.proc.inputs.size(); ++c) {
      const InputSpec& in = cr_.proc.inputs[c];
      if (!is_number_type(in.type) || (among & input_bit(c)) == 0) continue;
      const float w = weighted_overlap(words, cr_.words->inputs[c].score, cr_.index.term_weights);
      best = std::max(best, w);
      if (!fitting || compatible(cr_, n, in)) fits.emplace_back(&in, w);
    }
    return {best, std::move(fits)};
  }

  // Takes the input's value away, with a doubt that quotes the number (and,
  // for a value read as stated, the input's value too).
  void leave(const std::string& symbol, const std::string& text, size_t at, bool held) {
    if (!cr_.placed_value(symbol)) return;
    std::string first;
    // A premise's value: a value stated as it is in another sentence ("He
    // actually weighs 95 kg.") takes none away; a correction beside it
    // ("assume 0.15 mm, corrected to 0.075 mm") does.
    size_t supposed = SIZE_MAX;
    const ClauseMarks& marks = cr_.scan.marks();
    for (const auto& v : cr_.value_spans) {
      if (v.symbol != symbol) continue;
      first = written_text(cr_.tokens, v.first, v.last);
      supposed = marks.has(v.first, ClauseMarks::premise) ? v.first : SIZE_MAX;
    }
    if (supposed != SIZE_MAX && !marks.has(at, ClauseMarks::premise) &&
        !same_sentence(cr_.tokens, supposed, at))
      return;
    cr_.unplace(symbol);
    if (held || first.empty()) {
      cr_.doubt("'" + (text.empty() ? cr_.tokens[at].text : text) + "' may be another value of " +
                symbol);
    } else {
      const CapabilityRead::FreeNumber* f = cr_.free_number(at);
      const std::string second = f ? written_text(cr_.tokens, f->at, f->last) : cr_.tokens[at].text;
      cr_.doubt(symbol + " is given two values, '" + first + "' and '" + second + "'");
    }
  }

  CapabilityRead& cr_;
};

// The words of the clause [lo, hi) that say what a number of it is, each
// once with weight 1: its words outside pairings (a pairing's name names
// its own value). Once: every number of a long clause is scored with them.
std::vector<WeightedWord> clause_words(const CapabilityRead& cr, size_t lo, size_t hi) {
  std::vector<WeightedWord> out;
  StringSet seen;
  for (size_t k = lo; k < hi && k < cr.tokens.size(); ++k) {
    // A number's unit or percent word says its kind, not what it is.
    if (cr.tokens[k].kind == TokenKind::Number) {
      if (const FractionMark mark = fraction_mark(cr.tokens, k + 1); mark.tokens != 0) {
        k += mark.tokens;
      } else if (const auto& unit = cr.unit_after(k)) {
        k += unit->tokens_used;
      }
      continue;
    }
    if (cr.tokens[k].kind != TokenKind::Word || cr.in_place(k)) continue;
    const std::vector<Token> one{cr.tokens[k]};
    for (WeightedWord& w : context_words(one, 1, 0)) {
      if (seen.insert(w.word).second) out.push_back(std::move(w));
    }
  }
  return out;
}

// A number left unplaced that is set against a placed one ("15 vs 30
// events in the treated"): which of the two is meant is not written, so
// neither is read.
void compared_with_placed(CapabilityRead& cr, size_t at) {
  const std::vector<Token>& tokens = cr.tokens;
  // A number with a group's words of its own ("12/150 events on drug vs
  // 27/148 on placebo") is the other group's.
  if (const CapabilityRead::FreeNumber* f = cr.free_number(at)) {
    for (size_t k = f->lo; k < f->hi; ++k) {
      const std::string& w = cr.scan.words()[k];
      if (listed(INDEX_GROUP_WORDS, w) || listed(REFERENCE_GROUP_WORDS, w))
        return;
    }
  }
  for (const CapabilityRead::ValueSpan& v : cr.value_spans) {
    if (!cr.placed_value(v.symbol)) continue;
    // Nothing but the "versus" between them: "15 vs 30 events", "15 of
    // 100 vs 30 of 100 treated".
    const size_t lo = std::min(v.last, at), hi = std::max(v.first, at);
    if (hi != lo + 2 || !is_versus(tokens[lo + 1]))
      continue;
    cr.unplace(v.symbol);
    cr.doubt("'" + written_text(tokens, lo, hi) + "' is not read as a value of " + v.symbol);
    return;
  }
}

// The numbers held and the stated numbers left unplaced each may take an
// input's value away; so may a placed number whose words point elsewhere.
void leave_contested_inputs(CapabilityRead& cr, const std::vector<StatedNumber>& unplaced,
                            const std::vector<std::pair<StatedNumber, std::string>>& placed) {
  if (cr.placed.empty()) return;
  Contest contest(cr);
  // Held numbers: the words of their clause (or of their form's
  // neighbourhood, for a form outside any clause), once a clause.
  std::vector<std::pair<std::pair<size_t, size_t>, std::vector<WeightedWord>>> gathered;
  for (const CapabilityRead::Held& h : cr.held) {
    const std::vector<WeightedWord>* words = nullptr;
    std::vector<WeightedWord> around;
    if (h.hi > h.lo) {
      const std::pair<size_t, size_t> key{h.lo, h.hi};
      auto it = std::find_if(gathered.begin(), gathered.end(),
                             [&](const auto& g) { return g.first == key; });
      if (it == gathered.end()) {
        gathered.emplace_back(key, clause_words(cr, h.lo, h.hi));
        it = gathered.end() - 1;
      }
      words = &it->second;
    } else {
      around = stated_number(cr, h.at).context;
      words = &around;
    }
    contest.unread(h.at, h.first, *words, h.text, h.named, true, h.foreign);
  }
  // A stated number is contested by its own words only: the clause's
  // leading words help place it, but are another number's first.
  auto own_words = [](const StatedNumber& n) {
    return std::vector<WeightedWord>(n.context.begin(),
                                     n.context.begin() + static_cast<std::ptrdiff_t>(n.own_words));
  };
  for (const StatedNumber& n : unplaced) {
    const CapabilityRead::FreeNumber* f = cr.free_number(n.at);
    contest.unread(n.at, f ? f->lo : n.at, own_words(n), written_text(cr.tokens, n.at, n.at), false,
                   false);
    compared_with_placed(cr, n.at);
    // "30 y in a 20 year old child": two ages written, neither is sure.
    if (cr.scan.marks().has(n.at, ClauseMarks::age)) contest.age_again(n.at);
  }
  for (const auto& [n, symbol] : placed) contest.placed(n.at, symbol, own_words(n), n.context);
}

}  // namespace

void read_unreadable_numbers(CapabilityRead& cr) {
  // A calendar year is no value ("in 2019"); nor is the subject's age where
  // no input is an age ("a 70 year old woman" for a body mass index): it
  // describes the subject.
  for (size_t k = 0; k < cr.tokens.size(); ++k) {
    if (describes(cr, k)) cr.used[k] = 1;
  }
  // "0.24 (SD 0.06) 1/mm": a "1/" right after a bracket that remarks on a
  // number writes that number's unit, no value of its own.
  const std::vector<Token>& tokens = cr.tokens;
  for (size_t k = 3; k + 2 < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Number || tokens[k].text != "1" ||
        !is_symbol(tokens[k - 1], ")") || !is_symbol(tokens[k + 1], "/") ||
        tokens[k + 1].space_before || tokens[k + 2].space_before)
      continue;
    size_t open = k - 1;
    while (open > 0 && !is_symbol(tokens[open], "(")) --open;
    if (open == 0 || tokens[open - 1].kind != TokenKind::Number) continue;
    if (const auto& unit = cr.unit_after(k)) {
      for (size_t t = k; t <= k + unit->tokens_used; ++t) cr.used[t] = 1;
    }
  }
  // Marked used before any phase places a value, so that no part of the
  // form ("10" of "10^400", "0" of "0x1F") is taken for the whole of it.
  for (const UnreadableNumber& u : cr.scan.unreadable()) {
    cr.doubt(unreadable_number_doubt(u));
    ++cr.reading.unread;
    for (size_t k = u.first; k <= u.last; ++k) cr.used[k] = 1;
    for (size_t k = u.first; k <= u.last; ++k) {
      if (cr.tokens[k].kind != TokenKind::Number) continue;
      bool named = false;
      for (size_t w = u.first; w <= u.last; ++w)
        named = named || cr.tokens[w].kind == TokenKind::Word;
      cr.held.push_back({k, u.first, u.text, named});
      break;
    }
  }
}

void place_numbers(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  std::vector<StatedNumber> numbers;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number || cr.used[i]) continue;
    // The 3 of 10^3 is an exponent, not a stated number.
    if (is_exponent_number(tokens, i)) continue;
    numbers.push_back(stated_number(cr, i));
    // The number's unit is read with it: the 1 of "0.2 1/day" is no number.
    const StatedNumber& n = numbers.back();
    i += n.percent ? n.mark.tokens : (n.unit ? n.unit->tokens_used : 0);
  }
  if (numbers.empty()) {
    leave_contested_inputs(cr, {}, {});
    return;
  }

  std::vector<const InputSpec*> inputs;
  {
    const StringSet used = cr.used_symbols();
    InputWalk walk(cr.proc.inputs);
    while (const InputSpec* in = next_free_number_input(walk, used)) inputs.push_back(in);
  }
  std::vector<size_t> positions;
  positions.reserve(inputs.size());
  for (const InputSpec* in : inputs) positions.push_back(input_position(cr, *in));

  const TermWeightMap& weights = cr.index.term_weights;
  auto words_of = [&](size_t c) -> const StringSet& {
    return cr.words->inputs[positions[c]].score;
  };
  // A number is scored for an input only when its words are read for it;
  // an input that alone has the kind of the number's unit takes 1 more.
  auto readable = [&](const StatedNumber& n, size_t c) {
    return (n.whole & input_bit(positions[c])) != 0 && compatible(cr, n, *inputs[c]);
  };
  ScoreMatrix m(numbers.size(), std::vector<float>(inputs.size(), 0.0f));
  for (size_t r = 0; r < numbers.size(); ++r) {
    const size_t only = only_input_of_unit(cr, numbers[r]);
    for (size_t c = 0; c < inputs.size(); ++c) {
      if (!readable(numbers[r], c)) continue;
      m[r][c] = weighted_overlap(numbers[r].context, words_of(c), weights);
      if (positions[c] == only) m[r][c] += 1.0f;
      if (positions[c] == numbers[r].by_symbol) m[r][c] += 1.0f;
    }
  }
  Assignment a = assign_one_to_one(m, 1.5f);

  std::vector<OutputWords> outputs;
  outputs.reserve(cr.proc.outputs.size());
  for (const OutputSpec& out : cr.proc.outputs) {
    OutputWords ow;
    ow.meaning = word_set(content_words(out.meaning));
    ow.meaning_and_symbol = ow.meaning;
    insert_split_stems(ow.meaning_and_symbol, lower_case_text(out.symbol), '_');
    outputs.push_back(std::move(ow));
  }

  // One number left and one required input left, with no word evidence
  // either way: the number is that input's when the input has no words of
  // its own and no output claims the words around the number.
  if (a.free_rows.size() == 1) {
    const size_t r = a.free_rows[0];
    const size_t* required = nullptr;
    size_t required_count = 0;
    for (const size_t& c : a.free_columns) {
      if (!inputs[c]->required) continue;
      if (required_count++ == 0) required = &c;
    }
    const bool row_is_zero =
        std::all_of(m[r].begin(), m[r].end(), [](float x) { return x == 0.0f; });
    if (required_count == 1 && row_is_zero && readable(numbers[r], *required) &&
        described_by_collection_words(*inputs[*required]) &&
        std::none_of(outputs.begin(), outputs.end(), [&](const OutputWords& ow) {
          return weighted_overlap(numbers[r].context, ow.meaning, weights) > 0.0f;
        })) {
      a.pairs.emplace_back(r, *required);
      a.free_rows.clear();
    }
  }

  std::vector<std::pair<StatedNumber, std::string>> placed;
  for (const auto& [r, c] : a.pairs) {
    const StatedNumber& n = numbers[r];
    const float w = weighted_overlap(n.context, words_of(c), weights);
    for (const OutputWords& ow : outputs) {
      if (weighted_overlap(n.context, ow.meaning_and_symbol, weights) > w) {
        cr.doubt("the words before " + tokens[n.at].text + " describe a result, not " +
                 inputs[c]->symbol);
        break;
      }
    }
    cr.place(inputs[c]->symbol, number_value(cr, n, *inputs[c]));
    // The number and its unit or "%" are read: the wording checks skip them.
    const size_t extra = n.percent ? n.mark.tokens : (n.unit ? n.unit->tokens_used : 0);
    cr.value_spans.push_back({inputs[c]->symbol, n.at, n.at + extra});
    for (size_t k = 0; k <= extra; ++k) cr.used[n.at + k] = 1;
    placed.emplace_back(n, inputs[c]->symbol);
  }
  cr.reading.unread += a.free_rows.size();
  std::vector<StatedNumber> unplaced;
  for (const size_t r : a.free_rows) unplaced.push_back(numbers[r]);
  leave_contested_inputs(cr, unplaced, placed);
  keep_counts_with_totals(cr);
  // The words a placed number was read with are read too: the wording
  // checks do not ask about "every" of "every 12 h".
  for (const auto& [n, symbol] : placed) {
    if (!cr.placed_value(symbol)) continue;
    if (const CapabilityRead::FreeNumber* f = cr.free_number(n.at)) {
      for (size_t k = f->lo; k < f->hi; ++k) {
        if (tokens[k].kind == TokenKind::Word) cr.used[k] = 1;
      }
    }
  }
}

namespace {

// Words written before a choice that say it is not the one: "not the
// three element model", "other than male". The first token of them, or
// SIZE_MAX when the choice is written plainly.
size_t choice_negation(const std::vector<Token>& tokens, size_t first) {
  size_t k = first;
  while (k > 0 && (is_word(tokens[k - 1], "the") || is_word(tokens[k - 1], "a") ||
                   is_word(tokens[k - 1], "an") || is_word(tokens[k - 1], "by") ||
                   is_word(tokens[k - 1], "with") || is_word(tokens[k - 1], "using") ||
                   is_word(tokens[k - 1], "via")))
    --k;
  if (k == 0 || tokens[k - 1].kind != TokenKind::Word) return SIZE_MAX;
  const std::string_view w = tokens[k - 1].lower;
  if (w == "not" || w == "no" || w == "never" || w == "without" || w == "except" || w == "nor" ||
      w == "neither" || w == "non")
    return k - 1;
  if (k < 2 || tokens[k - 2].kind != TokenKind::Word) return SIZE_MAX;
  const std::string_view v = tokens[k - 2].lower;
  if ((w == "than" && (v == "other" || v == "rather")) || (w == "of" && v == "instead") ||
      (w == "but" && v == "anything"))
    return k - 2;
  return SIZE_MAX;
}

// An alternative written against the choice from `first` to `last`
// ("linear or log"): the span the doubt quotes.
std::optional<std::pair<size_t, size_t>> choice_alternative(const std::vector<Token>& tokens,
                                                            size_t first, size_t last) {
  const size_t n = tokens.size();
  if (last + 1 < n && (is_word(tokens[last + 1], "or") || is_word(tokens[last + 1], "nor")))
    return std::pair{first, std::min(last + 2, n - 1)};
  if (first > 0 && (is_word(tokens[first - 1], "or") || is_word(tokens[first - 1], "nor")))
    return std::pair{first > 1 ? first - 2 : first - 1, last};
  return std::nullopt;
}

// Where the words around a choice written from `first` to `last` say it is
// not the value (the clause check of every form): the span the doubt quotes.
std::optional<std::pair<size_t, size_t>> choice_held(const CapabilityRead& cr,
                                                     const InputSpec& input, size_t first,
                                                     size_t last) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  // A "?" against the choice in mid-question doubts it; the question's own
  // mark at its end does not.
  // But "..., the far end is infinite?" in a question that asks nothing
  // else asks whether it is.
  if (last + 1 < n && is_symbol(tokens[last + 1], "?") && last + 2 >= n) {
    if (first == 0 || !(is_word(tokens[first - 1], "is") || is_word(tokens[first - 1], "are")))
      return std::nullopt;
    // "what is the BMR if the sex is male?", "calculate ...": the mark is
    // the question's.
    for (size_t k = 0; k < first; ++k) {
      if (tokens[k].kind != TokenKind::Word) continue;
      const std::string_view w = tokens[k].lower;
      if (w == "what" || w == "whats" || w == "how" || w == "which") return std::nullopt;
      const bool opens = k == 0 || (tokens[k - 1].kind == TokenKind::Symbol &&
                                    std::string_view(".?!;:,").find(tokens[k - 1].text) !=
                                        std::string_view::npos);
      if (opens && is_question_verb(w)) return std::nullopt;
    }
    size_t from = first - 1;
    while (from > 0 && !is_symbol(tokens[from - 1], ",") && !is_symbol(tokens[from - 1], ";") &&
           !is_symbol(tokens[from - 1], ":") && !is_symbol(tokens[from - 1], "."))
      --from;
    // "..., if the sex is male?": a premise.
    if (is_word(tokens[from], "if")) return std::nullopt;
    return std::pair{from, last + 1};
  }
  const size_t at = static_cast<size_t>(&input - cr.proc.inputs.data());
  return form_held(cr, first, last, input_bit(at), FormShape::choice);
}

// Words people write for a choice: "a 40 year old woman" is female.
constexpr std::pair<std::string_view, std::string_view> kChoiceWords[] = {
    {"woman", "female"}, {"women", "female"}, {"girl", "female"}, {"lady", "female"},
    {"man", "male"},     {"men", "male"},     {"boy", "male"},
};

std::string_view choice_word(std::string_view piece) {
  for (const auto& [written, choice] : kChoiceWords) {
    if (piece == written) return choice;
  }
  return piece;
}

}  // namespace

std::vector<std::pair<size_t, std::string>> word_pieces(const std::vector<Token>& tokens) {
  std::vector<std::pair<size_t, std::string>> pieces;
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    const std::string_view text = tokens[k].lower;
    size_t i = 0;
    while (i <= text.size()) {
      size_t dash = text.find('-', i);
      if (dash == std::string_view::npos) dash = text.size();
      if (dash > i) pieces.emplace_back(k, without_apostrophes(text.substr(i, dash - i)));
      i = dash + 1;
    }
  }
  return pieces;
}

bool choice_written(const QuestionScan& scan, const std::vector<std::string>& words) {
  const StringSet& set = scan.piece_set();
  for (const std::string& w : words) {
    bool found = set.contains(std::string_view(w));
    for (const auto& [written, choice] : kChoiceWords) found = found || (choice == w && set.contains(written));
    if (!found) return false;
  }
  return !words.empty();
}

std::vector<size_t> choice_matches(const std::vector<std::pair<size_t, std::string>>& pieces,
                                   const std::vector<std::string>& words) {
  std::vector<size_t> at;
  const size_t m = words.size();
  if (m == 0 || m > pieces.size()) return at;
  if (m == 1) {
    for (size_t s = 0; s < pieces.size(); ++s) {
      if (choice_word(pieces[s].second) == words[0]) at.push_back(s);
    }
    return at;
  }
  std::vector<std::string_view> want(words.begin(), words.end());
  std::sort(want.begin(), want.end());
  std::vector<std::string_view> got(m);
  for (size_t s = 0; s + m <= pieces.size(); ++s) {
    // A window that opens with a word of no choice is none.
    if (std::find(want.begin(), want.end(), choice_word(pieces[s].second)) == want.end()) continue;
    for (size_t j = 0; j < m; ++j) got[j] = choice_word(pieces[s + j].second);
    std::sort(got.begin(), got.end());
    if (got == want) at.push_back(s);
  }
  return at;
}

void place_choices(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const StringSet used = cr.used_symbols();
  InputWalk walk(cr.proc.inputs);
  const std::vector<std::pair<size_t, std::string>>* pieces = nullptr;
  while (const InputSpec* in = next_free_choice_input(walk, used)) {
    if (!pieces) pieces = &cr.scan.pieces();
    const std::string* found = nullptr;
    size_t count = 0;
    std::string negated;
    std::string alternative;  // written against the one choice found
    // Where each choice is written; a choice written only inside another's
    // words ("linear" of "linear-up/log-down") is not written itself.
    const std::vector<std::vector<std::string>>& choice_words =
        cr.words->choice_words[static_cast<size_t>(in - cr.proc.inputs.data())];
    const std::vector<std::vector<size_t>>& matches =
        cr.choice_hits()[static_cast<size_t>(in - cr.proc.inputs.data())];
    std::vector<size_t> lengths;
    for (const std::vector<std::string>& words : choice_words) lengths.push_back(words.size());
    auto inside_another = [&](size_t c, size_t s) {
      for (size_t o = 0; o < matches.size(); ++o) {
        if (o == c || lengths[o] <= lengths[c]) continue;
        for (const size_t t : matches[o]) {
          if (t <= s && s + lengths[c] <= t + lengths[o]) return true;
        }
      }
      return false;
    };
    for (size_t c = 0; c < in->choices.size(); ++c) {
      const std::string& choice = in->choices[c];
      const std::vector<std::string>& cw = choice_words[c];
      bool plain = false;
      for (const size_t s : matches[c]) {
        if (plain) break;
        if (inside_another(c, s)) continue;
        const size_t first = (*pieces)[s].first, last = (*pieces)[s + cw.size() - 1].first;
        size_t negation = choice_negation(tokens, first);
        // "non-male": a negation written against the choice.
        if (s > 0 && (*pieces)[s - 1].first == first && (*pieces)[s - 1].second == "non") negation = first;
        if (negation == SIZE_MAX) {
          // "linear or log", "male?", "(male?)", "if the end were sealed",
          // "sealed end in the other cell": no choice written as the one meant.
          const auto held = choice_held(cr, *in, first, last);
          if (!held) {
            plain = true;
            const auto other = choice_alternative(tokens, first, last);
            alternative = other ? written_text(tokens, other->first, other->second) : "";
          } else if (negated.empty()) {
            negated = written_text(tokens, held->first, held->second);
          }
        } else if (negated.empty()) {
          negated = written_text(tokens, negation, last);
        }
      }
      if (!plain) continue;
      if (count++ == 0) found = &choice;
    }
    // Two choices written: the several values of the table; one written
    // against "or" and a word that is no choice ("linear or log"): neither.
    if (count == 1 && !alternative.empty()) {
      cr.doubt("'" + alternative + "' is not read as a value of " + in->symbol);
    } else if (count == 1) {
      cr.place(in->symbol, InputValue::text(*found));
    } else if (count >= 2) {
      cr.doubt("several values of " + in->symbol + " are written");
    } else if (!negated.empty()) {
      cr.doubt("'" + negated + "' is not read as a value of " + in->symbol);
    }
  }
}

}  // namespace jx::ask
