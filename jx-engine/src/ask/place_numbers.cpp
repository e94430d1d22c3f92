// The placing phases of reading a capability that concern numbers and
// choices: first the numbers written in forms the reader does not take
// whole, which no phase may place; then the stated numbers paired
// one-to-one with the numeric inputs by the words around them (only where
// the unit fits the input's kind), and the choices that the question names.
#include <algorithm>
#include <cmath>
#include <limits>

#include "capability_read.h"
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
};

// The unit's dimension fits the input's kind, and an integer input gets a
// whole number that is not a percentage.
bool compatible(const CapabilityRead& cr, const StatedNumber& n, const InputSpec& input) {
  if (const Dim* dim = cr.kind_dim(input)) {
    if (!n.unit || !dims_equal(n.unit->unit.dim, *dim)) return false;
  } else if (n.unit && !units::dim_is_dimensionless(n.unit->unit.dim)) {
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
  // A percentage for an input stated in percent stays as written; a
  // per-mille value is then read in percent.
  if (n.percent) {
    const bool in_percent = lower_case_text(input.meaning).find("percent") != std::string::npos;
    const int digits = n.mark.digits - (in_percent ? 2 : 0);
    if (digits > 0) return InputValue::real(written_fraction(t, digits));
  }
  if (input.type == "integer") return InputValue::integer(saturating_cast<int64_t>(t.value));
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

StatedNumber stated_number(const std::vector<Token>& tokens, size_t i) {
  StatedNumber n;
  n.at = i;
  n.unit = read_unit_after_number(tokens, i);
  n.mark = fraction_mark(tokens, i + 1);
  n.percent = n.mark.tokens != 0;
  // A percent word is no unit ("percent" would read as one).
  if (n.percent && !is_symbol(tokens[i + 1], "%")) n.unit.reset();
  const size_t extra = n.percent ? n.mark.tokens : (n.unit ? n.unit->tokens_used : 0);
  n.context = context_words(tokens, i, extra);
  return n;
}

// A number held outside a pairing ("140 kg, corrected to 70 kg", "between
// 70 kg and 140 kg", "45 (SD 5) year old") may be the value of an input that
// another clause gave one: the input whose words stand around it (those
// that share the most, when several do); with no such words, any input of
// its unit's kind, or for a pure number the input whose value was written
// last before it; and, in brackets right after a value ("45 (SD 5)"), that
// value's input. Such an input is left without value rather than keep
// either number.
void leave_contested_inputs(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  auto leave = [&cr](const std::string& symbol, const std::string& text) {
    if (!cr.placed_value(symbol)) return;
    cr.unplace(symbol);
    cr.doubt("'" + text + "' may be another value of " + symbol);
  };
  if (cr.placed.empty()) return;
  // Made as needed: the inputs' words, and each held number read as stated.
  std::vector<std::optional<StringSet>> words(cr.proc.inputs.size());
  std::vector<std::optional<StatedNumber>> stated(cr.held.size());
  auto stated_at = [&](size_t i) -> const StatedNumber& {
    if (!stated[i]) stated[i] = stated_number(tokens, cr.held[i].at);
    return *stated[i];
  };
  for (size_t i = 0; i < cr.held.size(); ++i) {
    const CapabilityRead::Held& h = cr.held[i];
    if (cr.in_place(h.at)) continue;  // a place's numbers are its name's or none
    if (h.first >= 2 && is_symbol(tokens[h.first - 1], "(")) {
      for (const auto& [symbol, last] : cr.value_ends) {
        if (last + 2 == h.first) leave(symbol, h.text);
      }
    }
    StatedNumber n = stated_at(i);
    // The words around every number of its clause count for each: the 1 of
    // "a rate of 0.2 1/day" is about a rate too.
    for (size_t j = 0; j < cr.held.size(); ++j) {
      if (j == i || cr.held[j].first != h.first) continue;
      const std::vector<WeightedWord>& more = stated_at(j).context;
      n.context.insert(n.context.end(), more.begin(), more.end());
    }
    // The name of a pairing written after the number ("...in 2019: SNR1 =
    // 10") names its own value, not this one.
    for (const auto& [name, end] : cr.places) {
      if (name <= h.at) continue;
      const std::string stem = stem_word(tokens[name].lower);
      std::erase_if(n.context, [&stem](const WeightedWord& w) { return w.word == stem; });
    }
    // The words decide where they point, to an input the number fits or not
    // ("a rate of 0.2 1/day" is about a rate, whatever its unit reads).
    std::vector<std::pair<const InputSpec*, float>> fits;
    float best = 0.0f;
    for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
      const InputSpec& in = cr.proc.inputs[c];
      if (!is_number_type(in.type)) continue;
      if (!words[c]) words[c] = input_words(in);
      const float w = weighted_overlap(n.context, *words[c], cr.index.term_weights);
      best = std::max(best, w);
      if (compatible(cr, n, in)) fits.emplace_back(&in, w);
    }
    const bool by_unit = std::any_of(fits.begin(), fits.end(),
                                     [&cr](const auto& f) { return cr.kind_dim(*f.first); });
    if (best > 0.0f || by_unit) {
      for (const auto& [in, w] : fits) {
        if (best > 0.0f ? w == best : cr.kind_dim(*in) != nullptr) leave(in->symbol, h.text);
      }
      continue;
    }
    // A pure number with no input's words around it ("40, corrected to
    // 20", "91 (SD 22.75)%"): the value written last before it, unless a
    // place that gave none stands nearer ("level = 0. 9"). A name's number
    // ("5-FU", "zz = 1.0") is no other value.
    if (h.named) continue;
    const std::pair<std::string, size_t>* nearest = nullptr;
    for (const auto& e : cr.value_ends) {
      if (e.second < h.at && (!nearest || e.second > nearest->second)) nearest = &e;
    }
    if (!nearest) continue;
    const bool place_nearer = std::any_of(cr.places.begin(), cr.places.end(), [&](const auto& p) {
      return p.second <= h.at && p.second > nearest->second + 1;
    });
    if (place_nearer) continue;
    for (const auto& [in, w] : fits) {
      if (in->symbol == nearest->first) leave(in->symbol, h.text);
    }
  }
}

}  // namespace

