#pragma once
#include <string>

#include "Script.h"

namespace orvant {

// Parses the text of a script.
//
// Syntax: one statement a line; `#` starts a comment (outside strings). A statement
// is `NAME = EXPR` or `EXPR`. An expression is a number (`1`, `-2.5e-3`), a string in
// double quotes (escapes `\"` and `\\` only), a point `{x, y, z}` of three
// expressions, an array `[e, ...]` (`[]` is empty), `VOID`, a variable `NAME`, or a
// call `NAME(e, ...)`. Names are letters, digits and `_`, not starting with a digit;
// `VOID` is no name. Every fault throws ScriptSyntaxError with its line; a number
// that is not finite is one.
class ScriptParser {
  public:
    static Script Parse(const std::string& text);
};

}  // namespace orvant
