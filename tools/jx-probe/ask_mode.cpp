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
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "jx/answer.h"
#include "jx/ask.h"
#include "jx/capability_reading.h"
#include "jx/input_text.h"  // lower_case_text
#include "jx/json.h"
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

}  // namespace

int run_ask_mode(std::istream& in, std::ostream& out, std::vector<std::string> args) {
  const bool words = !args.empty() && args[0] == "--words";
  if (words) args.erase(args.begin());
  const jx::Model* model = probe::model_for_args(args, "ask");
  if (!model) return 2;
  if (words) return run_words(in, out, *model);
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
