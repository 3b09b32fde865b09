#pragma once
#include <cstdint>

// Named values of the script service layer.
namespace Orvant {

// Function ids of the eleven script functions: the records' `functionId`, handed back
// to the dispatcher with every call, and the records' order.
constexpr std::int32_t kFunctionGetRotationalContour = 0;
constexpr std::int32_t kFunctionGetRotationalContourOfEnts = 1;
constexpr std::int32_t kFunctionConvertToLineAndArcs = 2;
constexpr std::int32_t kFunctionConvertToLineAndArcsRevolved = 3;
constexpr std::int32_t kFunctionGetLcsOfPlanarCurve = 4;
constexpr std::int32_t kFunctionDetectHoleInBrep = 5;
constexpr std::int32_t kFunctionRemoveHoleInBrep = 6;
constexpr std::int32_t kFunctionDetectRevolveDuplicate = 7;
constexpr std::int32_t kFunctionBisectAndRebuild = 8;
constexpr std::int32_t kFunctionCreateBlindFeature = 9;
constexpr std::int32_t kFunctionCreateThroughFeature = 10;
// Number of records, one per function id 0 .. 10.
constexpr std::int32_t kServiceFunctionCount = 11;
// The platform's query for the name of one of the library's categories.
constexpr std::int32_t kQueryCategoryName = -1;

// The library's one category: its id (negative: the library's own) and the platform
// categories some functions are also filed under.
constexpr std::int32_t kSarnetCategory = -1;
constexpr std::int32_t kNoSecondCategory = 0;
constexpr std::int32_t kPlatformCurveCategory = 17;
constexpr std::int32_t kPlatformCurveSecondCategory = 18;
constexpr std::int32_t kPlatformFeatureCategory = 28;

// Reasons of the Windows entry point; on Linux only process attach is delivered, from
// an ELF constructor.
constexpr std::uint32_t kDllProcessDetach = 0;
constexpr std::uint32_t kDllProcessAttach = 1;
constexpr std::uint32_t kDllThreadAttach = 2;
constexpr std::uint32_t kDllThreadDetach = 3;

// The error for a fit tolerance that is zero, negative, infinite or NaN: shared by
// the functions that take one.
constexpr const char* kFitToleranceNotPositive = "fitTolerance must be a positive number";

// Source file name that the service's exceptions carry.
constexpr const char* kSarnetSourceFile = "sarnet";

// "ZOKH_DetectRevolveDuplicate": the kit's frame built from the script's direction
// must have its Z axis along that direction; a smaller cosine between them means the
// kit could not use the direction (too short to normalise) and fell back to another
// frame, which would turn the entities about an axis the script never gave.
constexpr double kRevolveAxisMinCosine = 1.0 - 1e-9;

}  // namespace Orvant
