// Numbers that describe rather than state: the subject's age as written
// ("45 years old", "aged 45", "man, 50 years, 90 kg") and calendar years
// ("in 2019", "from 2015 to 2020").
#include "jx/capability_reading.h"
#include "jx/num.h"  // all_ascii_digits
#include "jx/question_values.h"
#include "marking.h"

namespace jx::ask::marking {

namespace {

// "50 years" at k as a clause of its own among the subject's description: a
// person of the question's, not someone else's, within the clauses around
// it that hold nothing but a short value or word ("man, 50 years, 90 kg",
// "50 years, 90 kg, male"). "for 50 years", "50 years ago" are no such
// clause. One a question: past the clause of its number, where a search
// goes from a clause's mark depends on that mark alone, and is read once.
class DescribedAges {
 public:
  explicit DescribedAges(const MarkingState& st) : st_(st) {}

  bool at(size_t k) {
    if (!(k == 0 || clause_end(k - 1)) || !clause_end(k + 2)) return false;
    // "10 years, 3 years after his stroke": years that the next clause
    // dates are no age.
    for (size_t t = k + 3; t < st_.n && !clause_end(t); ++t) {
      const WordInfo* info = st_.infos[t];
      if (info && (info->event || info->state == WordRole::past)) return false;
    }
    auto fits = [&](Found f) {
      // "man, 85 kg, 178 cm, 2 years": no man is 2.
      return f == Found::person || (f == Found::grown && st_.tokens[k].value >= 16.0);
    };
    return (k > 0 && fits(search(k - 1, -1))) || fits(search(k + 2, 1));
  }

 private:
  // What a search finds: no person of the subject's, one, or a grown one.
  enum class Found : int8_t { unread, none, person, grown };

  bool clause_end(size_t t) const { return t >= st_.n || st_.ends_clause_at(t); }

  // A relation only where it is the subject: "BMR of her father: 70 years".
  bool subject_at(size_t t) const {
    return st_.person_at(t) != PersonKind::none && !st_.has(t, ClauseMarks::elsewhere) &&
           st_.infos[t] &&
           (st_.infos[t]->person != PersonKind::relation || st_.words[t] == st_.subject.word);
  }

  // Across marks that end a clause (not a sentence), a few tokens a clause,
  // each clause crossed a value of the description ("man, 90 kg, 180 cm,
  // 50 years"); "man, 90 kg, widowed, 5 years" dates the widowhood.
  Found search(size_t from, int step) {
    std::vector<Found>& memo = step > 0 ? forward_ : backward_;
    if (memo.empty()) memo.assign(st_.n, Found::unread);
    std::vector<size_t> crossed;  // clause marks whose search this one is
    const Found found = walk(from, step, memo, crossed);
    for (const size_t mark : crossed) memo[mark] = found;
    return found;
  }

  Found walk(size_t from, int step, const std::vector<Found>& memo,
             std::vector<size_t>& crossed) const {
    const auto& tokens = st_.tokens;
    size_t in_clause = 0;
    bool valued = true;  // the clause of "N years" itself
    for (size_t t = from; t<st_.n; t = step> 0 ? t + 1 : t - 1) {
      if (st_.ends_sentence_at(t) || is_symbol(tokens[t], "(") || is_symbol(tokens[t], ")"))
        return Found::none;
      if (st_.ends_clause_at(t)) {
        if (!valued) return Found::none;
        if (memo[t] != Found::unread) return memo[t];
        crossed.push_back(t);
        in_clause = 0;
        valued = false;
      } else if (tokens[t].kind == TokenKind::Number) {
        // "type 2 diabetes, 7 years": a number inside a name describes;
        // one with a unit or opening its clause ("2 children") is a value.
        valued = valued || read_stated_unit(tokens, t).has_value() || t == 0 ||
                 st_.ends_clause_at(t - 1);
        ++in_clause;
      } else if (++in_clause > 3) {
        return Found::none;
      } else if (subject_at(t)) {
        const std::string_view w = st_.word(t);
        const bool grown = w == "man" || w == "woman" || w == "male" || w == "female" ||
                           w == "gentleman" || w == "lady" || w == "adult";
        return grown ? Found::grown : Found::person;
      }
      if (t == 0 && step < 0) return Found::none;
    }
    return Found::none;
  }

