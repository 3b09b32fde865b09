/*
 * Answers CalculateCurves from prepared pieces and logs the calls in one process-wide record.
 * CreateRevolvedSolidCalculator copies the current script into a new calculator, so a test calls
 * ResetScript, adjusts NextScript, runs the handler and then reads Recorded. Script and record are
 * statics shared by all calculators, so tests must use them one after another.
 */
#include "ScriptedCalculator.h"

#include <memory>

namespace scripted {
namespace {

class ScriptedCalculator : public RevolvedSolidCalculatorInterface {
  public:
    // The script is copied here: changing NextScript afterwards affects later calculators, not
    // this one.
    explicit ScriptedCalculator(const Script& script) : m_script(script) {
        ++Recorded().created;
        ++Recorded().alive;
    }
    ~ScriptedCalculator() override { --Recorded().alive; }

    void AddTriangles(const double* xyz, int pointCount, const int* indexTriples, int triangleCount) override {
        Record& record = Recorded();
        ++record.triangleCalls;
        record.trianglePoints += pointCount;
        record.triangles += triangleCount;
        // Three doubles per point and three indices per triangle: 4 points and 2 triangles append
        // 12 coordinates and 6 indices. Indices are stored as given, with no offset for the points
        // of earlier calls.
        record.triangleXyz.insert(record.triangleXyz.end(), xyz, xyz + 3 * pointCount);
        record.triangleIndices.insert(record.triangleIndices.end(), indexTriples, indexTriples + 3 * triangleCount);
    }
    void AddPolyline(const double* xyz, int pointCount) override {
        ++Recorded().polylineCalls;
        Recorded().polylines.emplace_back(xyz, xyz + 3 * pointCount);
    }
    void SetAxis(double ox, double oy, double oz, double dx, double dy, double dz) override {
        Recorded().axes.push_back({ox, oy, oz, dx, dy, dz});
    }
    void SetStepSize(double step) override { Recorded().steps.push_back(step); }
    void SetTolerance(double tolerance) override { Recorded().tolerances.push_back(tolerance); }
    void SetMinStep(double minStep) override { Recorded().minSteps.push_back(minStep); }
    void SetFillHoles(std::uint32_t) override { ++Recorded().fillHoleCalls; }
    bool CalculatePolylines(PolylineResult*) override {
        ++Recorded().polylineCalculations;
        return false;
    }
    bool CalculateCurves(CurveResult* minProfile, CurveResult* maxProfile) override {
        ++Recorded().curveCalculations;
        if (!m_script.succeed) return false;
        Fill(m_script.internal, m_internalIntervals, m_internalControls, *minProfile);
        Fill(m_script.external, m_externalIntervals, m_externalControls, *maxProfile);
        return true;
    }
    void Reset() override { ++Recorded().resets; }

  private:
    // Copies one profile into buffers of the calculator and points the result at them. The
    // pointers hold until the next successful CalculateCurves or the calculator's destruction.
    // Each profile has its own buffers, so filling the second leaves the first intact.
    static void Fill(const std::vector<Piece>& pieces, std::vector<Point<double, 2>>& intervals,
                     std::unique_ptr<double[][4]>& controls, CurveResult& result) {
        intervals.clear();
        // The extra row keeps the allocation non-empty when there are no pieces.
        controls.reset(new double[pieces.size() + 1][4]);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            intervals.emplace_back(pieces[i].a, pieces[i].b);
            for (int j = 0; j < 4; ++j) controls[i][j] = pieces[i].r[static_cast<std::size_t>(j)];
        }
        result.pieceCount = static_cast<std::int32_t>(pieces.size());
        result.intervals = intervals.data();
        result.controls = controls.get();
    }

    Script m_script;
    std::vector<Point<double, 2>> m_internalIntervals;
    std::vector<Point<double, 2>> m_externalIntervals;
    std::unique_ptr<double[][4]> m_internalControls;
    std::unique_ptr<double[][4]> m_externalControls;
};

}  // namespace

Script& NextScript() {
    static Script script;
    return script;
}

Record& Recorded() {
    static Record record;
    return record;
}

void ResetScript() {
    // The alive count restarts at 0 too, so call this while no calculator exists; one destroyed
    // later would bring it to -1.
    Recorded() = Record();
    NextScript() = Script();
    NextScript().internal = {Flat(0.0, 1.0, 1.0)};
    NextScript().external = {Flat(0.0, 1.0, 2.0)};
}

}  // namespace scripted

RevolvedSolidCalculatorInterface* CreateRevolvedSolidCalculator() {
    return new scripted::ScriptedCalculator(scripted::NextScript());
}
