#pragma once
// Reading and writing Open CASCADE shapes in the file formats the kit knows. Only
// the kit's own sources include this header. Nothing here throws: every failure is
// a false answer with a message naming the file.
#include <mutex>
#include <string>

#include <TopoDS_Shape.hxx>

enum class OcctFileFormat { Unknown, Brep, Step, Iges };

// The format that a file name's extension names (case-insensitive): .brep; .step,
// .stp; .iges, .igs. Unknown for anything else.
OcctFileFormat OcctFormatOfPath(const std::string& path);

// True when `path` names an existing file system entry.
bool OcctFileExists(const std::string& path);

// Messages of the form: Cannot read "PATH": REASON (and "Cannot write").
std::string OcctReadError(const std::string& path, const std::string& reason);
std::string OcctWriteError(const std::string& path, const std::string& reason);

// Removes Open CASCADE's printer on standard output from its default messenger
// (its readers report progress there); done once per process, idempotent.
void OcctSilenceMessenger();

// The STEP and IGES translators share global state and are not safe to run from
// several threads at once: every use in this process holds this mutex (the writers;
// files are read in child processes of their own).
std::mutex& OcctExchangeMutex();

// Reads the whole file into `shape` (STEP and IGES: all roots as one shape), in a
// reading child process (OcctReadInChild.h): a damaged file gives a false answer
// with a message, never a crash or a hang of this process.
bool OcctReadShape(const std::string& path, OcctFileFormat format, TopoDS_Shape& shape, std::string& error);

// The read itself, in this process, with no protection against damaged files; what
// the reading child runs. The BRep reader stops at the first failed extraction.
bool OcctReadShapeHere(const std::string& path, OcctFileFormat format, TopoDS_Shape& shape, std::string& error);

struct OcctWriteOptions {
    // Native format only: also write the faces' display meshes.
    bool withTriangulation = false;
    // With withTriangulation, a deflection > 0 meshes a copy of the shape with it
    // first; otherwise the meshes that the faces carry are written.
    double meshDeflection = 0.0;
};

// Writes `shape` as `format` (Brep or Step) to `path`, replacing an existing file.
bool OcctWriteShape(const TopoDS_Shape& shape, const std::string& path, OcctFileFormat format,
                    const OcctWriteOptions& options, std::string& error);
