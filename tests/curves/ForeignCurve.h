/*
 * Puts a straight line behind the kit's curve interface while hiding its type from code that
 * checks for kit classes. Queries and in-place changes go to one held line, so a transform or a
 * reversal shows up in later answers. Three calls do not simply forward: the arc test says no,
 * splitting fails, and approximation first looks at a status fixed at construction. That status
 * lets a test drive a caller down its failure path with otherwise valid geometry.
 */
#pragma once
// A test curve of the kit's interface that is no kit B-spline, with a kit call that
// can be made to fail.
#include "CurveFixtures.h"
#include "IwCurve.h"

namespace curvetest {

// A curve of the kit's interface that is no kit B-spline: it answers every query
// through a line it holds, but its run-time type is only IwCurve.
class ForeignCurve : public IwCurve {
  public:
    // `approximationStatus`: what ApproximateCurve answers (success: the line's image).
    ForeignCurve(IwContext& context, const IwVector3d& a, const IwVector3d& b,
                 IwStatus approximationStatus = IW_SUCCESS)
        : IwCurve(&context), m_line(Line(context, a, b)), m_approximationStatus(approximationStatus) {}
    // The wrapper owns its line, which the constructor makes in the same context, so both must go
    // together for a test's live object count to return to zero.
    ~ForeignCurve() override { delete m_line; }

    // The copy gets a new line built from the current ends, so it shares nothing with this curve
    // and keeps an earlier Transform. It also inherits the approximation status, so a copy of a
    // failing curve fails too.
    IwStatus Copy(IwContext& context, IwCurve*& copy) const override {
        IwVector3d a, b;
        m_line->GetEnds(a, b);
        copy = new (context) ForeignCurve(context, a, b, m_approximationStatus);
        return IW_SUCCESS;
    }
    IwExtent1d GetNaturalInterval() const override { return m_line->GetNaturalInterval(); }
    IwStatus Evaluate(double t, ULONG n, bool left, IwVector3d* r, bool check) const override {
        return m_line->Evaluate(t, n, left, r, check);
    }
    IwStatus GetEnds(IwVector3d& s, IwVector3d& e, double* ts, double* te) const override {
        return m_line->GetEnds(s, e, ts, te);
    }
    ULONG GetNumberControlPoints() const override { return m_line->GetNumberControlPoints(); }
    IwStatus GetKnots(IwTA<double>& k, IwTA<ULONG>* m, const IwExtent1d* i) const override {
        return m_line->GetKnots(k, m, i);
    }
    using IwCurve::IsLine;
    bool IsLine(ULONG n, double tol, IwVector3d& s, IwVector3d& e) const override {
        return m_line->IsLine(n, tol, s, e);
    }
    // The output arguments stay untouched, so a caller must not read them after this answer.
    bool IsArc(ULONG, double, IwAxis2Placement&, double&, double&, double&) const override { return false; }
    IwStatus IsOnPlane(const IwVector3d& p, const IwVector3d& n, double tol, bool& on, double& d,
                       const IwExtent1d* i) const override {
        return m_line->IsOnPlane(p, n, tol, on, d, i);
    }
    IwStatus CalculateBoundingBox(const IwExtent1d& i, IwExtent3d& b) const override {
        return m_line->CalculateBoundingBox(i, b);
    }
    IwStatus CalculateTightBoundingBox(const IwExtent1d& i, IwExtent3d& b) const override {
        return m_line->CalculateTightBoundingBox(i, b);
    }
    IwStatus ApproximateLength(const IwExtent1d& i, ULONG n, double& l) const override {
        return m_line->ApproximateLength(i, n, l);
    }
    IwStatus Tessellate(const IwExtent1d& i, double c, double a, ULONG m, IwTA<double>* t, IwTA<IwVector3d>* p,
                        IwTA<IwVector3d>* g) const override {
        return m_line->Tessellate(i, c, a, m, t, p, g);
    }
    IwStatus DropPoint(const IwExtent1d& i, const IwVector3d& p, double tol, bool& f, double& t,
                       double& d) const override {
        return m_line->DropPoint(i, p, tol, f, t, d);
    }
    IwStatus Transform(const IwAxis2Placement& p, const IwVector3d* s) override { return m_line->Transform(p, s); }
    IwStatus ReverseParameterization(const IwExtent1d& i, IwExtent1d& n) override {
        return m_line->ReverseParameterization(i, n);
    }
    // No pointer is written here, so a caller has to test the status before using the new curve.
    IwStatus CreateBySplitCurve(IwContext&, double, IwCurve*&) override { return IW_ERR_GENERIC; }
    IwStatus ApproximateCurve(IwContext& c, const IwTA<double>& p, double tol, double& e,
                              IwBSplineCurve*& r) const override {
        // A failing status returns before the line is asked, which leaves both the error value and
        // the result pointer as the caller set them.
        if (m_approximationStatus != IW_SUCCESS) return m_approximationStatus;
        return m_line->ApproximateCurve(c, p, tol, e, r);
    }

  private:
    IwCurve* m_line;
    IwStatus m_approximationStatus;
};

}  // namespace curvetest
