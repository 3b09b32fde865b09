#pragma once
#include "IwContext.h"
#include "IwStatus.h"

// Scope guard that starts a fresh mark of one kind in a context and keeps the kind
// locked while it lives, so that no one else starts a new mark of that kind under
// its user's feet. On construction it draws a new mark of `type` (every object of the
// context is then unmarked for it) and locks the kind; the destructor unlocks it if
// the context still reports it locked.
//
// A kind that is already locked (another guard holds it) or out of range is not
// touched: GetStatus answers IW_ERR_BAD_ARGUMENT and the destructor does nothing.
// A null context stands for the process-wide table of objects without a context.
class IwNewMarkAndLock {
  public:
    IwNewMarkAndLock(IwContext* context, IwMarkType type);
    ~IwNewMarkAndLock();
    IwNewMarkAndLock(const IwNewMarkAndLock&) = delete;
    IwNewMarkAndLock& operator=(const IwNewMarkAndLock&) = delete;

    IwMarkType GetMarkType() const { return m_type; }
    // IW_SUCCESS when this guard drew and locked the mark.
    IwStatus GetStatus() const { return m_locked ? IW_SUCCESS : IW_ERR_BAD_ARGUMENT; }

  private:
    IwContext* m_context;
    IwMarkType m_type;
    bool m_locked = false;
};
