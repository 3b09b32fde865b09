#pragma once

// Scope guard over one int: sets it to a value on construction and writes the value
// it had before back on destruction, on every way out of the scope (a normal return
// or an exception passing through). The int must outlive the guard.
struct IntRestoreGuard {
    // Remembers `*target`, then sets it to `value`. A null target is allowed: the guard
    // is then disarmed and does nothing.
    IntRestoreGuard(int* target, int value)
        : m_target(target),
          m_saved(target != nullptr ? *target : 0),
          m_value(value),
          m_armed(target != nullptr ? 1 : 0) {
        if (m_armed != 0) *m_target = m_value;
    }
    ~IntRestoreGuard() {
        if (m_armed != 0) *m_target = m_saved;
    }
    IntRestoreGuard(const IntRestoreGuard&) = delete;
    IntRestoreGuard& operator=(const IntRestoreGuard&) = delete;

    int* m_target;  // the int guarded
    int m_saved;    // its value before the guard set it
    int m_value;    // the value the guard set
    int m_armed;    // non-zero while the destructor must restore
};
