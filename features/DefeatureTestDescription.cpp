// The test description that every bisection run leaves when its folder exists: a
// TOML table "[DefeatureTest]" with the input B-rep's file, the positions of the
// feature face and of the loop edges, and the rebuild types of every recorded
// attempt; the B-rep itself beside it as "brep.iwb". Nothing in the library reads
// them: they let a developer replay a case outside the platform.
#include <algorithm>
#include <sstream>

#include "BisectionConstants.h"
#include "BisectionExecutor.h"
#include "IwBrep.h"

namespace Orvant {
namespace {

const char* RebuildTypeName(IwRebuildBrepType type) {
    switch (type) {
        case IW_RB_PLANAR_CAP:
            return "IW_RB_PLANAR_CAP";
        case IW_RB_EXTEND_SURFACE:
            return "IW_RB_EXTEND_SURFACE";
        case IW_RB_FROM_OTHER_BREP:
            return "IW_RB_FROM_OTHER_BREP";
        default:
            return "IW_RB_NONE";
    }
}

bool Writing(const std::ofstream& stream, bool write) { return write && stream.is_open(); }

// "a, b, c": positions as signed 32-bit numbers.
std::string PositionList(const std::vector<std::uint32_t>& positions) {
    std::ostringstream text;
    for (std::size_t i = 0; i < positions.size(); ++i)
        text << (i ? ", " : "") << static_cast<std::int32_t>(positions[i]);
    return text.str();
}

// "[ ", one " [ ... ]" per attempt separated by ", ", " ]": the names of one side.
std::string TypeLists(const std::vector<AttemptRecord>& attempts, bool bases) {
    std::ostringstream text;
    text << "[ ";
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const std::vector<IwRebuildBrepType>& types = bases ? attempts[i].bases : attempts[i].features;
        text << (i ? ", " : "") << " [ ";
        for (std::size_t k = 0; k < types.size(); ++k)
            text << (k ? ", " : "") << '"' << RebuildTypeName(types[k]) << '"';
        text << " ]";
    }
    text << " ]";
    return text.str();
}

// Writes the B-rep file and line 3 (BrepFileName); answers nothing, the kit's
// status is not looked at.
void WriteBrepFile(std::ofstream& stream, const std::string& directory, const IwBrep* brep) {
    std::string path = directory;
    std::replace(path.begin(), path.end(), '\\', '/');
    path += "/";
    path += kDefeatureBrepFileName;
    if (brep != nullptr)
        brep->WriteToFile(path, kDefeatureBrepFileType, kDefeatureBrepOverwrite, kDefeatureBrepWithMesh,
                          kDefeatureBrepMeshDeflection);
    stream << "BrepFileName = \"" << path << "\"\n";
}

}  // namespace

std::ofstream BisectionExecutor::OpenTestFile(const std::string& path, bool write) {
    std::ofstream stream;
    if (!write) return stream;
    stream.open(path, std::ios::out | std::ios::trunc);
    if (stream.is_open())
        stream << "[DefeatureTest]\n"
               << "TestName = \"" << kDefeatureTestName << "\"\n";
    return stream;
}

bool BisectionExecutor::RecordRebuildTypes(std::ofstream& stream, IwRebuildBrepType baseType,
                                           IwRebuildBrepType featureType, bool write) {
    if (!Writing(stream, write)) return false;
    attempts.push_back(AttemptRecord{{baseType}, {featureType}});
    return true;
}

bool BisectionExecutor::RecordRebuildTypeLists(std::ofstream& stream, std::vector<IwRebuildBrepType> baseTypes,
                                               std::vector<IwRebuildBrepType> featureTypes, bool write) {
    if (!Writing(stream, write)) return false;
    attempts.push_back(AttemptRecord{std::move(baseTypes), std::move(featureTypes)});
    return true;
}

bool BisectionExecutor::WriteTestBrep(std::ofstream& stream, const std::string& directory, const IwBrep* body,
                                      const std::vector<std::uint32_t>& edgeIndices, std::int32_t faceIndex,
                                      bool write) {
    if (!Writing(stream, write)) return false;
    WriteBrepFile(stream, directory, body);
    stream << "EdgeLoopIndices = [ [ " << PositionList(edgeIndices) << " ] ]\n";
    stream << "FeatureFaceIndex = " << faceIndex << "\n";
    return true;
}

bool BisectionExecutor::WriteTestBrepLoops(std::ofstream& stream, const std::string& directory, const IwBrep* body,
                                           const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices,
                                           std::int32_t faceIndex, bool write) {
    if (!Writing(stream, write)) return false;
    WriteBrepFile(stream, directory, body);
    stream << "EdgeLoopIndices = [ ";
    for (std::size_t i = 0; i < loopEdgeIndices.size(); ++i)
        stream << (i ? ", " : "") << " [ " << PositionList(loopEdgeIndices[i]) << " ]";
    stream << " ]\n";
    stream << "FeatureFaceIndex = " << faceIndex << "\n";
    return true;
}

bool BisectionExecutor::WriteRebuildTypesAndClose(std::ofstream& stream, bool write) {
    if (!Writing(stream, write)) return false;
    stream << "RebuildBases = " << TypeLists(attempts, true) << "\n";
    stream << "RebuildFeatures = " << TypeLists(attempts, false) << "\n";
    stream.close();
    return true;
}

}  // namespace Orvant
