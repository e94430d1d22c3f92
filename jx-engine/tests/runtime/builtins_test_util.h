// Helpers shared by the tests of builtins and methods: the shared test
// support (test_support.h) and a runner of method calls.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "jx/methods.h"
#include "test_support.h"

namespace jx::builtins_test {

using namespace jx::test;

// One method call on a receiver that the method may change, with the outcome
// and the receiver's repr afterwards.
struct MethodCase {
  const char* what;
  ScriptValue receiver;  // fresh per row: the methods change it
  const char* name;
  ValueVec args;
  const char* want;   // repr of the result, or "Kind: message"
  const char* after;  // repr of the receiver afterwards
};

inline void run_method_cases(std::initializer_list<MethodCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(call_method(c.receiver, c.name, c.args)), c.want);
    EXPECT_EQ(value_repr(c.receiver), c.after);
  }
}

}  // namespace jx::builtins_test
