// The library's entry points, its registration records and the dispatcher of its
// eleven script functions.
#include "sarnet.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "AId.h"
#include "MainCategories.h"
#include "Members.h"
#include "OVPoint3d.h"
#include "OVVector3d.h"
#include "Punkt.h"
#include "Real.h"
#include "SarnetConstants.h"
#include "SarnetHandlers.h"
#include "ServiceFunctionRecord.h"
#include "String.h"
#include "ZOKH_Service.h"

namespace Orvant {
namespace {

// ---------------------------------------------------------------------------------
// Registration data. The platform reads the records by their layout; the texts are
// shown to script authors exactly as written here.

// Names of the library's categories: category c is entry -1-c; null-terminated.
constexpr const char* kCategoryNames[] = {"Sarnet_Functions", nullptr};
// Entries of kCategoryNames before its terminator.
constexpr std::int64_t kCategoryNameCount = 1;

// The text here has a space, while the name query answers "Sarnet_Functions" with an underscore
// from kCategoryNames. The two tables are joined through the id: kSarnetCategory is -1, which
// selects entry 0 of the names.
const MainCategories kMainCategories[] = {
    {"Sarnet Functions", kSarnetCategory, {}},
};

// A leading bar marks an argument the script may leave out. The position in this text is the
// position in the dispatcher's argument vector: stepSize is 4, fitTolerance 5, fillHole 6 and
// gapTolerance 7. Moving a name here therefore means moving the matching read there.
constexpr const char* kParamsGetRotationalContour =
    "brep_id,origin_pt,direction_pt,curvePlaneSecondVector_pt,stepSize_r,fitTolerance_r,|fillHole,|gapTolerance";
// Differs from the single-entity text only in the first argument, which is an array here. Both
// functions share one dispatcher case, so the remaining positions must stay the same in the two
// texts.
constexpr const char* kParamsGetRotationalContourOfEnts =
    "[Entity_Id],origin_pt,direction_pt,curvePlaneSecondVector_pt,stepSize_r,fitTolerance_r,|fillHole,|gapTolerance";
// The exclamation mark separates the two possible answers: the id of the contour curves, or the
// four-element array that describes the first gap found.
constexpr const char* kResultGetRotationalContour = "curves_id![ErrorMessage,gapPosition,gapSize,gapTolerance]";
// Shared by the plain and the revolved conversion. The defaults of 0 are only text for script
// authors; the values that take effect are the false and 0.0 written in the dispatcher, so both
// places have to change together.
constexpr const char* kParamsConvertToLineAndArcs =
    "curves_id,fitTolerance_r,[Offset_pt,XVec_pt,YVec_pt],|KeepId_bl = 0,|MinRadius_r = 0, |MaxRadius_r = 0";
constexpr const char* kResultConvertToLineAndArcs = "NewCurves_id";
constexpr const char* kParamsGetLcsOfPlanarCurve = "curves_id,|planeFitTolerance";
constexpr const char* kResultGetLcsOfPlanarCurve = "[Offset_pt,XVec_pt,YVec_pt]";
constexpr const char* kParamsHole = "brep_id,[faceId_n]";
constexpr const char* kResultDetectHoleInBrep = "[faceId_n]!VOID";
constexpr const char* kResultNone = "";
// The axis point and direction travel together in one array. The function therefore has two
// arguments, not three, and the dispatcher unpacks elements 0 and 1 of the second.
constexpr const char* kParamsDetectRevolveDuplicate = "[entities_ids], [orig_pt, dir_pt]";
constexpr const char* kResultDetectRevolveDuplicate = "[[colors_r], [rotations_r]]";
constexpr const char* kParamsBisectAndRebuild =
    "OriginalBrep_id, FeatureFace_id, LoopEdge_ids, RebuildBase_str, RebuildFeature_str";
constexpr const char* kParamsCreateBlindFeature = "OriginalBrep_id, LoopEdge_ids";
constexpr const char* kParamsCreateThroughFeature = "OriginalBrep_id, LoopEdge_1_ids, LoopEdge_2_ids";
// Shared by the bisect, blind and through records: each of them answers with a pair, the base
// B-rep first and the feature B-rep second.
constexpr const char* kResultFeature = "[BaseBrep_id, FeatureBrep_id]";

constexpr const char* kHelpGetRotationalContour =
    "Input can be one brep or curve. Revolve the input visualisation around axis defined by "
    "point [origin] and unit vector [direction]. The caller is responsible the faceting is "
    "accurate enough. Existing graphic is used.Rotational profiles of maximal distance and "
    "minimal distance are created. They are merged into a single contour located in a plane "
    "defined by [origin], [direction], [curvePlaneSecondVector]. Note that vectors [direction] "
    "and [curvePlaneSecondVector] must be unit and orthogonal. [fillHole] is a bitset "
    "specifying which sides of min profile to fill (bit0: left, bit1: inner, bit2: right). If "
    "[gapTolerance] is specified, then gaps along rotational axis of length up to "
    "[gapTolerance] are fixed without throwing an error. Internally, [stepSize] specifies "
    "distance between orthogonal slices: it should be less than any feature of the model. "
    "Error of approximation is controlled on the level [fitTolerance]."
    "\n"
    "If a gap is detected the return value is an array containing the info of the first found "
    "gap. If the call fails for any other reason an exception is thrown.";
constexpr const char* kHelpGetRotationalContourOfEnts =
    "Input can be an array of breps or curves. Ducumentation see ZOKH_GetRotationalContour.";
constexpr const char* kHelpConvertToLineAndArcs =
    "Converts a connected sequence of arbitrary curves into a sequence of line segments and "
    "circular arcs. The input curves must be given in the X-Y plane (i.e. Z = 0 everywhere) of "
    "the local coordinate system. Local coordinate system is defined by the third parameter. "
    "If KeepId the old curves array is erased and the new curves will have the same id "
    "(curves_id)If MinRadius_r is set and > 0 then it is forbidden to create arcs with radius "
    "less than MinRadius. If MaxRadius_r is set and > 0 then it is forbidden to create arcs "
    "with radius greater than MaxRadius. The returned curves array would differ from the "
    "original one by no more than fitTolerance. ";
constexpr const char* kHelpConvertToLineAndArcsRevolved =
    "Converts a rotational profile contour into a sequence of line segments and circular arcs. "
    "This function is similar to ZOKH_ConvertToLineAndArcs, but it expects input to have Y >= "
    "0 and ensures the same for the output. ";
constexpr const char* kHelpGetLcsOfPlanarCurve =
    "Finds a plane in 3D space, such that the given curve lies on it. If planeFitTolerance is "
    "not defined modelingTolerance is used. A local coordinate system in the plane is returned "
    "in case of success. Throws exception on fail. ";
constexpr const char* kHelpDetectHoleInBrep =
    "Searches for a feature (hole or pocket) containing the given set of faces, which can be "
    "easily removed. Returns the list of all faces which comprise the feature, or VOID if no "
    "such feature is found. ";
constexpr const char* kHelpRemoveHoleInBrep =
    "Removes a feature (hole or pocket) found by ZOKH_DetectHoleInBrep. Note: the list of "
    "faces specified must be exactly the one returned by ZOKH_DetectHoleInBrep. ";
constexpr const char* kHelpDetectRevolveDuplicate =
    "Breaks the given set of entities into equivalence classes, such that all entities of each "
    "class are same up to rotation around given axis. A pair of two arrays of size N is "
    "returned (N = number of input entities). colors[i] is the index of the head entity in the "
    "equivalence class where i-th entity belongs. rotations[i] is the CCW rotation which "
    "transforms i-th entity exactly into colors[i]-th entity. Note: currently implemented only "
    "for Brep entities. ";
constexpr const char* kHelpBisectAndRebuild = "Bisection and restore functionality for given brep.";
constexpr const char* kHelpCreateBlindFeature =
    "Creates a blind feature  with a single border loop and a outer solid without the feature "
    "from the given brep.";
constexpr const char* kHelpCreateThroughFeature =
    "Creates a through feature with two border loops and a outer solid without the feature "
    "from the given brep.";

// The second field gives the argument count: positive for a fixed number, negative for a maximum
// when some arguments are optional. For example, -8 belongs to the case that accepts 6 to 8
// arguments, and 5 to the one that demands exactly 5. Keep it in step with the CheckSize call of
// the same function id. The array has a fixed size, so a new function also needs
// kServiceFunctionCount raised; an entry left out would be a zeroed record carrying function id 0.
const ServiceFunctionRecord kServiceFunctions[kServiceFunctionCount] = {
    {"ZOKH_GetRotationalContour", -8, kFunctionGetRotationalContour, kParamsGetRotationalContour,
     kResultGetRotationalContour, kSarnetCategory, kNoSecondCategory, nullptr, kHelpGetRotationalContour},
    {"ZOKH_GetRotationalContourOfEnts", -8, kFunctionGetRotationalContourOfEnts, kParamsGetRotationalContourOfEnts,
     kResultGetRotationalContour, kSarnetCategory, kNoSecondCategory, nullptr, kHelpGetRotationalContourOfEnts},
    {"ZOKH_ConvertToLineAndArcs", -6, kFunctionConvertToLineAndArcs, kParamsConvertToLineAndArcs,
     kResultConvertToLineAndArcs, kPlatformCurveCategory, kPlatformCurveSecondCategory, nullptr,
     kHelpConvertToLineAndArcs},
    {"ZOKH_ConvertToLineAndArcsRevolved", -6, kFunctionConvertToLineAndArcsRevolved, kParamsConvertToLineAndArcs,
     kResultConvertToLineAndArcs, kPlatformCurveCategory, kPlatformCurveSecondCategory, nullptr,
     kHelpConvertToLineAndArcsRevolved},
    {"ZOKH_GetLcsOfPlanarCurve", -2, kFunctionGetLcsOfPlanarCurve, kParamsGetLcsOfPlanarCurve,
     kResultGetLcsOfPlanarCurve, kPlatformCurveCategory, kNoSecondCategory, nullptr, kHelpGetLcsOfPlanarCurve},
    {"ZOKH_DetectHoleInBrep", 2, kFunctionDetectHoleInBrep, kParamsHole, kResultDetectHoleInBrep, kSarnetCategory,
     kNoSecondCategory, nullptr, kHelpDetectHoleInBrep},
    {"ZOKH_RemoveHoleInBrep", 2, kFunctionRemoveHoleInBrep, kParamsHole, kResultNone, kSarnetCategory,
     kNoSecondCategory, nullptr, kHelpRemoveHoleInBrep},
    {"ZOKH_DetectRevolveDuplicate", 2, kFunctionDetectRevolveDuplicate, kParamsDetectRevolveDuplicate,
     kResultDetectRevolveDuplicate, kSarnetCategory, kNoSecondCategory, nullptr, kHelpDetectRevolveDuplicate},
    {"ZOKH_BisectAndRebuild", 5, kFunctionBisectAndRebuild, kParamsBisectAndRebuild, kResultFeature, kSarnetCategory,
     kPlatformFeatureCategory, nullptr, kHelpBisectAndRebuild},
    {"ZOKH_CreateBlindFeature", 2, kFunctionCreateBlindFeature, kParamsCreateBlindFeature, kResultFeature,
     kSarnetCategory, kPlatformFeatureCategory, nullptr, kHelpCreateBlindFeature},
    {"ZOKH_CreateThroughFeature", 3, kFunctionCreateThroughFeature, kParamsCreateThroughFeature, kResultFeature,
     kSarnetCategory, kPlatformFeatureCategory, nullptr, kHelpCreateThroughFeature},
};

// ---------------------------------------------------------------------------------
// Reading script arguments. Each reader takes the value of one argument holder; a
// VOID argument, or a value of another kind, throws the platform's type error text
// (AllMemb::operator-> and the non-probing views), except where a reader says
// otherwise.

UnknownPTR<OVId> ReadId(const AllMemb& arg) { return arg->GetAsAId(false)->GetId(); }

double ReadReal(const AllMemb& arg) { return arg->GetAsReal(false)->GetDouble(); }

// Used by the rotational contour case, while the conversion and plane cases read through GetDouble
// in ReadReal. The two readers use different platform accessors, so do not swap one for the other
// without checking those.
double ReadRealValue(const AllMemb& arg) { return arg->GetAsReal(false)->GetVal(); }

// Serves integers that scripts pass as numbers: the fillHole bit set and the category id of the
// name query.
std::int32_t ReadRoundedInt(const AllMemb& arg) { return arg->GetAsReal(false)->GetRoundedInt(); }

// Flags arrive as numbers too, so the argument is viewed as a real before it is read as true or
// false.
bool ReadBool(const AllMemb& arg) { return arg->GetAsReal(false)->GetBool(); }

UnknownPTR<OVPoint3d> ReadPoint(Members* value) { return value->GetAsPoint(false)->GetADSP(); }

// The explicit operator-> unwraps the holder and is also the step that throws for a VOID argument,
// so the overload for raw values is not reached in that case.
UnknownPTR<OVPoint3d> ReadPoint(const AllMemb& arg) { return ReadPoint(arg.operator->()); }

// The point's vector view; the point handle is let go here.
UnknownPTR<OVVector3d> ReadVector(Members* value) {
    const UnknownPTR<OVPoint3d> point = ReadPoint(value);
    UnknownPTR<OVVector3d> vector;
    point->GetAsVector(vector);
    return vector;
}

UnknownPTR<OVVector3d> ReadVector(const AllMemb& arg) { return ReadVector(arg.operator->()); }

// Arrays and strings are wrapped in a typed handle without a type test: a value of
// another kind reaches the handler as an empty handle, and the handle reports it at
// the handler's first access ("Uninitialized MemberPTR"). The view is asked in its
// probing form for that reason; the non-probing form would throw here instead.
MemberPTR<ArrayMem> ReadArray(const AllMemb& arg) { return MemberPTR<ArrayMem>(arg->GetAsArray(true)); }

MemberPTR<String> ReadString(const AllMemb& arg) { return MemberPTR<String>(arg->GetAsString(true)); }

// An array handle that tests the type at once: a value of another kind throws the
// typed handle's type error text here, before any handler runs.
MemberPTR<ArrayMem> ReadCheckedArray(const AllMemb& arg) { return MemberPTR<ArrayMem>(arg); }

// Tests the number of arguments, not their content. With 7 arguments, index 6 is present and index
// 7 is not. An optional argument passed as VOID still counts as present, so its reader throws
// instead of the default being used.
bool Present(const std::vector<AllMemb>& args, std::size_t k) { return args.size() > k; }

// The category-name query: the name of the library's category n, as a new String.
// A category the library does not have answers VOID.
AllMemb CategoryName(const std::vector<AllMemb>& args) {
    // Must come before args[0] is touched, because the vector's own indexing does not check its
    // range.
    ZOKH_Service::CheckSize(args, 1, 1);
    const std::int32_t n = ReadRoundedInt(args[0]);
    // Maps ids -1, -2, ... to indexes 0, 1, .... Id -1 gives index 0, the one name there is; id 0
    // gives -1 and id -2 gives 1, and the next line turns both away.
    const std::int64_t index = -1 - static_cast<std::int64_t>(n);
    // The count leaves out the terminator, so the null pointer at the end of the table can never
    // be handed to the String constructor.
    if (index < 0 || index >= kCategoryNameCount) return AllMemb();
    return AllMemb(new String("", kCategoryNames[index]));
}

}  // namespace

// ---------------------------------------------------------------------------------
// The dispatcher. Within a case the arguments are read in the order written; every
// handle made here is let go on return and when an exception passes.

AllMemb DispatchServiceFunction(void*, std::int32_t functionId, std::vector<AllMemb>& args) {
    // Starts as VOID and stays so unless a case assigns it or its handler writes to it.
    AllMemb result;
    // The id comes from the record under which the function was registered. The category query is
    // -1, outside the records' range 0 to 10, so it cannot collide with a script function.
    switch (functionId) {
        case kQueryCategoryName:
            return CategoryName(args);

        case kFunctionGetRotationalContour:
        case kFunctionGetRotationalContourOfEnts: {
            // Guarantees that indexes 0 to 5 exist, since they are read below without a Present
            // test. Indexes 6 and 7 are optional.
            ZOKH_Service::CheckSize(args, 6, 8);
            // From here the optional arguments are read first and the required ones from last to
            // first. The order decides which error a script sees when several arguments are wrong:
            // with both direction and origin VOID, the direction is the one that throws. An
            // omitted fillHole becomes 0, so no bit is set and no side is filled.
            const std::int32_t fillHole = Present(args, 6) ? ReadRoundedInt(args[6]) : 0;
            // Without a gap tolerance the handler gets 0.0. Very small gaps are still bridged,
            // because kContourGapToleranceFactor sets a floor that does not depend on the script.
            const double gapTolerance = Present(args, 7) ? ReadRealValue(args[7]) : 0.0;
            const double fitTolerance = ReadRealValue(args[5]);
            const double stepSize = ReadRealValue(args[4]);
            UnknownPTR<OVVector3d> secondVector = ReadVector(args[3]);
            UnknownPTR<OVVector3d> direction = ReadVector(args[2]);
            UnknownPTR<OVPoint3d> origin = ReadPoint(args[1]);
            // Passed on without a view or a type test, since it may be one id or an array of ids
            // and the handler has to tell them apart. The copy leaves the caller's args[0] in
            // place when it is moved into the call.
            AllMemb entities = args[0];
            // Both script functions end in this one call, and the function id is not passed on.
            // Watch the last two arguments: double and int32 convert into each other implicitly,
            // so a swap would still compile. With gapTolerance 0.2 and fillHole 5, a swap would
            // give a tolerance of 5.0 and a bit set of 0.
            GetRotationalContourZOKH(result, std::move(entities), std::move(origin), std::move(direction),
                                     std::move(secondVector), stepSize, fitTolerance, gapTolerance, fillHole);
            return result;
        }

        case kFunctionConvertToLineAndArcs:
        case kFunctionConvertToLineAndArcsRevolved: {
            // Indexes 0 to 2 are required; KeepId and the two radius limits may be left off from
            // the end.
            ZOKH_Service::CheckSize(args, 3, 6);
            const bool keepId = Present(args, 3) ? ReadBool(args[3]) : false;
            // 0.0 stands for "no limit" here and for maxRadius, matching the help text, where a
            // limit applies only when it is greater than 0.
            const double minRadius = Present(args, 4) ? ReadReal(args[4]) : 0.0;
            const double maxRadius = Present(args, 5) ? ReadReal(args[5]) : 0.0;
            // A value that is no array passes this line as an empty handle. Although lcs is read
            // before fitTolerance and curves, a wrong kind in either of those is reported first,
            // because the error for lcs waits for the handler.
            MemberPTR<ArrayMem> lcs = ReadArray(args[2]);
            const double fitTolerance = ReadReal(args[1]);
            UnknownPTR<OVId> curves = ReadId(args[0]);
            // The only thing that separates the two functions after this point; everything above
            // is read in the same way for both.
            const bool revolved = functionId == kFunctionConvertToLineAndArcsRevolved;
            ConvertToLineAndArcsZOKH(result, std::move(curves), fitTolerance, std::move(lcs), keepId, revolved,
                                     minRadius, maxRadius);
            return result;
        }

        case kFunctionGetLcsOfPlanarCurve: {
            ZOKH_Service::CheckSize(args, 1, 2);
            // 0.0 is the mark for "not given", upon which the modelling tolerance is used
            // according to the help text. A script that passes 0 explicitly cannot be told apart
            // from one that leaves the argument out.
            const double planeFitTolerance = Present(args, 1) ? ReadReal(args[1]) : 0.0;
            UnknownPTR<OVId> curves = ReadId(args[0]);
            GetLcsOfPlanarCurveZOKH(result, std::move(curves), planeFitTolerance);
            return result;
        }

        // The records of ids 5 to 7 register exactly two arguments; the dispatcher checks
        // that count itself rather than read past the end of a shorter vector.
        case kFunctionDetectHoleInBrep:
        case kFunctionRemoveHoleInBrep: {
            ZOKH_Service::CheckSize(args, 2, 2);
            // The handlers answer VOID for their own failures, but a second argument that is no
            // array throws here before they start. They rely on this test, as GetFacesFromIds goes
            // straight to the array's elements.
            MemberPTR<ArrayMem> faces = ReadCheckedArray(args[1]);
            UnknownPTR<OVId> brep = ReadId(args[0]);
            // Both handlers have the same parameter list, so the compiler cannot notice if the two
            // branches are exchanged: a mere detection would then edit the B-rep in place.
            if (functionId == kFunctionDetectHoleInBrep)
                DetectHoleInBrepZOKH(result, std::move(brep), std::move(faces));
            else
                RemoveHoleInBrepZOKH(result, std::move(brep), std::move(faces));
            return result;
        }

        case kFunctionDetectRevolveDuplicate: {
            // Counts the outer arguments only. The length of the axis array is not covered by this
            // check.
            ZOKH_Service::CheckSize(args, 2, 2);
            // The non-probing view throws if the second argument is no array. Only elements 0
            // (point) and 1 (direction) are read; further elements are ignored. Here the origin is
            // read before the direction, unlike in the contour case, so its error comes first.
            UnknownPTR<OVPoint3d> origin = ReadPoint(args[1]->GetAsArray(false)->GetAsArrayMember(0));
            UnknownPTR<OVVector3d> direction = ReadVector(args[1]->GetAsArray(false)->GetAsArrayMember(1));
            // Not tested for its type, so a wrong kind shows up only in the handler, after the
            // axis has been read successfully.
            MemberPTR<ArrayMem> entities = ReadArray(args[0]);
            DetectRevolveDuplicateZOKH(result, std::move(entities), std::move(origin), std::move(direction));
            return result;
        }

        case kFunctionBisectAndRebuild: {
            ZOKH_Service::CheckSize(args, 5, 5);
            // The named handles in this case live until the return, so they outlast the service
            // call that receives them.
            const MemberPTR<String> rebuildFeature = ReadString(args[4]);
            const MemberPTR<String> rebuildBase = ReadString(args[3]);
            const MemberPTR<ArrayMem> loopEdges = ReadArray(args[2]);
            // A reference to the caller's argument, neither copied nor viewed. A VOID or wrong
            // kind is not noticed here but is left to BisectAndRebuildZOKH. The reference stays
            // valid because args belongs to the caller.
            const AllMemb& featureFace = args[1];
            UnknownPTR<OVId> brep = ReadId(args[0]);
            // Unlike the handlers above, the three feature functions return their array instead of
            // writing to result, so the answer is assigned to the generic holder afterwards.
            const MemberPTR<ArrayMem> answer = SarnetService::BisectAndRebuildZOKH(
                std::move(brep), featureFace, loopEdges, rebuildBase, rebuildFeature);
            result = answer;
            return result;
        }

        case kFunctionCreateBlindFeature: {
            ZOKH_Service::CheckSize(args, 2, 2);
            const MemberPTR<ArrayMem> loopEdges = ReadArray(args[1]);
            UnknownPTR<OVId> brep = ReadId(args[0]);
            const MemberPTR<ArrayMem> answer = SarnetService::CreateBlindFeatureZOKH(std::move(brep), loopEdges);
            result = answer;
            return result;
        }

        case kFunctionCreateThroughFeature: {
            ZOKH_Service::CheckSize(args, 3, 3);
            // Read from last to first, so a VOID second loop throws before a VOID first loop. The
            // service call still takes them in script order, loop1 then loop2; the two have the
            // same type, so an exchange would go unnoticed by the compiler.
            const MemberPTR<ArrayMem> loop2 = ReadArray(args[2]);
            const MemberPTR<ArrayMem> loop1 = ReadArray(args[1]);
            UnknownPTR<OVId> brep = ReadId(args[0]);
            const MemberPTR<ArrayMem> answer = SarnetService::CreateThroughFeatureZOKH(std::move(brep), loop1, loop2);
            result = answer;
            return result;
        }

        default:
            return result;  // not one of the library's functions: VOID, no argument read
    }
}

// ---------------------------------------------------------------------------------
// Registration.

SarnetService& SarnetService::operator=(const SarnetService&) = default;
SarnetService& SarnetService::operator=(SarnetService&&) noexcept = default;

void SarnetService::RegisterMainCategoriesImpl(ArrayMem* categories) {
    for (const MainCategories& category : kMainCategories) {
        // The whole name table is passed along, not just one entry, so the conversion can look up
        // names by category id. The handle holds the new array while it is inserted.
        const MemberPTR<ArrayMem> array = category.ToArray(kCategoryNames);
        categories->InsertMember(array);
    }
}

void SarnetService::RegisterServiceFuncsImpl(const Registry& registry) {
    // The loop variable must stay a reference: the registry receives the record's address, and the
    // elements of the static table live as long as the library is loaded, while a copy would be
    // gone after each pass. All records share one dispatcher, which tells them apart by function
    // id.
    for (const ServiceFunctionRecord& record : kServiceFunctions)
        registry.RegisterFunction(&record, &DispatchServiceFunction);
}

}  // namespace Orvant

