/*
 * Reads BRep, STEP and IGES files into Open CASCADE shapes and writes shapes back as BRep or STEP.
 * A read starts in OcctReadShape, which checks the path, scales time and memory limits to the file
 * size and hands the parsing to a child through OcctReadInChild; OcctReadShapeHere does the
 * parsing itself, in whatever process calls it. Writing has no such detour: OcctWriteShape works
 * in the calling process. Failures come back as false with a sentence in `error`, and
 * OcctReadShapeHere and OcctWriteShape turn Open CASCADE and standard exceptions into that form.
 * Process-wide state is limited to the silenced messenger and one mutex for exchange work.
 */
#include "OcctShapeIO.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>

#include "KitTopologyTolerances.h"
#include "OcctReadInChild.h"

namespace {
constexpr const char* kUnknownReadableType = "unknown file type (expected .brep, .step, .stp, .iges or .igs)";

// Gives the extension with its dot, so "a/Part.STEP" yields ".step"; a name without an extension
// yields an empty string, which matches no format.
std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values that a
    // plain char can hold in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

const char* FormatName(OcctFileFormat format) {
    switch (format) {
        case OcctFileFormat::Brep:
            return "BRep";
        case OcctFileFormat::Step:
            return "STEP";
        case OcctFileFormat::Iges:
            return "IGES";
        case OcctFileFormat::Unknown:
            break;
    }
    // Reached for Unknown, so that a message built from the result still reads as a sentence.
    return "model";
}

// Gives the exception's class name, followed by ": " and its message only when there is one, so no
// text ends in a dangling colon.
std::string FailureText(const Standard_Failure& failure) {
    std::string text = failure.DynamicType()->Name();
    const char* message = failure.GetMessageString();
    if (message != nullptr && *message != '\0') text += std::string(": ") + message;
    return text;
}

// Checks that `path` names a readable regular file; sets `error` when it does not.
bool CheckReadable(const std::string& path, std::string& error) {
    std::error_code code;
    // The error_code overload does not throw; a path whose status cannot be determined also ends
    // up in the "no such file" branch.
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (!std::filesystem::exists(status)) {
        error = OcctReadError(path, "no such file");
        return false;
    }
    // Tested before opening, because on some platforms a directory can be opened as a stream
    // without an error.
    if (!std::filesystem::is_regular_file(status)) {
        error = OcctReadError(path, "not a regular file");
        return false;
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        error = OcctReadError(path, "the file cannot be opened");
        return false;
    }
    return true;
}

// Runs in the reading child (OcctReadInChild), whose standard output goes
// nowhere (the reader reports malformed tables there). The stream fails loudly: Open
// CASCADE's BRep reader does not look at the stream's state, so a file that ends
// early or holds a malformed count would keep it reading a failed stream, at the
// end of the file, for ever; the first failed extraction ends the read instead.
bool ReadBrep(const std::string& path, TopoDS_Shape& shape, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = OcctReadError(path, "the file cannot be opened");
        return false;
    }
    // Set only after the open check, since switching the mask on throws at once if the stream has
    // already failed. The end-of-file bit is left out: touching the end while reading the last
    // token is no error by itself.
    in.exceptions(std::ios::failbit | std::ios::badbit);
    try {
        BRep_Builder builder;
        BRepTools::Read(shape, in, builder);
    } catch (const std::ios_base::failure&) {
        error = OcctReadError(path, "not a valid BRep file (it ends early or holds a malformed table)");
        return false;
    }
    // This overload of Read returns no status, so a null shape is the only sign that nothing was
    // read.
    if (shape.IsNull()) {
        error = OcctReadError(path, "not a valid BRep file");
        return false;
    }
    return true;
}

// Works for both exchange readers because they share the ReadFile, TransferRoots and OneShape
// calls. OneShape gives a single result as it is and gathers several into one compound, so a file
// with many roots still fills one `shape`.
template <class Reader>
bool ReadExchange(const std::string& path, const char* formatName, TopoDS_Shape& shape, std::string& error) {
    Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
        error = OcctReadError(path, std::string("not a valid ") + formatName + " file");
        return false;
    }
    reader.TransferRoots();
    shape = reader.OneShape();
    if (shape.IsNull()) {
        error = OcctReadError(path, std::string("the ") + formatName + " file holds no shape");
        return false;
    }
    return true;
}

bool WriteBrep(const TopoDS_Shape& shape, const std::string& path, const OcctWriteOptions& options,
               std::string& error) {
    // Copying a TopoDS_Shape copies a handle, so `toWrite` shares its faces with the caller's
    // shape until the branch below replaces it.
    TopoDS_Shape toWrite = shape;
    if (options.withTriangulation && options.meshDeflection > 0.0) {
        // Meshing changes the faces in place: mesh a copy, never the caller's shape.
        BRepBuilderAPI_Copy copy(shape, Standard_True, Standard_False);
        toWrite = copy.Shape();
        BRepTools::Clean(toWrite);
        // The deflection is an absolute length, not relative to edge size; a positive value below
        // kMinMeshDeflection is raised to it, which bounds how fine the mesh can get.
        BRepMesh_IncrementalMesh mesh(toWrite, std::max(options.meshDeflection, kit::kMinMeshDeflection),
                                      Standard_False, kit::kMeshAngularDeflection, Standard_False);
    }
    if (!BRepTools::Write(toWrite, path.c_str(), options.withTriangulation ? Standard_True : Standard_False,
                          Standard_False, TopTools_FormatVersion_CURRENT)) {
        error = OcctWriteError(path, "the file cannot be written");
        return false;
    }
    return true;
}

