// One question read by the model's own reader and what the reading must
// be: its outcome, its "inputs" object as the reader writes it, and a doubt
// its message holds. Shared by the tables of the reader's wording tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/json.h"

namespace hvnc_test {

struct QuestionCase {
  const char* question;
  const char* outcome;
  const char* inputs;  // the "inputs" object as the reader writes it
  const char* doubt;   // a doubt the message must hold, or nullptr
};

inline void expect_reading(const QuestionCase& c) {
  SCOPED_TRACE(c.question);
  const jx::json::Value r = jx::ask::read_question(hvnc::get_model(), c.question);
  const jx::json::Value* o = r.find("outcome");
  const jx::json::Value* in = r.find("inputs");
  const jx::json::Value* message = r.find("message");
  if (!o || !in || !message) {
    ADD_FAILURE() << jx::json::write(r);
    return;
  }
  EXPECT_EQ(o->text(), c.outcome) << message->text();
  EXPECT_EQ(jx::json::write(*in), c.inputs) << message->text();
  if (c.doubt) {
    EXPECT_NE(message->text().find(c.doubt), std::string::npos) << message->text();
  }
}

}  // namespace hvnc_test
