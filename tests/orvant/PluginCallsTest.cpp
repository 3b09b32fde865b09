// Calls into the built plug-in that scripts cannot make: this test program is the
// host (it links the host's libraries and loads the plug-in with dlopen), so it can
// hand the plug-in entities and ids that no script can write, such as an empty curve
// array or the id of no entity.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AId.h"
#include "ArrayMem.h"
#include "CADEntity.h"
#include "InProcessPlugin.h"
#include "IwCurve.h"
#include "IwTA.h"
#include "MemberPTR.h"
#include "OVServiceException.h"
#include "Punkt.h"
#include "Real.h"
#include "Registry.h"
#include "String.h"
#include "Utilities.h"

using namespace Orvant;

namespace {

// What a call gave: a value, a service exception's message or a platform text.
struct Outcome {
    AllMemb value;
    std::string serviceError;
    std::string platformError;
};

Outcome Call(const std::string& name, std::vector<AllMemb> args) {
    const RegisteredFunction* function = orvanttest::FindPluginFunction(name);
    if (function == nullptr) {
        ADD_FAILURE() << name << " is not registered";
        return Outcome();
    }
    Outcome outcome;
    try {
        outcome.value = function->dispatcher(nullptr, function->record->functionId, args);
    } catch (OVServiceException* exception) {
        const std::unique_ptr<OVServiceException> owned(exception);
        outcome.serviceError = owned->GetMessage();
    } catch (const std::string& text) {
        outcome.platformError = text;
    }
    return outcome;
}

AllMemb Id(std::int64_t number) { return AllMemb(UnknownPTR<OVId>(new OVId(number))); }

AllMemb EmptyCurveArray() {
    IwContext& context = Utilities::m_globalContext;
    return AllMemb(CADEntity::CreateCADEntity(new (context) IwTA<IwCurve*>(context), 2, nullptr));
}

AllMemb Point(double x, double y, double z) { return AllMemb(new Punkt(x, y, z)); }

AllMemb Array(const std::vector<AllMemb>& elements) {
    const MemberPTR<ArrayMem> array(new ArrayMem(""));
    for (const AllMemb& element : elements) array->InsertMember(element);
    return array;
}

class PluginCalls : public ::testing::Test {
  protected:
    void TearDown() override { CADEntity::EraseAll(); }
};

TEST_F(PluginCalls, EmptyCurveArrayHasTheCanonicalFrame) {
    const Outcome outcome = Call("ZOKH_GetLcsOfPlanarCurve", {EmptyCurveArray()});
    ASSERT_EQ(outcome.serviceError + outcome.platformError, "");
    ArrayMem* frame = static_cast<Members*>(outcome.value)->GetAsArray(true);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->NofElements(), 3);
    const double expected[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        Punkt* point = frame->GetMember(i)->GetAsPoint(true);
        ASSERT_NE(point, nullptr);
        for (int j = 0; j < 3; ++j) EXPECT_EQ((*point)[j], expected[i][j]) << i << "," << j;
    }
    EXPECT_EQ(frame->GetTypeName(), "");
}

// Ids that name no entity: a number the database never gave, an id value without
// an id object, a negative number.
TEST_F(PluginCalls, IdsOfNoEntityAreNoCurveArrays) {
    const std::vector<AllMemb> ids = {Id(987654321), AllMemb(new AId()), Id(-1)};
    for (const AllMemb& id : ids) {
        const Outcome outcome = Call("ZOKH_GetLcsOfPlanarCurve", {id, AllMemb(new Real(0.01))});
        EXPECT_EQ(outcome.serviceError, "Not a curves array");
        EXPECT_EQ(outcome.platformError, "");
    }
}

// Every function, handed ids of no entity where it takes entities: it answers or
// raises a script error (a service exception or a platform text); nothing else
// leaves the call and the process goes on.
TEST_F(PluginCalls, UnknownIdsNeverCrashAnyFunction) {
    const AllMemb none = Id(987654321);
    const AllMemb origin = Point(0, 0, 0);
    const AllMemb x = Point(1, 0, 0);
    const AllMemb y = Point(0, 1, 0);
    const AllMemb tol = AllMemb(new Real(0.1));
    const AllMemb text = AllMemb(new String("", "IW_RB_NONE"));
    const std::vector<std::pair<std::string, std::vector<AllMemb>>> calls = {
        {"ZOKH_GetRotationalContour", {none, origin, x, y, tol, tol}},
        {"ZOKH_GetRotationalContourOfEnts", {Array({none}), origin, x, y, tol, tol}},
        {"ZOKH_ConvertToLineAndArcs", {none, tol, Array({origin, x, y})}},
        {"ZOKH_ConvertToLineAndArcsRevolved", {none, tol, Array({origin, x, y}), tol}},
        {"ZOKH_GetLcsOfPlanarCurve", {none}},
        {"ZOKH_DetectHoleInBrep", {none, Array({tol})}},
        {"ZOKH_RemoveHoleInBrep", {none, Array({tol})}},
        {"ZOKH_DetectRevolveDuplicate", {Array({none}), Array({origin, x})}},
        {"ZOKH_BisectAndRebuild", {none, tol, Array({tol}), text, text}},
        {"ZOKH_CreateBlindFeature", {none, Array({tol})}},
        {"ZOKH_CreateThroughFeature", {none, Array({tol}), Array({tol})}},
    };
    ASSERT_EQ(orvanttest::PluginFunctionCount(), calls.size());
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        Call(call.first, call.second);  // any other exception fails the test
    }
    EXPECT_EQ(CADEntity::Count(), 0u);  // nothing was made of nothing
}

}  // namespace
