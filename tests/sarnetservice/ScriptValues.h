#pragma once
// Builders and printers of script values for the service tests.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AId.h"
#include "AllMemb.h"
#include "ArrayMem.h"
#include "OVId.h"
#include "OVServiceException.h"
#include "Punkt.h"
#include "Real.h"
#include "ServiceFunctionRecord.h"
#include "String.h"

namespace testvalues {

inline Orvant::AllMemb Id(std::int64_t n) {
    return Orvant::AllMemb(Orvant::UnknownPTR<Orvant::OVId>(new Orvant::OVId(n)));
}
inline Orvant::AllMemb Num(double x) { return Orvant::AllMemb(new Orvant::Real(x)); }
inline Orvant::AllMemb Pt(double x, double y, double z) { return Orvant::AllMemb(new Orvant::Punkt(x, y, z)); }
inline Orvant::AllMemb Str(const std::string& text) { return Orvant::AllMemb(new Orvant::String("", text)); }
inline Orvant::AllMemb Arr(std::initializer_list<Orvant::AllMemb> elements) {
    auto* array = new Orvant::ArrayMem("");
    const Orvant::AllMemb holder(array);
    for (const Orvant::AllMemb& element : elements) array->InsertMember(element);
    return holder;
}
inline Orvant::AllMemb Void() { return Orvant::AllMemb(); }

std::string Number(double x);

// A value in short form: VOID, Real 2.5, String "t", Point(1,2,3), Id#4, Array[n].
std::string Describe(Orvant::Members* value);

// What one dispatcher call came to: "returns <value>", "error: <thrown text>" or
// "service: <message> [<file>]" for an OVServiceException (deleted here).
std::string Outcome(Orvant::ServiceDispatcher dispatcher, std::int32_t functionId, std::vector<Orvant::AllMemb> args);

}  // namespace testvalues
