// Literals of the script language for jx-probe's argument columns:
//   None True False  42  -7  2**70  1.5  1e-5  float('inf')  float('nan')
//   3j  (1+2j)  (-0+1j)  complex(1, 2)  'text'  "text"  [1, 2]  (1,)  ()
//   {'a': 1}  {1, 2}  set()  Fraction(1, 3)  Fraction(5)  mpf('0.1')
//   fn('sin')  fn('cmath.exp')  fn('mpmath.polyval', [1, 0, -2])  fn('pow', 3)
//   S('x**2 + 1')  S(3)  Poly(S('x**2 + 1'), 'x')
//
// S(...) is the symbolic module's S: a text is read as math text into an
// expression (a refusal makes the literal unreadable, with its message), any
// other value converts as the module converts it. Poly(e, gen) is the
// module's Poly of an expression (or a number) in a generator.
//
// fn(...) makes a function value of one argument x, for the entries that take
// a function (mpmath quad, diff, findroot, ...):
//   fn('NAME') or fn('math.NAME')   x -> math.NAME(x)
//   fn('cmath.NAME')                x -> cmath.NAME(x)
//   fn('mpmath.NAME', a, b, ...)    x -> mpmath.NAME(a, b, ..., x)
//   fn('pow', n)                    x -> x ** n (op_pow: an mpf stays an mpf)
// The name is looked up when the function is called, so an unknown name gives
// that module's own error then.
#pragma once

#include <string>
#include <string_view>

#include "jx/value.h"

namespace probe {

// Parses one literal; the error text says what did not read.
jx::Result<jx::ScriptValue, std::string> parse_literal(std::string_view text);

}  // namespace probe
