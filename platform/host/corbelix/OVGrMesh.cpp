/*
 * Builds and walks a mesh kept as a position list and one flat run of face records, each a corner
 * count followed by that many position indices. Positions must be added before the triangles that
 * use them.
 */
#include "OVGrMesh.h"

#include "CorbelixConstants.h"

namespace Orvant {

OVGrMesh::~OVGrMesh() = default;

std::int32_t OVGrMesh::GetType() const { return GraphicTypes::kMesh; }

std::int32_t OVGrMesh::AddPosition(double x, double y, double z) {
    m_positions.push_back({x, y, z});
    return static_cast<std::int32_t>(m_positions.size() - 1);
}

bool OVGrMesh::AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int32_t n = GetNofPositions();
    for (const std::int32_t index : {a, b, c})
        if (index < 0 || index >= n) return false;
    // Two triangles fill eight entries: counts at 0 and 4, corners at 1 to 3 and 5 to 7.
    m_faceRecords.insert(m_faceRecords.end(), {3, a, b, c});
    ++m_faceCount;
    return true;
}

std::int32_t OVGrMesh::GetNofPositions() const noexcept { return static_cast<std::int32_t>(m_positions.size()); }

// The pointer leads into the list's own storage, so it may become invalid when AddPosition makes
// the list grow.
const double* OVGrMesh::GetPositionAt(std::int32_t index) const noexcept {
    if (index < 0 || index >= GetNofPositions()) return nullptr;
    return m_positions[static_cast<std::size_t>(index)].data();
}

const std::int32_t* OVGrMesh::GetNextFace(std::int32_t& cursor) const noexcept {
    const auto size = static_cast<std::int64_t>(m_faceRecords.size());
    if (cursor < 0 || cursor >= size) return nullptr;
    const std::int32_t* record = m_faceRecords.data() + cursor;
    // Steps over the count and its corners: cursor 4 with count 3 gives 8, which ends a
    // two-triangle mesh.
    const std::int64_t next = static_cast<std::int64_t>(cursor) + 1 + record[0];
    if (record[0] < 0 || next > size) return nullptr;
    cursor = static_cast<std::int32_t>(next);
    return record;
}

}  // namespace Orvant
