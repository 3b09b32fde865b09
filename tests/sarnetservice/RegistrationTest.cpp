// The library's registration: its records, its category and its entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "ArrayMem.h"
#include "MemberPTR.h"
#include "Registry.h"
#include "ScriptValues.h"
#include "Unknown.h"
#include "sarnet.h"

using namespace Orvant;

namespace {

// Keeps what the library registers in a list of its own: the override does not call the base
// class, so a test sees just the records of the call it made, apart from the default registry that
// loading the library has already filled.
class RecordingRegistry : public Registry {
  public:
    void RegisterFunction(const ServiceFunctionRecord* record, ServiceDispatcher dispatcher) const override {
        // The record is kept by address, not copied. The tests read it after this registry is
        // gone, so the library's records must outlive the registration call.
        received.push_back({record, dispatcher});
    }
    // Mutable because RegisterFunction is const in the base class, while recording has to change
    // the list.
    mutable std::vector<RegisteredFunction> received;
};

// One row of the expected table. The function id is left out because it must equal the row's
// index, and the help text stands in kHelpTexts under the same index.
struct ExpectedRecord {
    const char* name;
    std::int32_t argumentCount;
    const char* parameters;
    const char* result;
    std::int32_t category;
    std::int32_t secondCategory;
};

// The order is part of the check: the index of a row is the function id its record must carry. A
// negative argument count marks the rows with "|" parameters, and its size counts those too: the
// first row has six plain ones and two with "|", hence -8. Rows without "|" carry the plain count.
const std::vector<ExpectedRecord> kExpected = {
    {"ZOKH_GetRotationalContour", -8,
     "brep_id,origin_pt,direction_pt,curvePlaneSecondVector_pt,stepSize_r,fitTolerance_r,|fillHole,|gapTolerance",
     "curves_id![ErrorMessage,gapPosition,gapSize,gapTolerance]", -1, 0},
    {"ZOKH_GetRotationalContourOfEnts", -8,
     "[Entity_Id],origin_pt,direction_pt,curvePlaneSecondVector_pt,stepSize_r,fitTolerance_r,|fillHole,|gapTolerance",
     "curves_id![ErrorMessage,gapPosition,gapSize,gapTolerance]", -1, 0},
    {"ZOKH_ConvertToLineAndArcs", -6,
     "curves_id,fitTolerance_r,[Offset_pt,XVec_pt,YVec_pt],|KeepId_bl = 0,|MinRadius_r = 0, |MaxRadius_r = 0",
     "NewCurves_id", 17, 18},
    {"ZOKH_ConvertToLineAndArcsRevolved", -6,
     "curves_id,fitTolerance_r,[Offset_pt,XVec_pt,YVec_pt],|KeepId_bl = 0,|MinRadius_r = 0, |MaxRadius_r = 0",
     "NewCurves_id", 17, 18},
    {"ZOKH_GetLcsOfPlanarCurve", -2, "curves_id,|planeFitTolerance", "[Offset_pt,XVec_pt,YVec_pt]", 17, 0},
    {"ZOKH_DetectHoleInBrep", 2, "brep_id,[faceId_n]", "[faceId_n]!VOID", -1, 0},
    {"ZOKH_RemoveHoleInBrep", 2, "brep_id,[faceId_n]", "", -1, 0},
    {"ZOKH_DetectRevolveDuplicate", 2, "[entities_ids], [orig_pt, dir_pt]", "[[colors_r], [rotations_r]]", -1, 0},
    {"ZOKH_BisectAndRebuild", 5, "OriginalBrep_id, FeatureFace_id, LoopEdge_ids, RebuildBase_str, RebuildFeature_str",
     "[BaseBrep_id, FeatureBrep_id]", -1, 28},
    {"ZOKH_CreateBlindFeature", 2, "OriginalBrep_id, LoopEdge_ids", "[BaseBrep_id, FeatureBrep_id]", -1, 28},
    {"ZOKH_CreateThroughFeature", 3, "OriginalBrep_id, LoopEdge_1_ids, LoopEdge_2_ids", "[BaseBrep_id, FeatureBrep_id]",
     -1, 28},
};

// Runs parallel to kExpected, one text per record. Neighbouring literals are joined by the
// compiler, so the comma after each text matters: without it two texts merge and all later ones
// move up by one. Texts are compared character for character, spelling and blanks included, so a
// change in the library's wording has to be made here as well.
const std::vector<std::string> kHelpTexts = {
    // GetRotationalContour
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
    "gap. If the call fails for any other reason an exception is thrown.",
    // GetRotationalContourOfEnts
    "Input can be an array of breps or curves. Ducumentation see ZOKH_GetRotationalContour.",
    // ConvertToLineAndArcs
    "Converts a connected sequence of arbitrary curves into a sequence of line segments and "
    "circular arcs. The input curves must be given in the X-Y plane (i.e. Z = 0 everywhere) of "
    "the local coordinate system. Local coordinate system is defined by the third parameter. "
    "If KeepId the old curves array is erased and the new curves will have the same id "
    "(curves_id)If MinRadius_r is set and > 0 then it is forbidden to create arcs with radius "
    "less than MinRadius. If MaxRadius_r is set and > 0 then it is forbidden to create arcs "
    "with radius greater than MaxRadius. The returned curves array would differ from the "
    "original one by no more than fitTolerance. ",
    // ConvertToLineAndArcsRevolved
    "Converts a rotational profile contour into a sequence of line segments and circular arcs. "
    "This function is similar to ZOKH_ConvertToLineAndArcs, but it expects input to have Y >= "
    "0 and ensures the same for the output. ",
    // GetLcsOfPlanarCurve
    "Finds a plane in 3D space, such that the given curve lies on it. If planeFitTolerance is "
    "not defined modelingTolerance is used. A local coordinate system in the plane is returned "
    "in case of success. Throws exception on fail. ",
    // DetectHoleInBrep
    "Searches for a feature (hole or pocket) containing the given set of faces, which can be "
    "easily removed. Returns the list of all faces which comprise the feature, or VOID if no "
    "such feature is found. ",
    // RemoveHoleInBrep
    "Removes a feature (hole or pocket) found by ZOKH_DetectHoleInBrep. Note: the list of "
    "faces specified must be exactly the one returned by ZOKH_DetectHoleInBrep. ",
    // DetectRevolveDuplicate
    "Breaks the given set of entities into equivalence classes, such that all entities of each "
    "class are same up to rotation around given axis. A pair of two arrays of size N is "
    "returned (N = number of input entities). colors[i] is the index of the head entity in the "
    "equivalence class where i-th entity belongs. rotations[i] is the CCW rotation which "
    "transforms i-th entity exactly into colors[i]-th entity. Note: currently implemented only "
    "for Brep entities. ",
    // BisectAndRebuild
    "Bisection and restore functionality for given brep.",
    // CreateBlindFeature
    "Creates a blind feature  with a single border loop and a outer solid without the feature "
    "from the given brep.",
    // CreateThroughFeature
    "Creates a through feature with two border loops and a outer solid without the feature "
    "from the given brep."};

// Runs one registration into a fresh registry and hands back a list that no longer depends on it,
// so two calls can be compared without entries piling up.
std::vector<RegisteredFunction> Register() {
    RecordingRegistry registry;
    RegisterServiceFuncs(registry);
    return registry.received;
}

}  // namespace

