// jx-probe ask: each input line is a question in words,
//   Body mass index: m = 90 kg, h = 180 cm
// and each output line is the question reader's AskResult JSON for it,
// exactly as the engine writes it.
//
//   jx-probe ask --pack FILE
// reads the questions against the pack read from FILE instead of the
// model's own (with the model's native entry).
//
//   jx-probe ask --words [--pack FILE]
// reads one word a line and prints what the reader makes of it beside a
// number in free phrasing: "linking", "label" (a word of an input's
// meaning), "choice" or "other" (a number beside it is not placed).
//
//   jx-probe ask --marks [--pack FILE]
// reads one question a line and prints its tokens as the reader reads
// them, each followed by its clause marks in brackets ("a[premise,asking]"):
// what the words around a number say of it whatever the capability.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "jx/answer.h"
#include "jx/ask.h"
#include "jx/capability_reading.h"
#include "jx/input_text.h"  // lower_case_text
#include "jx/json.h"
#include "jx/question_values.h"  // join_written_numbers
#include "jx/reading.h"
#include "jx/search_index.h"
#include "probe_model.h"

namespace {

int run_words(std::istream& in, std::ostream& out, const jx::Model& model) {
  const auto index = jx::ask::get_search_index(model);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    switch (jx::ask::clause_word_kind(*index, jx::lower_case_text(line))) {
      case jx::ask::ClauseWord::linking:
        out << "linking\n";
        break;
      case jx::ask::ClauseWord::label:
        out << "label\n";
        break;
      case jx::ask::ClauseWord::choice:
        out << "choice\n";
        break;
      case jx::ask::ClauseWord::other:
        out << "other\n";
        break;
    }
  }
  out.flush();
  return 0;
}

// The clause marks by name, in the order of their bits.
constexpr const char* kMarkNames[] = {"elsewhere", "condition", "past",       "year",    "age",
                                      "age_word",  "scope",     "correction", "negated", "wish",
                                      "measured",  "premise",   "label",      "asking",  "askers",
                                      "theirs",    "subject",   "aside"};

int run_marks(std::istream& in, std::ostream& out, const jx::Model& model) {
  const auto index = jx::ask::get_search_index(model);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<jx::ask::Token> tokens =
        jx::ask::join_written_numbers(jx::ask::tokenize(jx::ask::question_reading_text(line)));
    const jx::ask::QuestionScan scan(tokens, index.get());
    const jx::ask::ClauseMarks& marks = scan.marks();
    std::string text;
    for (size_t k = 0; k < tokens.size(); ++k) {
      if (k > 0) text += ' ';
      text += tokens[k].text;
      std::string names;
      for (size_t bit = 0; bit < std::size(kMarkNames); ++bit) {
        if ((marks.flags[k] & (1u << bit)) == 0) continue;
        if (!names.empty()) names += ',';
        names += kMarkNames[bit];
      }
      if (!names.empty()) text += "[" + names + "]";
    }
    out << text << '\n';
  }
  out.flush();
  return 0;
}

}  // namespace

int run_ask_mode(std::istream& in, std::ostream& out, std::vector<std::string> args) {
  const bool words = !args.empty() && args[0] == "--words";
  const bool marks = !args.empty() && args[0] == "--marks";
  if (words || marks) args.erase(args.begin());
  const jx::Model* model = probe::model_for_args(args, "ask");
  if (!model) return 2;
  if (words) return run_words(in, out, *model);
  if (marks) return run_marks(in, out, *model);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string result;
    try {
      result = jx::ask::read_question_text(*model, line);
    } catch (const std::exception& e) {
      // An internal defect of the reader: one refusal line, never a crash.
      result = jx::json::write(
          jx::ask::refusal_result(jx::kInternalError, std::string("internal defect: ") + e.what()));
    }
    out << result << '\n';
  }
  out.flush();
  return 0;
}
