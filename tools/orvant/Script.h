#pragma once
#include <string>
#include <vector>

// A parsed script: one statement per non-empty line.
namespace orvant {

struct Expression {
    enum class Kind {
        Number,    // `number`
        String,    // `text`
        Point,     // `items`: the three coordinates
        Array,     // `items`: the elements
        Void,      // VOID
        Variable,  // `text`: the variable's name
        Call,      // `text`: the function's name; `items`: the arguments
        Index,     // `items`: the indexed value, then the index (`a[i]`)
    };
    Kind kind = Kind::Void;
    double number = 0.0;
    std::string text;
    std::vector<Expression> items;
};

struct Statement {
    int line = 0;        // 1-based line of the script
    std::string target;  // the variable assigned to; empty for a bare expression
    Expression expression;
};

using Script = std::vector<Statement>;

}  // namespace orvant