TEST(Registration, RegistersTheElevenRecordsInOrderWithOneDispatcher) {
    for (int round = 0; round < 2; ++round) {  // a second call registers the same again
        const std::vector<RegisteredFunction> registered = Register();
        // Stops the test on a wrong count, since the loop below uses the same index for kExpected
        // and kHelpTexts and would read past their ends if more records came.
        ASSERT_EQ(registered.size(), kExpected.size());
        for (std::size_t i = 0; i < registered.size(); ++i) {
            const ServiceFunctionRecord& record = *registered[i].record;
            const ExpectedRecord& expected = kExpected[i];
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(registered[i].dispatcher, &DispatchServiceFunction);
            EXPECT_STREQ(record.name, expected.name);
            EXPECT_EQ(record.argumentCount, expected.argumentCount);
            // All records share one dispatcher, so the id is what tells the functions apart. The
            // contour tests call their functions by these numbers: 0 for the single entity, 1 for
            // the array.
            EXPECT_EQ(record.functionId, static_cast<std::int32_t>(i));
            EXPECT_STREQ(record.parameterSignature, expected.parameters);
            ASSERT_NE(record.resultSignature, nullptr);  // "" for no result, never null
            EXPECT_STREQ(record.resultSignature, expected.result);
            EXPECT_EQ(record.category, expected.category);
            EXPECT_EQ(record.secondCategory, expected.secondCategory);
            EXPECT_EQ(record.reserved, nullptr);
            EXPECT_EQ(std::string(record.helpText), kHelpTexts[i]);
        }
    }
}

