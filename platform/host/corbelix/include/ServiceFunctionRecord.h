#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AllMemb.h"

namespace Orvant {

// The one entry through which the platform runs a plug-in's script functions:
// (context, function id, arguments) -> result. The context is the platform's and may
// be null; the function id is the record's `functionId` (or a plug-in's own query
// id); the arguments are the script's values in script order. The result is VOID
// (a default holder) when the function answers nothing. Failures leave by exception:
// a std::string by value (platform errors: counts, types, handles) or a pointer to a
// new OVServiceException (the function's own errors; the catcher deletes it).
using ServiceDispatcher = AllMemb (*)(void* context, std::int32_t functionId, std::vector<AllMemb>& args);

// A script function's registration record. A plug-in defines its records as static
// data; the platform reads them by this layout (56 bytes), so the fields and offsets
// are fixed.
struct ServiceFunctionRecord {
    const char* name;                // script function name
    std::int32_t argumentCount;      // n > 0: exactly n; n < 0: at most -n, trailing ones optional
    std::int32_t functionId;         // handed back to the dispatcher with every call
    const char* parameterSignature;  // parameter list shown to script authors
    const char* resultSignature;     // result shape shown to script authors; "" for none
    std::int32_t category;           // negative: a plug-in's own category; positive: the platform's
    std::int32_t secondCategory;     // a further platform category; 0 for none
    const void* reserved;            // zero
    const char* helpText;            // help text shown to script authors
};

static_assert(sizeof(ServiceFunctionRecord) == 56, "the platform reads 56-byte records");
static_assert(offsetof(ServiceFunctionRecord, name) == 0, "record layout");
static_assert(offsetof(ServiceFunctionRecord, argumentCount) == 8, "record layout");
static_assert(offsetof(ServiceFunctionRecord, functionId) == 12, "record layout");
static_assert(offsetof(ServiceFunctionRecord, parameterSignature) == 16, "record layout");
static_assert(offsetof(ServiceFunctionRecord, resultSignature) == 24, "record layout");
static_assert(offsetof(ServiceFunctionRecord, category) == 32, "record layout");
static_assert(offsetof(ServiceFunctionRecord, secondCategory) == 36, "record layout");
static_assert(offsetof(ServiceFunctionRecord, reserved) == 40, "record layout");
static_assert(offsetof(ServiceFunctionRecord, helpText) == 48, "record layout");

}  // namespace Orvant
