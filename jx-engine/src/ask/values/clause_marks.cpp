// What the words around a question's numbers say of them whatever the
// capability: whom a clause is about, whether it states a wish, a plan, a
// condition or a past state, which numbers are calendar years and which are
// written as the subject's age. Read once a question (QuestionScan::marks).
#include <algorithm>

#include "../capability_read.h"
#include "jx/capability_reading.h"
#include "jx/num.h"  // all_ascii_digits
#include "jx/question_values.h"
#include "jx/question_words.h"  // is_question_verb
#include "jx/units.h"

namespace jx::ask {

bool ends_clause(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  const bool at_end = k + 1 >= tokens.size();
  switch (t.text[0]) {
    case ',':
    case ';':
    case ':':
      return at_end || tokens[k + 1].space_before || tokens[k + 1].kind != TokenKind::Number;
    case '.':
    case '?':
    case '!':
      return at_end || (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
    case '(':
    case ')':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

bool hedging_if(const std::vector<Token>& tokens, size_t k) {
  if (k + 1 >= tokens.size() || !is_word(tokens[k], "if")) return false;
  const Token& next = tokens[k + 1];
  return is_word(next, "that") || is_word(next, "any") || is_word(next, "so") ||
         is_word(next, "ever");
}

namespace {

// The end of a sentence: after it, a clause about someone else is over.
bool ends_sentence(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (is_symbol(t, ";")) return true;
  if (!(is_symbol(t, ".") || is_symbol(t, "?") || is_symbol(t, "!"))) return false;
  return k + 1 >= tokens.size() ||
         (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
}

using Person = PersonKind;

// The table entry of a word, or nullptr.
using Infos = std::vector<const WordInfo*>;

Person person_of(const WordInfo* info) { return info ? info->person : Person::none; }

// The person named later is not the subject: another sex, a relation, a
// child of a grown subject. A generic word ("the patient") names the subject
// again.
bool someone_else(Person subject, std::string_view subject_word, Person later,
                  std::string_view later_word) {
  if (later_word == subject_word) return false;
  // "a 30-year-old patient ... a 20 year old child": a child of a grown
  // subject is someone else.
  if (later == Person::young) return subject != Person::young;
  if (later == Person::generic || subject == Person::generic) return later == Person::relation;
  if (later == Person::relation) return true;
  return later != subject;
}

// The token at k is written before a noun of the phrase that ends at the
// noun: an article, a number, a unit, an age's word ("with a 20 year old
// child" begins at "a").
bool leads_noun(const Token& t, std::string_view w) {
  if (t.kind == TokenKind::Number) return true;
  if (t.kind == TokenKind::Symbol) return t.text == "-" && !t.space_before;
  if (t.kind != TokenKind::Word) return false;
  if (w == "a" || w == "an" || w == "the" || w == "one" || w == "year" || w == "years" ||
      w == "old" || w.find("-old") != std::string_view::npos)
    return true;
  return static_cast<bool>(units::parse_unit_text(t.text));
}

// A word that says its clause is about the subject: a relative word, a
// pronoun, a person, a possessive of the subject.
bool refers_to_subject(const WordInfo* info) {
  if (!info) return false;
  if (info->person != Person::none) return true;
  return info->free && (info->role == WordRole::relative || info->role == WordRole::pronoun ||
                        info->role == WordRole::possessive);
}

// A past participle after "had": "had weighed", "had been", "had lost".
bool is_participle(std::string_view w) {
  if (w.size() > 3 && w.ends_with("ed")) return true;
  constexpr std::string_view kIrregular[] = {"been",  "grown", "lost",  "gained", "become",
                                             "taken", "given", "fallen", "risen", "gone",
                                             "had",   "got",   "gotten", "done",  "made"};
  return std::find(std::begin(kIrregular), std::end(kIrregular), w) != std::end(kIrregular);
}

// The role of the word at k in a wish, plan, condition or past state, and
// the tokens it takes (two for "needs to"); plain when it has none.
std::pair<WordRole, size_t> state_role(const std::vector<std::string>& words, const Infos& infos,
                                       size_t k) {
  const WordInfo* info = infos[k];
  if (!info) return {WordRole::plain, 0};
  const std::string& w = words[k];
  if (info->pair_first && k + 1 < words.size()) {
    for (const WordPair& p : STATE_PAIRS) {
      if (p.first == w && p.second == words[k + 1]) return {p.role, 2};
    }
  }
  if (w == "had") {
    if (k + 1 < words.size() && is_participle(words[k + 1])) return {WordRole::past, 1};
    return {WordRole::plain, 0};
  }
  if (info->state != WordRole::plain) return {info->state, 1};
  return {WordRole::plain, 0};
}

// The clause after "if" at k (up to b) is written against what is: a past
// or subjunctive verb before its first value ("if he weighed", "if it were",
// "if she had been"); "if the weight is 70 kg" states a premise.
bool counterfactual(const std::vector<std::string>& words, const std::vector<Token>& tokens,
                    size_t k, size_t b) {
  for (size_t t = k + 1; t < b; ++t) {
    if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List) return false;
    const std::string_view w = words[t];
    if (w == "were" || w == "was" || w == "had" || w == "would" || w == "could" ||
        w == "might" || w == "should" || (w.size() > 3 && w.ends_with("ed")))
      return true;
  }
  return false;
}

// The numbers written as the subject's age: "45 years old", "45-year-old",
// "45 yo", "45 y", "45 yrs", "45 y/o", "45 years of age", "aged 45", "age
// 45", "age: 45", "age is 45", "age of 45"; never after a word of an event
// ("at age 20", "since 20", "when 20 years old").
void mark_ages(const std::vector<Token>& tokens, const std::vector<std::string>& words,
               const Infos& infos, std::vector<uint16_t>& flags) {
  const size_t n = tokens.size();
  auto word = [&](size_t k) -> std::string_view { return k < n ? std::string_view(words[k]) : ""; };
  for (size_t k = 0; k < n; ++k) {
    if (tokens[k].kind != TokenKind::Number) continue;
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
      if (a == "y" && k + 3 < n && is_symbol(tokens[k + 2], "/") && word(k + 3) == "o")
        last = k + 3;
    }
    // Before it.
    // "30 years of age 20 years after surgery": an age word of the form
    // before is none of this number's.
    if (k >= 1 && (word(k - 1) == "aged" || word(k - 1) == "age") &&
        (flags[k - 1] & ClauseMarks::age_word) == 0) {
      first = k - 1;
      form = true;
    } else if (k >= 2 && (is_symbol(tokens[k - 1], ":") || word(k - 1) == "is" ||
                          word(k - 1) == "of" || is_symbol(tokens[k - 1], "="))) {
      // "age: 45", "age is 45", "an age of 45", the meaning's own "an age
      // in years of 45".
      size_t a = k - 1;
      while (a > 0 && a + 4 >= k &&
             (word(a - 1) == "in" || word(a - 1) == "years" || word(a - 1) == "year"))
        --a;
      if (a > 0 && word(a - 1) == "age") {
        first = a - 1;
        form = true;
      }
    }
    if (!form) continue;
    // An age is a plain number of years: "age 4 mg/L" writes none.
    if (last == k && read_stated_unit(tokens, k)) continue;
    // "aged 45 years" reads whole.
    if (first < k && last == k && (a == "years" || a == "yrs")) last = k + 1;
    auto event = [&](size_t t) { return infos[t] && infos[t]->event; };
    if (first > 0 && event(first - 1)) continue;
    if (first > 1 && word(first - 1) == "the" && event(first - 2)) continue;
    flags[k] |= ClauseMarks::age;
    for (size_t t = first; t <= last; ++t) {
      if (t != k) flags[t] |= ClauseMarks::age_word;
    }
  }
}

// A whole number from 1800 to 2100 with no unit, after "in", "since", "from",
// "until", "by", "during", beside a month or season, or after "of" a month,
// and followed by nothing that makes it a quantity ("in 1750 person-months"
// is none): a calendar year. "from 2015 to 2020" writes two.
void mark_years(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                const Infos& infos, std::vector<uint16_t>& flags) {
  const size_t n = tokens.size();
  auto word = [&](size_t k) -> std::string_view { return k < n ? std::string_view(words[k]) : ""; };
  size_t last_year = SIZE_MAX;
  for (size_t k = 0; k < n; ++k) {
    const Token& t = tokens[k];
    if (t.kind != TokenKind::Number || t.text.size() != 4 || !all_ascii_digits(t.text) ||
        t.value < 1800 || t.value > 2100)
      continue;
    if (read_stated_unit(tokens, k)) continue;
    if (k + 1 < n) {
      const Token& next = tokens[k + 1];
      if (next.kind == TokenKind::Number || next.kind == TokenKind::List) continue;
      if (next.kind == TokenKind::Symbol &&
          (next.text == "%" || next.text == "/" || next.text == "*" || next.text == "^"))
        continue;
      const WordInfo* after = infos[k + 1];
      if (next.kind == TokenKind::Word && !(after && (after->free || after->month)) &&
          word(k + 1) != "and" && word(k + 1) != "or" && word(k + 1) != "but")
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
    flags[k] |= ClauseMarks::year;
    last_year = k;
  }
}

}  // namespace

ClauseMarks mark_clauses(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                         const std::vector<const WordInfo*>& infos) {
  ClauseMarks marks;
  const size_t n = tokens.size();
  marks.flags.assign(n, 0);
  std::vector<uint16_t>& flags = marks.flags;
  auto word = [&](size_t k) -> std::string_view { return k < n ? std::string_view(words[k]) : ""; };

  // Someone or something else: from the words that name them to the end of
  // the sentence.
  Person subject = Person::none;
  std::string subject_word;
  bool open = false;
  // "the other patient", "another cell", "whose child", "his wife" name
  // what the rest of their clause is about.
  auto open_from = [&](size_t at, bool clause_only = true) {
    open = !clause_only;
    // "for his child", "in another patient": the phrase's word too.
    if (at > 0) {
      const std::string_view lead = word(at - 1);
      if (lead == "for" || lead == "in" || lead == "with" || lead == "of" || lead == "to" ||
          lead == "at" || lead == "from" || lead == "on" || lead == "by")
        --at;
    }
    flags[at] |= ClauseMarks::scope_start;
    for (size_t t = at; t < n && !ends_sentence(tokens, t); ++t) {
      // "... for his child versus 30 of 100 controls": the comparison's
      // other side is no clause of theirs.
      if (clause_only && t > at && (ends_clause(tokens, t) || is_versus(tokens[t])))
        break;
      flags[t] |= ClauseMarks::elsewhere;
    }
  };
  // A person's word as written, without a possessive "'s": "child's".
  auto person_at = [&](size_t p) {
    if (p >= n) return Person::none;
    // "a relative permeability", "relative risk": an adjective before a
    // word of no table.
    if (word(p) == "relative" && p + 1 < n && tokens[p + 1].kind == TokenKind::Word &&
        !infos[p + 1])
      return Person::none;
    const Person found = person_of(infos[p]);
    if (found != Person::none) return found;
    const std::string& lower = tokens[p].lower;
    if (lower.size() > 2 && (lower.ends_with("'s") || lower.ends_with("\u2019s"))) {
      const std::string_view w = word(p);
      return person_of(word_info(w.substr(0, w.size() - 1)));
    }
    return found;
  };
  for (size_t k = 0; k < n; ++k) {
    if (ends_sentence(tokens, k)) {
      open = false;
      continue;
    }
    // Inside a clause about someone else already: "whose child" names no
    // further person.
    if (open || tokens[k].kind != TokenKind::Word || (flags[k] & ClauseMarks::elsewhere)) continue;
    const std::string_view w = word(k);
    const WordInfo* info = infos[k];
    if (info && info->free && info->role == WordRole::possessive) {
      // "whose child", "his 12 year old son": a person within a few words.
      for (size_t p = k + 1; p < n && p <= k + 4 && !ends_clause(tokens, p); ++p) {
        if (person_at(p) != Person::none) {
          open_from(k);
          break;
        }
      }
      if (open) continue;
    }
    if (info && info->other) {
      for (size_t p = k + 1; p < n && p <= k + 2 && !ends_clause(tokens, p); ++p) {
        if (person_at(p) != Person::none || (infos[p] && infos[p]->thing)) {
          const std::string_view article = k > 0 ? word(k - 1) : "";
          open_from(article == "the" || article == "a" || article == "an" ? k - 1 : k);
          k = p;
          break;
        }
      }
      if (open || (flags[k] & ClauseMarks::elsewhere)) continue;
    }
    const Person p = person_at(k);
    if (p == Person::none) continue;
    if (subject == Person::none) {
      subject = p;
      subject_word = std::string(w);
      continue;
    }
    if (!someone_else(subject, subject_word, p, w)) continue;
    size_t from = k;
    while (from > 0 && leads_noun(tokens[from - 1], word(from - 1)) &&
           !ends_clause(tokens, from - 1))
      --from;
    open_from(from);
  }

  mark_ages(tokens, words, infos, flags);
  mark_years(tokens, words, infos, flags);

  // Wishes, plans, conditions and past states: from their word to the end
  // of its clause. A wish or a plan is the subject's only after words that
  // name the subject ("who would weigh"); "what would the BMI be" asks.
  size_t a = 0;
  while (a < n) {
    size_t b = a;
    while (b < n && !ends_clause(tokens, b)) ++b;
    bool subject_named = false, asker_named = false, asked = false;
    size_t number = SIZE_MAX;  // the last number before, with no word of the subject after it
    size_t any_number = SIZE_MAX;  // the last number before
    for (size_t k = a; k < b; ++k) {
      if (tokens[k].kind == TokenKind::Number) number = any_number = k;
      // "which never had a distance of 300 um", "does not have ...": the
      // value that follows is not so.
      if (word(k) == "not" || word(k) == "never" || word(k) == "neither" || word(k) == "nor") {
        for (size_t t = k; t < b; ++t) {
          flags[t] |= ClauseMarks::negated;
          if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List ||
              (t + 1 < n && is_symbol(tokens[t + 1], "=")))
            break;
        }
      }
      auto [role, width] = state_role(words, infos, k);
      // "I need it for a height of 1.75 m", "he wants it for ...": the
      // result is what is wanted.
      if (role == WordRole::modal &&
          (word(k + width) == "it" || word(k + width) == "this" || word(k + width) == "them") &&
          word(k + width + 1) == "for")
        role = WordRole::plain;
      // "what is the BMI if the weight is 70 kg": a premise the question
      // asks under, stated as it is; "if he weighed 90 kg", "if the end
      // were sealed" are conditions against what is.
      if (role == WordRole::condition && word(k) == "if" && !counterfactual(words, tokens, k, b)) {
        flags[k] |= ClauseMarks::scope_start;  // still a clause of its own
        role = WordRole::plain;
      }
      // "45 if that", "if any": a hedge, no condition.
      if (hedging_if(tokens, k)) role = WordRole::plain;
      uint16_t flag = 0;
      // Said of the value before it: "a height of 1.75 m is needed", "...
      // would be ideal", "... if we could"; "if he weighed 90 kg" opens a
      // condition of its own.
      const bool if_we = role == WordRole::condition && k + 2 < n && infos[k + 1] &&
                         infos[k + 1]->free && infos[k + 1]->role == WordRole::asker &&
                         state_role(words, infos, k + 2).first == WordRole::modal;
      // "a 30-year-old patient would be ideal", "... across the patient is
      // planned": a state that ends its clause is said of all of it.
      // A structured binding is copied in: clang 14 cannot capture one.
      auto ends_on_state = [&, width = width] {
        size_t words_after = 0;
        for (size_t t = k + width; t < b; ++t) {
          if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List) return false;
          if (tokens[t].kind == TokenKind::Word && ++words_after > 2) return false;
          if (is_question_verb(word(t))) return false;
        }
        return true;
      };
      const bool of_value = (number != SIZE_MAX || (any_number != SIZE_MAX && ends_on_state())) &&
                            (role != WordRole::condition || if_we);
      // "h would be 1.75 m": a modal that does not ask ("what would the BMI
      // be", "can you ...") states a wish or a plan.
      const bool not_asking = k > a && !asked;
      if (role == WordRole::condition ||
          (role == WordRole::modal && (subject_named || of_value || not_asking))) {
        flag = ClauseMarks::condition;
      } else if (role == WordRole::measured) {
        // "who was 20 years old in 1990": a year makes it a past state.
        bool dated = false;
        for (size_t t = a; t < b && !dated; ++t) dated = (flags[t] & ClauseMarks::year) != 0;
        flag = dated ? ClauseMarks::past : ClauseMarks::measured;
      } else if (role == WordRole::past) {
        flag = ClauseMarks::past;
        if (word(k) == "had") flag |= ClauseMarks::condition;
      } else if (role == WordRole::correction) {
        flag = ClauseMarks::correction;
      } else if (role == WordRole::modal && asker_named) {
        // "we want a height of 1.75 m": the asker's wish, unless it asks
        // ("I want the BMI of ...": the capability's words tell).
        flag = ClauseMarks::wish;
      }
      if (flag != 0) {
        // "a man 1.8 m tall who would weigh 90 kg": the wish is a clause of
        // its own.
        if (!of_value && (flag & (ClauseMarks::condition | ClauseMarks::past)))
          flags[k] |= ClauseMarks::scope_start;
        for (size_t t = of_value ? a : k; t < b; ++t) flags[t] |= flag;
        k += width - 1;
        continue;
      }
      if (!word(k).empty() && (is_question_verb(word(k)) || word(k) == "how" ||
                               word(k) == "what" || word(k) == "whats" || word(k) == "which"))
        asked = true;
      if (refers_to_subject(infos[k])) {
        subject_named = true;
        number = SIZE_MAX;
      }
      if (infos[k] && infos[k]->free && infos[k]->role == WordRole::asker)
        asker_named = true;
    }
    a = b + 1;
  }
  return marks;
}

}  // namespace jx::ask
