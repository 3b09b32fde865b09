/*
 * Turns script values and dispatcher calls into short texts that tests can compare as strings.
 * Outcome makes the call and folds its result or a thrown failure into one string, Describe prints
 * a value by trying one type after another, and Number formats the doubles.
 */
#include "ScriptValues.h"

#include <cstdio>

using namespace Orvant;

namespace testvalues {

std::string Number(double x) {
    char buffer[40];
    // 17 significant digits tell any two different doubles apart, so 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

std::string Describe(Members* value) {
    if (value == nullptr) return "VOID";
    if (Real* real = value->GetAsReal(true)) return "Real " + Number(real->GetDouble());
    if (String* text = value->GetAsString(true)) return "String \"" + text->GetVal() + "\"";
    if (Punkt* point = value->GetAsPoint(true))
        return "Point(" + Number((*point)[0]) + "," + Number((*point)[1]) + "," + Number((*point)[2]) + ")";
    if (AId* id = value->GetAsAId(true))
        return id->GetId().IsNull() ? "Id#none" : "Id#" + std::to_string(id->GetId()->GetOVId());
    if (ArrayMem* array = value->GetAsArray(true)) {
        std::string text = "Array[";
        for (std::int32_t i = 0; i < array->NofElements(); ++i) text += (i ? ", " : "") + Describe(array->GetMember(i));
        return text + "]";
    }
    return "?";
}

std::string Outcome(ServiceDispatcher dispatcher, std::int32_t functionId, std::vector<AllMemb> args) {
    try {
        const AllMemb result = dispatcher(nullptr, functionId, args);
        return "returns " + Describe(result);
    } catch (const std::string& text) {
        return "error: " + text;
    } catch (OVServiceException* raw) {
        // The exception is thrown as a pointer; the unique_ptr deletes it once the text is built.
        const std::unique_ptr<OVServiceException> error(raw);
        return "service: " + error->GetMessage() + " [" + error->GetSourceFile() + "]";
    }
}

}  // namespace testvalues
