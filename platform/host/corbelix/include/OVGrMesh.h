#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "OVGraphicPrimitive.h"

namespace Orvant {

// A mesh primitive (type GraphicTypes::kMesh, 242): positions in world coordinates
// and faces over them.
//
// Faces are kept as one list of face records, each a count k followed by k indices
// into this mesh's positions (0-based). The meshes the kernel services make for
// B-reps hold triangles only (k = 3), wound counter-clockwise seen from outside the
// solid. Read them with a cursor:
//
//     std::int32_t cursor = 0;
//     for (std::int32_t f = 0; f < mesh.GetNumberOfFaces(); ++f) {
//         const std::int32_t* face = mesh.GetNextFace(cursor);  // {k, i1, .., ik}
//         ...
//     }
class OVGrMesh : public OVGraphicPrimitive {
  public:
    OVGrMesh() = default;
    ~OVGrMesh() override;

    std::int32_t GetType() const override;

    // Appends a position; answers its index.
    std::int32_t AddPosition(double x, double y, double z);
    // Appends the triangle (a, b, c). False, and nothing appended, when an index is
    // not one of the positions.
    bool AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c);

    std::int32_t GetNofPositions() const noexcept;
    // The three coordinates (x, y, z) of position `index`, or null for an index
    // outside 0 .. GetNofPositions() - 1. Valid until the mesh changes.
    const double* GetPositionAt(std::int32_t index) const noexcept;

    std::int32_t GetNumberOfFaces() const noexcept { return m_faceCount; }
    // The face record at `cursor` ({k, i1, .., ik}) and the cursor moved past it; 0
    // starts at the first face. Null, with the cursor unchanged, when the cursor is
    // at the end or outside the record list. Valid until the mesh changes.
    const std::int32_t* GetNextFace(std::int32_t& cursor) const noexcept;

  private:
    std::vector<std::array<double, 3>> m_positions;
    std::vector<std::int32_t> m_faceRecords;
    std::int32_t m_faceCount = 0;
};

}  // namespace Orvant