bool WriteStep(const TopoDS_Shape& shape, const std::string& path, std::string& error) {
    // Held from the transfer to the end of the write. The mutex is not recursive, so a caller must
    // not already hold it.
    std::lock_guard<std::mutex> lock(OcctExchangeMutex());
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) {
        error = OcctWriteError(path, "the shape cannot be translated to STEP");
        return false;
    }
    if (writer.Write(path.c_str()) != IFSelect_RetDone) {
        error = OcctWriteError(path, "the file cannot be written");
        return false;
    }
    return true;
}
}  // namespace

OcctFileFormat OcctFormatOfPath(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".brep" || ext == ".iwb") return OcctFileFormat::Brep;  // .iwb: the kit's native file, BRep text
    if (ext == ".step" || ext == ".stp") return OcctFileFormat::Step;
    if (ext == ".iges" || ext == ".igs") return OcctFileFormat::Iges;
    return OcctFileFormat::Unknown;
}

bool OcctFileExists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(path, code);
}

// OcctReadShape recognises a finished message by its opening words "Cannot read"; change them here
// and there together, or messages get wrapped twice.
std::string OcctReadError(const std::string& path, const std::string& reason) {
    return "Cannot read \"" + path + "\": " + reason;
}

std::string OcctWriteError(const std::string& path, const std::string& reason) {
    return "Cannot write \"" + path + "\": " + reason;
}

// Affects the default messenger of the whole process, once: later calls do nothing, so a stream
// printer added afterwards stays.
void OcctSilenceMessenger() {
    static std::once_flag once;
    std::call_once(once, [] { Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream)); });
}

std::mutex& OcctExchangeMutex() {
    static std::mutex mutex;
    return mutex;
}

bool OcctReadShapeHere(const std::string& path, OcctFileFormat format, TopoDS_Shape& shape, std::string& error) {
    try {
        switch (format) {
            case OcctFileFormat::Brep:
                return ReadBrep(path, shape, error);
            case OcctFileFormat::Step:
                return ReadExchange<STEPControl_Reader>(path, "STEP", shape, error);
            case OcctFileFormat::Iges:
                return ReadExchange<IGESControl_Reader>(path, "IGES", shape, error);
            case OcctFileFormat::Unknown:
                break;
        }
        error = OcctReadError(path, kUnknownReadableType);
    } catch (const Standard_Failure& failure) {
        const std::string reason = std::string("not a valid ") + FormatName(format) + " file";
        error = OcctReadError(path, reason + " (" + FailureText(failure) + ")");
    } catch (const std::exception& failure) {
        error = OcctReadError(path, failure.what());
    }
    // Reached for an unknown format or after an exception, when a reader may have left a partial
    // shape behind.
    shape.Nullify();
    return false;
}

bool OcctReadShape(const std::string& path, OcctFileFormat format, TopoDS_Shape& shape, std::string& error) {
    shape.Nullify();
    OcctSilenceMessenger();
    if (!CheckReadable(path, error)) return false;
    if (format == OcctFileFormat::Unknown) {
        error = OcctReadError(path, kUnknownReadableType);
        return false;
    }
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    // If the size cannot be had, 0 is used and the limits fall to their base values instead of the
    // read failing.
    const double bytes = code ? 0.0 : static_cast<double>(size);
    const double megabytes = bytes / (1024.0 * 1024.0);
    // Time adds up: a file of 10485760 bytes is 10 megabytes and gets the base limit plus ten
    // times kReadSecondsPerMegabyte. Memory takes the larger value instead, so small files share
    // one floor.
    const double timeLimit = kit::kReadTimeLimitSeconds + kit::kReadSecondsPerMegabyte * megabytes;
    const double memoryBudget = std::max(kit::kReadMemoryBudgetBytes, kit::kReadMemoryPerFileByte * bytes);
    std::string reason;
    if (OcctReadInChild(format, path, timeLimit, memoryBudget, shape, reason)) return true;
    // The reader's own message names the file already; a child that died says how.
    error = reason.rfind("Cannot read", 0) == 0
                ? reason
                : OcctReadError(path, std::string("not a valid ") + FormatName(format) + " file (" + reason + ")");
    shape.Nullify();
    return false;
}

bool OcctWriteShape(const TopoDS_Shape& shape, const std::string& path, OcctFileFormat format,
                    const OcctWriteOptions& options, std::string& error) {
    OcctSilenceMessenger();
    if (shape.IsNull()) {
        error = OcctWriteError(path, "nothing to write");
        return false;
    }
    try {
        switch (format) {
            case OcctFileFormat::Brep:
                return WriteBrep(shape, path, options, error);
            case OcctFileFormat::Step:
                return WriteStep(shape, path, error);
            // IGES can be read but not written, so it shares the error for unknown types.
            case OcctFileFormat::Iges:
            case OcctFileFormat::Unknown:
                break;
        }
        error = OcctWriteError(path, "unknown file type (expected .brep, .step or .stp)");
    } catch (const Standard_Failure& failure) {
        error = OcctWriteError(path, FailureText(failure));
    } catch (const std::exception& failure) {
        error = OcctWriteError(path, failure.what());
    }
    return false;
}
