/*
 * Hands out a generation number per mark type, advanced by each new mark and frozen while that
 * type is locked.
 */
#include "IwContext.h"

namespace {
// Guards the array indexing, so it must be tested first.
bool ValidMarkType(IwMarkType type) { return type >= 0 && type < kIwMarkTypeCount; }
}  // namespace

bool IwContext::NewMark(IwMarkType type) {
    if (!ValidMarkType(type) || m_markLocked[type]) return false;
    // Skipping 0 keeps "never marked" distinct from every generation after a wrap.
    if (++m_markGeneration[type] == 0) m_markGeneration[type] = 1;
    return true;
}

bool IwContext::LockMark(IwMarkType type) {
    // Locks do not nest: a second lock fails, and one unlock releases the type.
    if (!ValidMarkType(type) || m_markLocked[type]) return false;
    m_markLocked[type] = true;
    return true;
}

bool IwContext::UnlockMark(IwMarkType type) {
    if (!ValidMarkType(type) || !m_markLocked[type]) return false;
    m_markLocked[type] = false;
    return true;
}

bool IwContext::IsMarkLocked(IwMarkType type) const { return ValidMarkType(type) && m_markLocked[type]; }

uint32_t IwContext::GetMarkGeneration(IwMarkType type) const {
    return ValidMarkType(type) ? m_markGeneration[type] : 0;
}
