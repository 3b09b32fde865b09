#pragma once
#include <cstdint>

// Named values of the kernel-service library, kept in one place.
namespace Orvant {

// The modelling tolerance of a fresh process (model units): the largest distance at
// which two points of a model count as one, unless the host sets another.
constexpr double kDefaultModelingTolerance = 0.001;

// Queries of Utilities::GetModelingBrepTolerance. The host knows one.
constexpr int kQueryModelingTolerance = 2;  // the modelling tolerance of B-reps

// CADEntity::NotifyChange: what changed and how. The host acts on a changed kernel
// object; the second argument tells an in-place edit (the same object, new content)
// from other changes, and both are refreshed the same way.
constexpr int kChangeKernelEntity = 4;  // the kernel object (geometry or topology)
constexpr int kChangeInPlace = 1;       // edited in place

// Element ids: 0 names nothing, so a kit element without an id answers it; entity
// ids and element ids are drawn from one counter that starts at 1 and never goes
// back, so that no number ever names two things.
constexpr std::int32_t kNoElementId = 0;
constexpr std::int64_t kFirstId = 1;
// The last number the counter hands out: element ids travel as signed 32-bit
// numbers, so the shared counter stops there.
constexpr std::int64_t kLastId = 2147483647;

// Attribute id under which a face or edge of a B-rep entity keeps its element id
// ("OVEL"), chosen to stay clear of the small ids that programs use.
constexpr std::uint32_t kElementIdAttributeId = 0x4F56454Cu;

// Utilities::CurveIsLine: points checked in every knot span of a curve that is not
// a kit line already; five catch a bulge within any cubic span.
constexpr unsigned long kLineTestSamplesPerSpan = 5;

}  // namespace Orvant
