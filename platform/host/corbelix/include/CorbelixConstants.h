#pragma once
#include <cstdint>

// Named values of the base library, kept in one place.
namespace Orvant {

// Type ids answered by Unknown::GetTyp. Script values and platform objects share one
// numbering so that UnknownRegistry::TypName can name either in an error text.
namespace TypeIds {
constexpr std::int32_t kReal = 1;          // Real: a number
constexpr std::int32_t kString = 2;        // String: a named text
constexpr std::int32_t kPoint = 3;         // Punkt: a point given by three coordinates
constexpr std::int32_t kId = 4;            // AId: a named entity id
constexpr std::int32_t kArray = 5;         // ArrayMem: an ordered list of values
constexpr std::int32_t kOVId = 101;        // OVId: the numeric id behind an AId
constexpr std::int32_t kOVPoint3d = 102;   // OVPoint3d: the point behind a Punkt
constexpr std::int32_t kOVVector3d = 103;  // OVVector3d: a direction
constexpr std::int32_t kOVGrObject = 104;  // OVGrObject: the graphic object of an entity
}  // namespace TypeIds

// Kinds of graphic primitive answered by OVGraphicPrimitive::GetType; the numbers
// are the host's own.
namespace GraphicTypes {
constexpr std::int32_t kMesh = 242;  // OVGrMesh: positions and faces
}  // namespace GraphicTypes

// Name used in error texts for an empty holder (the VOID value of scripts).
constexpr const char* kVoidName = "VOID";

// Number of coordinates of a point or vector.
constexpr int kCoordinateCount = 3;

}  // namespace Orvant