// Compares addresses, not characters: EXPECT_EQ on two C strings checks that both records point to
// the same object. Equal text in two separate arrays would pass the test above and fail here.
TEST(Registration, RecordsWithTheSameTextShareOneTextObject) {
    const std::vector<RegisteredFunction> r = Register();
    // The checks below index up to 10, so a shorter list must end the test here.
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[0].record->resultSignature, r[1].record->resultSignature);
    EXPECT_EQ(r[2].record->parameterSignature, r[3].record->parameterSignature);
    EXPECT_EQ(r[2].record->resultSignature, r[3].record->resultSignature);
    EXPECT_EQ(r[5].record->parameterSignature, r[6].record->parameterSignature);
    EXPECT_EQ(r[8].record->resultSignature, r[9].record->resultSignature);
    // With the line before, this ties records 8, 9 and 10 to one result text.
    EXPECT_EQ(r[9].record->resultSignature, r[10].record->resultSignature);
    // The help texts keep their exact spacing: one line feed in the first, two blanks in one place.
    EXPECT_EQ(std::count(kHelpTexts[0].begin(), kHelpTexts[0].end(), '\n'), 1);
    // Looks in the library's own record rather than in the table, so tidying the double blank in
    // both places would still be noticed.
    EXPECT_NE(std::string(r[9].record->helpText).find("blind feature  with"), std::string::npos);
}

// Each call appends to the array it is given and leaves earlier entries alone, so two calls give
// two elements. The count of live objects around the block shows that no reference is left over.
TEST(Registration, MainCategoriesAppendsOneCategoryArrayPerCall) {
    const std::int64_t liveBefore = Unknown::LiveObjects();
    {
        // Lives in an inner scope so that the array and its members are released before the count
        // is compared at the end.
        MemberPTR<ArrayMem> categories(new ArrayMem(""));
        RegisterMainCategories(&*categories);
        ASSERT_EQ(categories->NofElements(), 1);
        EXPECT_EQ(testvalues::Describe(categories->GetMember(0)),
                  "Array[String \"Sarnet Functions\", Real -1, String \"Sarnet_Functions\"]");
        RegisterMainCategories(&*categories);
        EXPECT_EQ(categories->NofElements(), 2);
        // The type name is checked on its own because the text from Describe above does not show
        // it.
        EXPECT_EQ(categories->GetMember(0)->GetAsArray(false)->GetTypeName(), "MainCategory");
    }
    EXPECT_EQ(Unknown::LiveObjects(), liveBefore);
}

// Process attach adds the records every time it is signalled, without looking for earlier ones.
// The default registry belongs to the whole process, so the eleven entries added here stay for
// later tests, which should compare against a count taken at their own start.
TEST(Registration, DllMainRegistersWithTheDefaultRegistryOnProcessAttachOnly) {
    // Loading ran process attach once already (the ELF constructor of sarnet.cpp).
    const std::vector<RegisteredFunction> atStart = Registry::DefaultRegistrations();
    // Counts just the entries with this library's dispatcher, as the default registry may hold
    // others. The bound is "at least" because an earlier run of this test in the same process adds
    // eleven more.
    std::size_t fromLoad = 0;
    for (const RegisteredFunction& entry : atStart) fromLoad += entry.dispatcher == &DispatchServiceFunction;
    EXPECT_GE(fromLoad, 11u);

    // Windows defines 0 as process detach, 2 as thread attach and 3 as thread detach; 4 is none of
    // its reasons. All must answer 1 and leave the registry as it was.
    for (std::uint32_t reason : {0u, 2u, 3u, 4u}) {
        EXPECT_EQ(DllMain(nullptr, reason, nullptr), 1);
        EXPECT_EQ(Registry::DefaultRegistrations().size(), atStart.size());
    }
    // Reason 1 is process attach: with eleven entries at the start there are twenty-two
    // afterwards.
    EXPECT_EQ(DllMain(nullptr, 1, nullptr), 1);
    const std::vector<RegisteredFunction> after = Registry::DefaultRegistrations();
    ASSERT_EQ(after.size(), atStart.size() + 11);
    // New entries go to the end, so the search starts at the old size and expects the order of
    // kExpected.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_STREQ(after[atStart.size() + i].record->name, kExpected[i].name);
        EXPECT_EQ(after[atStart.size() + i].dispatcher, &DispatchServiceFunction);
    }
}

// The two static assertions fail the build, not the test run, if either assignment is lost. The
// address checks show that each operator returns its left-hand object, as chained assignments
// need.
TEST(Registration, ServiceClassAssignsToItselfAndCleanUpDoesNothing) {
    static_assert(std::is_copy_assignable<SarnetService>::value, "exported copy assignment");
    static_assert(std::is_move_assignable<SarnetService>::value, "exported move assignment");
    SarnetService a;
    SarnetService b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = std::move(b)), &a);
    // The registry's size is the visible state watched here: clean-up must not withdraw the
    // registrations.
    const std::size_t before = Registry::DefaultRegistrations().size();
    OV_CleanUp();
    EXPECT_EQ(Registry::DefaultRegistrations().size(), before);
}
