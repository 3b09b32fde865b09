#pragma once
// Reading and writing model files. The format follows the file name's extension
// (case-insensitive): ".brep" (the kit's native format, Open CASCADE's BRep text
// format), ".step"/".stp" and, for reading only, ".iges"/".igs".
//
// None of these functions throws; every failure answers a status other than
// IW_SUCCESS with `errorText` set to a message naming the file, such as
//   Cannot read "part.step": no such file
// They may be called from several threads: the STEP and IGES translators, which are
// not thread-safe, are serialised inside.
#include <string>

#include "IwContext.h"
#include "IwStatus.h"
#include "IwTA.h"

class IwBrep;
class IwCurve;

// Reads the model in `path`. A shape with at least one face becomes a new B-rep in
// `context` (`brep`; free edges of the file are left out of it). A shape of edges
// only becomes curves: one new kit curve in `context` per edge, each edge once, in
// the order of the file, degenerate edges left out; they are appended to `curves`.
// The caller owns what is made. On failure nothing is made: `brep` is null and
// `curves` unchanged; IW_ERR_BAD_ARGUMENT for an unknown extension, IW_ERR_GENERIC
// for a missing, unreadable or empty file or a curve that cannot be converted.
IwStatus IwReadModelFile(IwContext& context, const std::string& path, IwBrep*& brep, IwTA<IwCurve*>& curves,
                         std::string& errorText);

// Writes `brep` (its faces with their loops and surfaces; a closed solid when they
// close up) to a ".brep" or ".step"/".stp" file, replacing an existing one.
IwStatus IwWriteBrepFile(const IwBrep& brep, const std::string& path, std::string& errorText);

// Writes `curves` as one edge each, in array order, to a ".brep" or ".step"/".stp"
// file, replacing an existing one. IW_ERR_BAD_ARGUMENT for a null curve or one
// without geometry.
IwStatus IwWriteCurvesFile(const IwTA<IwCurve*>& curves, const std::string& path, std::string& errorText);
