// Benchmark of the rotational contour as a script calls it, on a ball bearing of several
// solids meshed fine, against Open CASCADE's parallel mesher alone on the same part at the
// same deflection and angle.
//
// Each repetition times, on entities made afresh from the part:
// - the whole call of "ZOKH_GetRotationalContour" through the service's dispatcher (the
//   display mesh is made in it, as in a script that loads a part and asks for its contour);
// - its parts one by one on another entity: the display mesh (the first feeding of the
//   entity less a second one, which finds the mesh made), the feeding of the mesh into a
//   calculator, the calculation (CalculateCurves on a new calculator), and the curve
//   building: a whole call on that entity, whose mesh is made by then, less the feeding
//   and the calculation.
// The summary gives the least of the repetitions (other load only adds time) and the ratio
// of the whole call to the mesher alone.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "AId.h"
#include "AllMemb.h"
#include "CADEntity.h"
#include "DisplayMeshes.h"
#include "GetRotationalContour.h"
#include "KitTopologyTolerances.h"
#include "OcctBrepBridge.h"
#include "Punkt.h"
#include "Real.h"
#include "RevolvedSolidCalculatorInterface.h"
#include "SolidFixtures.h"
#include "Utilities.h"
#include "VantorConstants.h"
#include "sarnet.h"

namespace {

// The bearing about the X axis, scaled to about 600,000 triangles at kDeflection.
constexpr double kBearingScale = 1.3;
constexpr double kDeflection = 0.001;
// The demo's contour settings: slices of 0.05, fit tolerance 0.002.
constexpr double kStep = 0.05;
constexpr double kFitTolerance = 0.002;

struct Figures {
    double mesher = 0;  // Open CASCADE's parallel mesher alone
    double whole = 0;   // the whole contour call
    double meshing = 0;
    double feeding = 0;
    double calculation = 0;
    double curves = 0;  // curve building: the rest of the whole call
    long triangles = 0;
};
Figures gBest;

void KeepMinimum(double& slot, double value) {
    if (slot == 0.0 || value < slot) slot = value;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const TopoDS_Shape& Part() {
    static const TopoDS_Shape part = solids::BallBearing(kBearingScale);
    return part;
}

Orvant::UnknownPTR<Orvant::OVId> NewEntity() {
    IwBrep* brep = OcctBrepBridge::BrepFromShape(Orvant::Utilities::m_globalContext, Part());
    return Orvant::CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
}

void OcctParallelMesher(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const TopoDS_Shape copy = BRepBuilderAPI_Copy(Part(), Standard_True, Standard_False).Shape();
        BRepTools::Clean(copy);
        state.ResumeTiming();
        const double seconds = Seconds([&] {
            BRepMesh_IncrementalMesh(copy, kDeflection, Standard_False, kit::kMeshAngularDeflection, Standard_True);
        });
        KeepMinimum(gBest.mesher, seconds);
        long triangles = 0;
        for (TopExp_Explorer it(copy, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
            if (!mesh.IsNull()) triangles += mesh->NbTriangles();
        }
        gBest.triangles = triangles;
        state.counters["triangles"] = static_cast<double>(triangles);
    }
}

void ContourScript(benchmark::State& state) {
    Orvant::DisplayMeshes::SetDisplayDeflection(kDeflection);
    for (auto _ : state) {
        // The whole call on a new entity.
        const auto call = [&](const Orvant::UnknownPTR<Orvant::OVId>& part) {
            std::vector<Orvant::AllMemb> args = {Orvant::AllMemb(part),
                                                 Orvant::AllMemb(new Orvant::Punkt(0.0, 0.0, 0.0)),
                                                 Orvant::AllMemb(new Orvant::Punkt(1.0, 0.0, 0.0)),
                                                 Orvant::AllMemb(new Orvant::Punkt(0.0, 1.0, 0.0)),
                                                 Orvant::AllMemb(new Orvant::Real(kStep)),
                                                 Orvant::AllMemb(new Orvant::Real(kFitTolerance))};
            Orvant::AllMemb contour;
            const double seconds = Seconds([&] { contour = Orvant::DispatchServiceFunction(nullptr, 0, args); });
            Orvant::Members* value = contour;
            if (value == nullptr || value->GetAsAId(true) == nullptr) state.SkipWithError("no contour");
            return seconds;
        };
        const double whole = call(NewEntity());

        // Its parts on another new entity.
        const Orvant::UnknownPTR<Orvant::OVId> other = NewEntity();
        std::unique_ptr<RevolvedSolidCalculatorInterface> first(CreateRevolvedSolidCalculator());
        const double meshAndFeed = Seconds([&] { Orvant::AddEntityMeshToCalculator(other, first.get()); });
        first.reset();
        std::unique_ptr<RevolvedSolidCalculatorInterface> calculator(CreateRevolvedSolidCalculator());
        const double feeding = Seconds([&] { Orvant::AddEntityMeshToCalculator(other, calculator.get()); });
        calculator->SetAxis(0, 0, 0, 1, 0, 0);
        calculator->SetStepSize(kStep);
        calculator->SetTolerance(kFitTolerance);
        calculator->SetMinStep(Orvant::kContourMinStepFactor *
                               Orvant::Utilities::GetModelingBrepTolerance(Orvant::kQueryModelingTolerance));
        CurveResult minProfile, maxProfile;
        const double calculation = Seconds([&] {
            if (!calculator->CalculateCurves(&minProfile, &maxProfile)) state.SkipWithError("calculation failed");
        });
        calculator.reset();
        const double meshedCall = call(other);
        Orvant::CADEntity::EraseAll();

        KeepMinimum(gBest.whole, whole);
        KeepMinimum(gBest.meshing, meshAndFeed - feeding);
        KeepMinimum(gBest.feeding, feeding);
        KeepMinimum(gBest.calculation, calculation);
        KeepMinimum(gBest.curves, meshedCall - feeding - calculation);
        state.counters["whole s"] = whole;
    }
    Orvant::DisplayMeshes::SetDisplayDeflection(0.0);
}

void PrintSummary() {
    const Figures& f = gBest;
    if (f.mesher == 0.0 || f.whole == 0.0) return;
    std::printf(
        "\nRotational contour of a ball bearing (%zu faces, %ld triangles at deflection %g), least of the "
        "repetitions, seconds\n\n",
        static_cast<std::size_t>(solids::Count(Part(), TopAbs_FACE)), f.triangles, kDeflection);
    std::printf(
        "| Open CASCADE parallel mesher | whole contour call | whole / mesher | meshing | feeding | "
        "calculation | curve building |\n|---|---|---|---|---|---|---|\n");
    std::printf("| %.3f | %.3f | %.2f | %.3f | %.3f | %.3f | %.3f |\n", f.mesher, f.whole, f.whole / f.mesher,
                f.meshing, f.feeding, f.calculation, f.curves);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("OcctParallelMesher", OcctParallelMesher)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContourScript", ContourScript)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