  const MarkingState& st_;
  std::vector<Found> forward_, backward_;
};

// The tokens [first, last] of an age form around the number at k, or
// nothing.
std::optional<std::pair<size_t, size_t>> age_form(const MarkingState& st, DescribedAges& described,
                                                  size_t k) {
  const auto& tokens = st.tokens;
  const size_t n = st.n;
  auto word = [&](size_t t) { return st.word(t); };
  size_t first = k, last = k;
  bool form = false;
  // After the number.
  const std::string_view a = word(k + 1), b = word(k + 2), c = word(k + 3);
  if ((a == "years" || a == "year" || a == "yrs" || a == "yr" || a == "y") && b == "old") {
    last = k + 2;
    form = true;
  } else if ((a == "years" || a == "year") && b == "of" && c == "age") {
    last = k + 3;
    form = true;
  } else if (k + 2 < n && is_symbol(tokens[k + 1], "-") && !tokens[k + 1].space_before &&
             !tokens[k + 2].space_before &&
             (b == "year-old" || b == "yr-old" || b == "years-old" || b == "year")) {
    last = k + 2;
    form = true;
    if (b == "year" && word(k + 3) == "old") last = k + 3;
  } else if (a == "year-old" || a == "yr-old" || a == "yo") {
    last = k + 1;
    form = true;
  } else if ((a == "y" || a == "yrs") && tokens[k + 1].space_before) {
    last = k + 1;
    form = true;
    if (a == "y" && k + 3 < n && is_symbol(tokens[k + 2], "/") && word(k + 3) == "o") last = k + 3;
  } else if ((a == "years" || a == "year" || a == "yr") && described.at(k)) {
    last = k + 1;
    form = true;
  }
  // Before it.
  // "30 years of age 20 years after surgery": an age word of the form
  // before is none of this number's.
  if (k >= 1 && (word(k - 1) == "aged" || word(k - 1) == "age") &&
      !st.has(k - 1, ClauseMarks::age_word)) {
    first = k - 1;
    form = true;
  } else if (k >= 2 &&
             (is_symbol(tokens[k - 1], ":") || word(k - 1) == "is" || word(k - 1) == "was" ||
              word(k - 1) == "were" || word(k - 1) == "been" || word(k - 1) == "of" ||
              is_symbol(tokens[k - 1], "=") || (word(k - 1) == "at" && word(k - 2) == "age"))) {
    // "age: 45", "age is 45", "the age was 45", "had his age been 45",
    // "with the age at 45", "an age of 45", the meaning's own "an age in
    // years of 45".
    size_t t = k - 1;
    while (t > 0 && t + 4 >= k &&
           (word(t - 1) == "in" || word(t - 1) == "years" || word(t - 1) == "year"))
      --t;
    if (t > 0 && word(t - 1) == "age") {
      first = t - 1;
      form = true;
    }
  }
  if (!form) return std::nullopt;
  // An age is a plain number of years: "age 4 mg/L" writes none.
  if (last == k && read_stated_unit(tokens, k)) return std::nullopt;
  // "aged 45 years" reads whole.
  if (first < k && last == k && (a == "years" || a == "yrs")) last = k + 1;
  return std::pair{first, last};
}

}  // namespace

// The numbers written as the subject's age: "45 years old", "45-year-old",
// "45 yo", "45 y", "45 yrs", "45 y/o", "45 years of age", "aged 45", "age
// 45", "age: 45", "age is 45", "age was 45", "age of 45", and "45 years"
// as a clause of its own in the subject's description ("man, 50 years, 90
// kg"); never after a word of an event ("at age 20", "since 20", "when 20
// years old").
void mark_ages(MarkingState& st) {
  auto event = [&](size_t t) { return st.infos[t] && st.infos[t]->event; };
  DescribedAges described(st);
  for (size_t k = 0; k < st.n; ++k) {
    if (st.tokens[k].kind != TokenKind::Number) continue;
    const auto form = age_form(st, described, k);
    if (!form) continue;
    const auto [first, last] = *form;
    if (first > 0 && event(first - 1)) continue;
    if (first > 1 && st.word(first - 1) == "the" && event(first - 2)) continue;
    st.flags[k] |= ClauseMarks::age;
    for (size_t t = first; t <= last; ++t) {
      if (t != k) st.flags[t] |= ClauseMarks::age_word;
    }
  }
}

// A whole number from 1800 to 2100 with no unit, after "in", "since", "from",
// "until", "by", "during", beside a month or season, or after "of" a month,
// and followed by nothing that makes it a quantity ("in 1750 person-months"
// is none): a calendar year. "from 2015 to 2020" writes two.
void mark_years(MarkingState& st) {
  const auto& tokens = st.tokens;
  const auto& infos = st.infos;
  const size_t n = st.n;
  auto word = [&](size_t k) { return st.word(k); };
  size_t last_year = SIZE_MAX;
  for (size_t k = 0; k < n; ++k) {
    const Token& t = tokens[k];
    if (t.kind != TokenKind::Number || t.text.size() != 4 || !all_ascii_digits(t.text) ||
        t.value < 1800 || t.value > 2100)
      continue;
    // "In 2019 m = 56 kg": a unit's word that names the next pairing is
    // no unit of the year.
    if (const auto unit = read_stated_unit(tokens, k);
        unit && pairing_mark(tokens, k + 1 + unit->tokens_used).tokens == 0)
      continue;
    if (k + 1 < n) {
      const Token& next = tokens[k + 1];
      if (next.kind == TokenKind::Number || next.kind == TokenKind::List) continue;
      if (next.kind == TokenKind::Symbol &&
          (next.text == "%" || next.text == "/" || next.text == "*" || next.text == "^"))
        continue;
      // "In 2019 m = 56 kg": the word after it names a value of its own.
      const WordInfo* after = infos[k + 1];
      if (next.kind == TokenKind::Word && !(after && (after->free || after->month)) &&
          word(k + 1) != "and" && word(k + 1) != "or" && word(k + 1) != "but" &&
          pairing_mark(tokens, k + 2).tokens == 0)
        continue;
    }
    const std::string_view before = k > 0 ? word(k - 1) : "";
    auto is = [&](size_t t, bool WordInfo::*flag) { return t < n && infos[t] && infos[t]->*flag; };
    bool year = (k > 0 && (is(k - 1, &WordInfo::year_lead) || is(k - 1, &WordInfo::month))) ||
                is(k + 1, &WordInfo::month);
    if (!year && before == "of" && k >= 2) {
      const std::string_view of = word(k - 2);
      year = is(k - 2, &WordInfo::month) || of == "year";
    }
    // "from 2015 to 2020", "2015-2020".
    if (!year && last_year != SIZE_MAX && k >= 2 && last_year == k - 2 &&
        (before == "to" || before == "until" || before == "and" || is_symbol(tokens[k - 1], "-")))
      year = true;
    if (!year) continue;
    st.flags[k] |= ClauseMarks::year;
    last_year = k;
  }
}

}  // namespace jx::ask::marking
