#pragma once
// Kit objects for the kernel-service tests, each in a context that the test owns so
// that it can tell whether the host freed them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>

#include "CADEntity.h"
#include "IwBrep.h"
#include "IwContext.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "IwTA.h"
#include "UnknownPTR.h"

namespace vantortest {

using CurveArray = IwTA<IwCurve*>;

// A box 10 x 20 x 30 (6 faces, 12 edges) read through the kit into `context`.
inline IwBrep* MakeBox(IwContext& context) {
    // One file per process: the tests of this program run in parallel processes.
    const std::string path = ::testing::TempDir() + "vantor-box-" + std::to_string(getpid()) + ".brep";
    if (!BRepTools::Write(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(), path.c_str())) return nullptr;
    IwBrep* brep = nullptr;
    IwBrep::ReadFromFile(context, path, brep);
    std::remove(path.c_str());
    return brep;
}

inline IwLine* MakeLine(IwContext& context, const IwVector3d& from, const IwVector3d& to) {
    IwLine* line = nullptr;
    IwLine::CreateLineSegment(context, 3, from, to, line);
    return line;
}

// A curve array of `count` unit lines along X, one above the other, in `context`.
inline CurveArray* MakeCurves(IwContext& context, int count) {
    auto* curves = new (context) CurveArray(context);
    for (int i = 0; i < count; ++i) curves->Add(MakeLine(context, IwVector3d(0, i, 0), IwVector3d(1, i, 0)));
    return curves;
}

inline std::int64_t Number(const Orvant::UnknownPTR<Orvant::OVId>& id) { return id->GetOVId(); }

// Every test starts and ends with an empty database. The kit objects of a test are
// made in `context`, which outlives the entities that own them.
class EntityTest : public ::testing::Test {
  protected:
    void SetUp() override { Orvant::CADEntity::EraseAll(); }
    void TearDown() override {
        Orvant::CADEntity::EraseAll();
        EXPECT_EQ(context.GetLiveObjectCount(), 0u) << "kit objects left alive";
    }
    IwContext context;
};

template <class F>
std::string ThrownText(F&& f) {
    try {
        f();
    } catch (const std::string& text) {
        return text;
    }
    return "<no throw>";
}

}  // namespace vantortest
