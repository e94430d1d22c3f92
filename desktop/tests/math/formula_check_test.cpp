// The formula check: well-formed trees pass, every fault is named with its
// exact text, the innermost fault of a nested tree wins.
#include <gtest/gtest.h>

#include "math/formula_check.h"
#include "math/fake_fonts.h"

namespace zorvik::math {
namespace {

using testing::parse;

struct CheckCase {
  const char* tree;
  const char* fault;  // nullptr: well formed
};

constexpr CheckCase kCases[] = {
    {R"~(["g",[]])~", nullptr},
    {R"~(["g"])~", "g: row"},
    {R"~(["g",5])~", "g: row"},
    {R"~(["g",[["i","x"]],"ignored",7])~", nullptr},
    {R"~(["i"])~", "i: text"},
    {R"~(["i","x","extra"])~", nullptr},
    {R"~(["t",3])~", "t: text"},
    {R"~(["s"])~", "s: em"},
    {R"~(["s","1"])~", "s: em"},
    {R"~(["s",0])~", nullptr},
    {R"~(["^",["i","x"]])~", "unknown node ^ with 1 arguments"},
    {R"~(["^",["i","x"],["n","2"],["n","3"]])~", "unknown node ^ with 3 arguments"},
    {R"~(["f",["i","a"]])~", "unknown node f with 1 arguments"},
    {R"~(["f",["i","a"],["i","b"],0,1])~", nullptr},
    {R"~(["q"])~", "unknown node q with 0 arguments"},
    {R"~(["q",["i","x"],["n","3"],"more"])~", nullptr},
    {R"~(["q",["i","x"],5])~", "not a node: 5"},
    {R"~(["^_",["i","m"],["r","∞"],["n","3"]])~", nullptr},
    {R"~(["^_",["i","m"],["r","∞"]])~", "unknown node ^_ with 2 arguments"},
    {R"~(["L","∑",null,null])~", nullptr},
    {R"~(["L",5,null,null])~", "L: text"},
    {R"~(["L","∑",["i","i"]])~", "unknown node L with 2 arguments"},
    {R"~(["L","∫",["n","0"],7])~", "not a node: 7"},
    {R"~(["a","hat",["i","p"]])~", nullptr},
    {R"~(["a",1,["i","p"]])~", "a: text"},
    {R"~(["d","(",")",["i","x"]])~", nullptr},
    {R"~(["d","(",null,["i","x"]])~", "d: text"},
    {R"~(["m",[[["i","a"]]],"(",")"])~", nullptr},
    {R"~(["m",[[["i","a"]]],"(",")",5])~", nullptr},  // the alignment is not checked
    {R"~(["m",5,"(",")"])~", "m: rows"},
    {R"~(["m",[5],"(",")"])~", "m: row"},
    {R"~(["m",[[["i","a"]]],"(",7])~", "m: text"},
    {R"~(["m",[[["i","a"]]],"("])~", "unknown node m with 2 arguments"},
    // A node is itself a list: taken as a row, its first element is no node.
    {R"~(["m",[["i","x"]],"(",")"])~", R"~(not a node: "i")~"},
    {R"~(["x",1])~", "unknown node x with 1 arguments"},
    {R"~(["ab"])~", "unknown node ab with 0 arguments"},
    {R"~(["^^",["i","x"],["n","2"]])~", "unknown node ^^ with 2 arguments"},
    {R"~([])~", "not a node: []"},
    {R"~([1,2])~", "not a node: [1,2]"},
    {R"~("x")~", R"~(not a node: "x")~"},
    {R"~(null)~", "not a node: null"},
    // The first fault in depth-first order, named by the innermost node.
    {R"~(["g",[["i","x"],["f",["m",[[["i","a"],["s","wide"]]],"(",")"],["n","2"]],["i"]]])~", "s: em"},
    {R"~(["g",[["i"],["s"]]])~", "i: text"},
};

TEST(formula_check_test, cases) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.tree);
    const std::optional<std::string> fault = check_formula(parse(c.tree));
    if (c.fault == nullptr) {
      EXPECT_FALSE(fault) << *fault;
    } else {
      EXPECT_EQ(fault.value_or("(well formed)"), c.fault);
    }
  }
}

// The reader's nesting limit bounds the walk; a tree at that depth is
// checked without trouble.
TEST(formula_check_test, deep_trees) {
  std::string deep;
  for (int i = 0; i < 60; ++i) deep += R"~(["g",[)~";
  deep += R"~(["i","x"])~";
  for (int i = 0; i < 60; ++i) deep += "]]";
  EXPECT_FALSE(check_formula(parse(deep)));
}

}  // namespace
}  // namespace zorvik::math