void read_unreadable_numbers(CapabilityRead& cr) {
  // Marked used before any phase places a value, so that no part of the
  // form ("10" of "10^400", "0" of "0x1F") is taken for the whole of it.
  for (const UnreadableNumber& u : unreadable_numbers(cr.tokens)) {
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
    numbers.push_back(stated_number(tokens, i));
  }
  if (numbers.empty()) {
    leave_contested_inputs(cr);
    return;
  }

  std::vector<const InputSpec*> inputs;
  {
    const StringSet used = cr.used_symbols();
    InputWalk walk(cr.proc.inputs);
    while (const InputSpec* in = next_free_number_input(walk, used)) inputs.push_back(in);
  }
  std::vector<StringSet> words;
  words.reserve(inputs.size());
  for (const InputSpec* in : inputs) words.push_back(input_words(*in));

  const TermWeightMap& weights = cr.index.term_weights;
  ScoreMatrix m(numbers.size(), std::vector<float>(inputs.size(), 0.0f));
  for (size_t r = 0; r < numbers.size(); ++r) {
    for (size_t c = 0; c < inputs.size(); ++c) {
      if (compatible(cr, numbers[r], *inputs[c]))
        m[r][c] = weighted_overlap(numbers[r].context, words[c], weights);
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
    if (required_count == 1 && row_is_zero && compatible(cr, numbers[r], *inputs[*required]) &&
        described_by_collection_words(*inputs[*required]) &&
        std::none_of(outputs.begin(), outputs.end(), [&](const OutputWords& ow) {
          return weighted_overlap(numbers[r].context, ow.meaning, weights) > 0.0f;
        })) {
      a.pairs.emplace_back(r, *required);
      a.free_rows.clear();
    }
  }

  for (const auto& [r, c] : a.pairs) {
    const StatedNumber& n = numbers[r];
    const float w = weighted_overlap(n.context, words[c], weights);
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
    cr.value_ends.emplace_back(inputs[c]->symbol, n.at + extra);
    for (size_t k = 0; k <= extra; ++k) cr.used[n.at + k] = 1;
  }
  cr.reading.unread += a.free_rows.size();
  leave_contested_inputs(cr);
}

void place_choices(CapabilityRead& cr) {
  const std::vector<std::string> w = word_token_texts(cr.tokens);
  const StringSet used = cr.used_symbols();
  InputWalk walk(cr.proc.inputs);
  while (const InputSpec* in = next_free_choice_input(walk, used)) {
    const std::string* found = nullptr;
    size_t count = 0;
    for (const std::string& choice : in->choices) {
      const std::vector<std::string> cw = phrase_words(choice);
      if (cw.empty() || cw.size() > w.size()) continue;
      if (std::search(w.begin(), w.end(), cw.begin(), cw.end()) == w.end()) continue;
      if (count++ == 0) found = &choice;
    }
    if (count == 1) {
      cr.place(in->symbol, InputValue::text(*found));
    } else if (count >= 2) {
      cr.doubt("several values of " + in->symbol + " are written");
    }
  }
}

}  // namespace jx::ask
