#pragma once
// Runs a model file reader of Open CASCADE in a child process, so that a damaged
// file can neither crash nor hang the program that asked for it. Only the kit's own
// sources include this header.
#include <functional>
#include <string>

#include <TopoDS_Shape.hxx>

// Reads a shape into its first argument; false with a reason in the second.
using OcctShapeReader = std::function<bool(TopoDS_Shape&, std::string&)>;

// Forks, runs `read` in the child and hands its shape back to this process (in Open
// CASCADE's binary format, which keeps every double exactly). The child gets at most
// `timeLimitSeconds` and, outside AddressSanitizer builds, `memoryBudgetBytes` of new
// address space; its standard output goes nowhere, and a fault kills only the child.
//
// True with `shape` set when the child's reader answered true. False with `reason`
// set otherwise: the reader's own reason, or a description of how the child ended
// (a signal, the time limit, no answer). Never throws.
bool OcctReadInChild(const OcctShapeReader& read, double timeLimitSeconds, double memoryBudgetBytes,
                     TopoDS_Shape& shape, std::string& reason);
