#pragma once

// Named values of the script runner, kept in one place.
namespace orvant {

// Exit statuses of `orvant run`.
constexpr int kExitSuccess = 0;
constexpr int kExitScriptError = 1;  // a script error: a service exception or a platform error text
constexpr int kExitUsageError = 2;   // bad command line, syntax error, unreadable file, unusable plug-in

// Deepest nesting of arrays, points and calls in one expression: far more than any
// script needs, and few enough that parsing and printing never run out of stack.
constexpr int kMaxExpressionDepth = 200;

// The function id of the platform's category-name query.
constexpr int kCategoryNameQuery = -1;

constexpr const char* kUsage =
    "usage: orvant run SCRIPT [--plugin PATH] [--modeling-tolerance T] [--display-deflection D]";

}  // namespace orvant
