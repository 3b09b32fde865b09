/*
 * Starts a new mark and holds its lock until destruction; if the type is already locked, it does
 * neither and unlocks nothing.
 */
#include "IwNewMarkAndLock.h"

#include "IwTopology.h"

IwNewMarkAndLock::IwNewMarkAndLock(IwContext* context, IwMarkType type)
    : m_context(&IwMarkTableOf(context)), m_type(type) {
    if (m_context->IsMarkLocked(type)) return;
    if (!m_context->NewMark(type)) return;
    m_locked = m_context->LockMark(type);
}

IwNewMarkAndLock::~IwNewMarkAndLock() {
    if (m_locked && m_context->IsMarkLocked(m_type)) m_context->UnlockMark(m_type);
}
