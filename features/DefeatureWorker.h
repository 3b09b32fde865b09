#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ArrayMem.h"
#include "IwRebuildBrepType.h"
#include "IwTA.h"
#include "MemberPTR.h"
#include "OVId.h"
#include "UnknownPTR.h"

class IwBrep;
class IwEdge;

namespace Orvant {

// The workers behind "ZOKH_BisectAndRebuild", "ZOKH_CreateBlindFeature" and
// "ZOKH_CreateThroughFeature": platform ids in, a BisectionExecutor run on the B-rep
// entity's body, the two bodies handed to the platform as new B-rep entities, their
// ids out.
//
// Every method answers a new array: [base body id, feature body id] when the
// executor ran (an id that the platform gives for a missing body where a side yielded
// none), or the empty array when a lookup fails (no B-rep entity, a face or edge id
// that names none, a body without faces, no side bodies from the platform, no loop
// edge, a first loop edge without two faces). Nothing is thrown for a geometric
// failure; the input entity is never changed.
//
// No data; one instance per process.
class DefeatureWorker {
  public:
    // Which column of the rebuild-type table a text is looked up in.
    enum class RebuildSide { Base, Feature };

    static DefeatureWorker& GetInstance();

    // Splits along the loop of `edgeIds` with the feature face `faceId` and the
    // rebuild types named by the two texts (RebuildTypeFromText).
    MemberPTR<ArrayMem> BisectAndRebuild(UnknownPTR<OVId>& brep, std::uint32_t faceId,
                                         std::vector<std::uint32_t>& edgeIds, std::string& baseText,
                                         std::string& featureText);
    // Extracts the blind feature bounded by one loop; the feature side is told by the
    // surface areas of the platform's two side bodies of the loop.
    MemberPTR<ArrayMem> CreateBlindFeature(UnknownPTR<OVId>& brep, std::vector<std::uint32_t>& edgeIds);
    // Extracts the through feature bounded by two loops; ids that name no edge are
    // left out of their loop.
    MemberPTR<ArrayMem> CreateThroughFeature(UnknownPTR<OVId>& brep, std::vector<std::uint32_t>& loop1Ids,
                                             std::vector<std::uint32_t>& loop2Ids);

    // The rebuild type that a script's text selects for one side, compared exactly
    // (case and blanks count); IW_RB_NONE for every text that names no type there.
    static IwRebuildBrepType RebuildTypeFromText(const std::string& text, RebuildSide side);

  private:
    DefeatureWorker() = default;
};

// The summed area of the surfaces of `brep`'s faces, each over its whole natural
// domain (not the trimmed face); a face whose area the kit cannot give adds nothing.
// Serves only to compare the two sides of a loop. 0 for a null body.
double getBrepFacesArea(IwBrep* brep, double tolerance);

// The edges that the element ids name, in id order; ids that name no edge are
// skipped.
IwTA<IwEdge*> getEdgesByIds(const std::vector<std::uint32_t>& ids);

}  // namespace Orvant
