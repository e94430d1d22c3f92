// ArithOp: the binary operator an arithmetic ladder hands to its slow rungs
// (multi-precision, symbolic, set-like), so no rung has to read it back from
// text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace jx {

// ORDER ArithOp. Add .. TrueDiv charge one work step each (ops.h); Pow and Or
// charge nothing.
enum class ArithOp : uint8_t { Add, Sub, Mul, TrueDiv, Pow, Or };

// "+", "-", "*", "/", "**", "|": the operator as error messages name it.
constexpr std::string_view arith_op_text(ArithOp op) {
  constexpr std::string_view kText[] = {"+", "-", "*", "/", "**", "|"};  // ORDER ArithOp
  return kText[static_cast<int>(op)];
}

// The operator written as arith_op_text writes it; nothing for any other text.
constexpr std::optional<ArithOp> arith_op_from_text(std::string_view text) {
  for (int i = 0; i <= static_cast<int>(ArithOp::Or); ++i) {
    if (arith_op_text(static_cast<ArithOp>(i)) == text) return static_cast<ArithOp>(i);
  }
  return std::nullopt;
}

}  // namespace jx
