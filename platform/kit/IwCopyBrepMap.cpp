/*
 * Looks up the topology recorded for a source, null if none.
 */
#include "IwCopyBrepMap.h"

void IwCopyBrepMap::Add(const IwTopology* from, IwTopology* to) {
    if (from == nullptr || to == nullptr) return;
    // A repeated source replaces its earlier entry.
    m_map[from] = to;
}

IwTopology* IwCopyBrepMap::Find(const IwTopology* from) const {
    const auto it = m_map.find(from);
    return it == m_map.end() ? nullptr : it->second;
}