// ---------------------------------------------------------------------------------
// Entry points.

std::int32_t DllMain(void*, std::uint32_t reason, void*) {
    // Registration happens once per process attach. Detach and the thread reasons fall through to
    // the return without doing anything, so threads that start later do not register the functions
    // again.
    if (reason == Orvant::kDllProcessAttach) {
        const Orvant::Registry defaultRegistry;  // the platform's own RegisterFunction
        Orvant::SarnetService::RegisterServiceFuncsImpl(defaultRegistry);
    }
    // Windows reads a nonzero answer to process attach as success; 0 would make it unload the
    // library again. The Linux constructor ignores the value.
    return 1;
}

namespace {

// Linux has no DllMain: the loader runs this when the library is loaded.
__attribute__((constructor)) void SarnetProcessAttach() { DllMain(nullptr, Orvant::kDllProcessAttach, nullptr); }

}  // namespace

extern "C" {

// C linkage keeps the exported name unmangled, so it can be looked up by its plain name. The new
// category arrays are added to the caller's array, which must exist.
void RegisterMainCategories(Orvant::ArrayMem* categories) {
    Orvant::SarnetService::RegisterMainCategoriesImpl(categories);
}

// Registers the same records as the load-time path in DllMain, but through a registry of the
// caller's choice. The load-time registration does not depend on this call, so a caller that uses
// it registers the functions a second time.
void RegisterServiceFuncs(const Orvant::Registry& registry) {
    Orvant::SarnetService::RegisterServiceFuncsImpl(registry);
}

// Empty because this library's tables are constants with static lifetime and the dispatcher keeps
// nothing between calls, which leaves nothing here to release.
void OV_CleanUp() {}

}  // extern "C"
