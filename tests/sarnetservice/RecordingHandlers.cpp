/*
 * Stands in for the service's handlers with ones that do no geometry: each turns its arguments
 * into text, stores them with its own name as the last call, and, except for hole removal, answers
 * an array holding that name. A test can so call a dispatcher and see which handler was reached
 * and what it received. The last call and the throw switch are shared by all handlers and persist
 * between tests, so a test has to set both to a known state first.
 */
#include "RecordingHandlers.h"

#include "OVPoint3d.h"
#include "OVServiceException.h"
#include "OVVector3d.h"
#include "SarnetHandlers.h"
#include "ScriptValues.h"
#include "sarnet.h"

using namespace Orvant;
using testvalues::Describe;
using testvalues::Number;

namespace recording {
namespace {

// Reset leaves this switch alone; a test that turns it on must turn it off again.
bool g_handlersThrow = false;

// Each parameter kind as text. Typed handles show what their first access gives.
std::string Show(double x) { return Number(x); }
// The "int " prefix keeps an integer parameter distinct from a double of the same value in the
// recorded text.
std::string Show(std::int32_t n) { return "int " + std::to_string(n); }
std::string Show(bool flag) { return flag ? "true" : "false"; }
std::string Show(const AllMemb& holder) { return "holder " + Describe(holder); }
// The access comes as a callable so that it runs inside the try. An id of 7 gives "id#7"; a handle
// whose access throws the string "x" gives "id: x", so a bad argument is recorded instead of
// ending the call. Exceptions of other types pass through.
template <class Access>
std::string Accessed(const char* what, Access access) {
    try {
        return std::string(what) + access();
    } catch (const std::string& text) {
        return std::string(what) + ": " + text;
    }
}
std::string Show(const UnknownPTR<OVId>& id) {
    return Accessed("id", [&] { return "#" + std::to_string(id->GetOVId()); });
}
std::string Show(const UnknownPTR<OVPoint3d>& p) {
    return Accessed("point",
                    [&] { return "(" + Number(p->GetX()) + "," + Number(p->GetY()) + "," + Number(p->GetZ()) + ")"; });
}
std::string Show(const UnknownPTR<OVVector3d>& v) {
    return Accessed("vector",
                    [&] { return "(" + Number(v->GetX()) + "," + Number(v->GetY()) + "," + Number(v->GetZ()) + ")"; });
}
std::string Show(const MemberPTR<ArrayMem>& array) {
    // The handle is dereferenced inside the callable, so a string thrown by that is caught as
    // well.
    return Accessed("array", [&] { return " " + Describe(&*array); });
}
std::string Show(const MemberPTR<String>& text) {
    return Accessed("string", [&] { return " \"" + text->GetVal() + "\""; });
}

// Overloads of Show for new parameter kinds belong above this template: built-in types find only
// those declared before it. The texts keep the order of the handler's parameters.
template <class... Parameters>
void Record(const char* handler, const Parameters&... parameters) {
    LastCall() = HandlerCall{handler, {Show(parameters)...}};
    // The call is stored before the throw, so a test can still read it after the failure. A
    // pointer is thrown, so the catcher must catch by pointer and release the exception.
    if (g_handlersThrow) throw new OVServiceException("handler failed", "test", __LINE__);
}

// A result that names the handler, so that the test sees it come back.
MemberPTR<ArrayMem> Answer(const char* handler) {
    MemberPTR<ArrayMem> array(new ArrayMem(""));
    array->InsertMember(new String("", handler));
    return array;
}

}  // namespace

// Callers get a reference to the one record, which the next handler call overwrites; copy it to
// compare two calls.
HandlerCall& LastCall() {
    static HandlerCall call;
    return call;
}

void Reset() { LastCall() = HandlerCall{}; }

void SetHandlersThrow(bool handlersThrow) { g_handlersThrow = handlersThrow; }

}  // namespace recording

namespace Orvant {

using recording::Answer;
using recording::Record;

// `entities` arrives as an untyped holder, so its text shows whether one id or an array was
// passed.
void GetRotationalContourZOKH(AllMemb& result, AllMemb entities, UnknownPTR<OVPoint3d> origin,
                              UnknownPTR<OVVector3d> direction, UnknownPTR<OVVector3d> secondVector, double stepSize,
                              double fitTolerance, double gapTolerance, std::int32_t fillHole) {
    Record("GetRotationalContour", entities, origin, direction, secondVector, stepSize, fitTolerance, gapTolerance,
           fillHole);
    result = Answer("GetRotationalContour");
}

void ConvertToLineAndArcsZOKH(AllMemb& result, UnknownPTR<OVId> curves, double fitTolerance, MemberPTR<ArrayMem> lcs,
                              bool keepId, bool revolved, double minRadius, double maxRadius) {
    // The recorded `revolved` flag tells a revolved conversion from a plain one, as both use this
    // handler.
    Record("ConvertToLineAndArcs", curves, fitTolerance, lcs, keepId, revolved, minRadius, maxRadius);
    result = Answer("ConvertToLineAndArcs");
}

void GetLcsOfPlanarCurveZOKH(AllMemb& result, UnknownPTR<OVId> curves, double planeFitTolerance) {
    Record("GetLcsOfPlanarCurve", curves, planeFitTolerance);
    result = Answer("GetLcsOfPlanarCurve");
}

void DetectHoleInBrepZOKH(AllMemb& result, UnknownPTR<OVId> brep, MemberPTR<ArrayMem> faces) {
    Record("DetectHoleInBrep", brep, faces);
    result = Answer("DetectHoleInBrep");
}

// The result stays unnamed and untouched, so the caller's holder keeps what it had.
void RemoveHoleInBrepZOKH(AllMemb&, UnknownPTR<OVId> brep, MemberPTR<ArrayMem> faces) {
    Record("RemoveHoleInBrep", brep, faces);  // answers VOID
}

void DetectRevolveDuplicateZOKH(AllMemb& result, MemberPTR<ArrayMem> entities, UnknownPTR<OVPoint3d> origin,
                                UnknownPTR<OVVector3d> direction) {
    Record("DetectRevolveDuplicate", entities, origin, direction);
    result = Answer("DetectRevolveDuplicate");
}

// The three members of SarnetService return their array instead of filling a result holder, but
// record in the same way.
MemberPTR<ArrayMem> SarnetService::BisectAndRebuildZOKH(UnknownPTR<OVId> brep, const AllMemb& featureFace,
                                                        const MemberPTR<ArrayMem>& loopEdges,
                                                        const MemberPTR<String>& rebuildBase,
                                                        const MemberPTR<String>& rebuildFeature) {
    Record("BisectAndRebuild", brep, featureFace, loopEdges, rebuildBase, rebuildFeature);
    return Answer("BisectAndRebuild");
}

MemberPTR<ArrayMem> SarnetService::CreateBlindFeatureZOKH(UnknownPTR<OVId> brep, const MemberPTR<ArrayMem>& loopEdges) {
    Record("CreateBlindFeature", brep, loopEdges);
    return Answer("CreateBlindFeature");
}

MemberPTR<ArrayMem> SarnetService::CreateThroughFeatureZOKH(UnknownPTR<OVId> brep, const MemberPTR<ArrayMem>& loop1,
                                                            const MemberPTR<ArrayMem>& loop2) {
    Record("CreateThroughFeature", brep, loop1, loop2);
    return Answer("CreateThroughFeature");
}

}  // namespace Orvant
