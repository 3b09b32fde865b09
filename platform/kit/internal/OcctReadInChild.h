#pragma once
// Runs a model file reader of Open CASCADE in a child process, so that a damaged
// file can neither crash nor hang the program that asked for it. Only the kit's own
// sources include this header.
#include <string>

#include <TopoDS_Shape.hxx>

#include "OcctShapeIO.h"

// Starts this program's own executable afresh as a reading child (see
// OcctReadInChild.cpp for how it knows), which reads `path` as `format` with
// OcctReadShapeHere and hands the shape back to this process in Open CASCADE's
// binary format (every double exactly). The child gets at most `timeLimitSeconds`
// and, outside AddressSanitizer builds, `memoryBudgetBytes` of address space beyond
// what it starts with; its standard output goes nowhere, and a fault kills only the
// child.
//
// True with `shape` set when the child read the file. False with `reason` set
// otherwise: the reader's own message (which names the file), or how the child ended
// (a signal, the time limit, no answer). Never throws.
//
// Known limit: the program's executable must contain the kit (any program linked
// with it does); a host that loads the kit only as part of a shared library would
// start its own main instead.
bool OcctReadInChild(OcctFileFormat format, const std::string& path, double timeLimitSeconds, double memoryBudgetBytes,
                     TopoDS_Shape& shape, std::string& reason);
