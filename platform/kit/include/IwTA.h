#pragma once
#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <utility>

#include "IwObject.h"
#include "IwStatus.h"

// The kit's growable array {size, capacity, storage}.
//
// Conventions callers rely on:
// - capacity starts at 16 on the first growth and doubles after that;
// - Add and SetSize answer the new size, or IW_TA_FAILURE (99999999) when the
//   array cannot grow; the array is then unchanged;
// - an array of pointers never deletes what they point to;
// - storage handed in by the caller is either lent (the caller keeps it: the array
//   never frees it, and moves to storage of its own when it must grow) or given
//   (the array frees it with delete[]).
template <class T>
class IwTA : public IwObject {
  public:
    IwTA() = default;
    // An empty array recording `context`; `new (context) IwTA<T>(context)` is the
    // usual way to make an array that a context owns.
    explicit IwTA(IwContext& context) : IwObject(&context) {}
    // An array over external storage of `capacity` elements whose first `size` are
    // in use. `giveStorage` true hands the storage (allocated with new[]) to the
    // array, false lends it.
    IwTA(ULONG size, T* storage, ULONG capacity, int giveStorage)
        : m_size(std::min(size, capacity)), m_capacity(capacity), m_data(storage), m_lent(giveStorage == 0) {}
    IwTA(const IwTA& other) : IwObject(other) { CopyFrom(other); }
    IwTA(IwTA&& other) noexcept : IwObject(other) { Steal(other); }
    IwTA& operator=(const IwTA& other) {
        if (this != &other) {
            IwTA copy;
            copy.CopyFrom(other);
            Release();
            Steal(copy);
        }
        return *this;
    }
    IwTA& operator=(IwTA&& other) noexcept {
        if (this != &other) {
            Release();
            Steal(other);
        }
        return *this;
    }
    ~IwTA() override { Release(); }

    ULONG GetSize() const { return m_size; }
    ULONG GetCapacity() const { return m_capacity; }
    bool IsStorageLent() const { return m_lent; }

    T& operator[](ULONG i) { return m_data[i]; }
    const T& operator[](ULONG i) const { return m_data[i]; }
    T& GetAt(ULONG i) { return m_data[i]; }
    const T& GetAt(ULONG i) const { return m_data[i]; }
    T& GetLast() { return m_data[m_size - 1]; }
    const T& GetLast() const { return m_data[m_size - 1]; }
    T* GetData() { return m_data; }
    const T* GetData() const { return m_data; }

    // Appends `value`; answers the new size or IW_TA_FAILURE.
    ULONG Add(const T& value) {
        if (m_size == m_capacity) {
            T copy(value);  // `value` may live in the storage that Grow replaces
            if (!Grow(m_size + 1)) return IW_TA_FAILURE;
            m_data[m_size++] = std::move(copy);
            return m_size;
        }
        m_data[m_size++] = value;
        return m_size;
    }

    // Appends `value` unless an equal element is present; answers the size.
    ULONG AddUnique(const T& value) {
        ULONG index = 0;
        if (FindElement(value, index)) return m_size;
        return Add(value);
    }

    // Sets the size to `size`: new elements are value-initialised (null for
    // pointers), dropped ones are reset. Answers the new size or IW_TA_FAILURE.
    ULONG SetSize(ULONG size) {
        if (size > m_capacity && !Grow(size)) return IW_TA_FAILURE;
        for (ULONG i = m_size; i < size; ++i) m_data[i] = T();
        for (ULONG i = size; i < m_size; ++i) m_data[i] = T();
        m_size = size;
        return m_size;
    }

    // Makes room for `capacity` elements without changing the size.
    bool ReserveSpace(ULONG capacity) { return capacity <= m_capacity || Grow(capacity); }

    // Empties the array and releases its storage (lent storage is only forgotten).
    void RemoveAll() { Release(); }

    // Empties the array but keeps its storage for reuse.
    void ReSet() {
        for (ULONG i = 0; i < m_size; ++i) m_data[i] = T();
        m_size = 0;
    }

    // Removes the element at `index`, keeping the order of the others.
    bool RemoveAt(ULONG index) {
        if (index >= m_size) return false;
        for (ULONG i = index + 1; i < m_size; ++i) m_data[i - 1] = std::move(m_data[i]);
        m_data[--m_size] = T();
        return true;
    }

    // Inserts `value` before `index` (index == size appends). Answers the new size or
    // IW_TA_FAILURE.
    ULONG InsertAt(ULONG index, const T& value) {
        if (index > m_size) return IW_TA_FAILURE;
        T copy(value);
        if (m_size == m_capacity && !Grow(m_size + 1)) return IW_TA_FAILURE;
        for (ULONG i = m_size; i > index; --i) m_data[i] = std::move(m_data[i - 1]);
        m_data[index] = std::move(copy);
        return ++m_size;
    }

    // Removes the first element equal to `value`.
    bool RemoveElement(const T& value) {
        ULONG index = 0;
        return FindElement(value, index) && RemoveAt(index);
    }

    bool FindElement(const T& value, ULONG& index) const {
        for (ULONG i = 0; i < m_size; ++i) {
            if (m_data[i] == value) {
                index = i;
                return true;
            }
        }
        return false;
    }

    void ReverseOrder() { std::reverse(m_data, m_data + m_size); }

  private:
    // Largest size the array accepts; one below the failure value so that a size
    // can never be mistaken for it.
    static constexpr ULONG kMaxSize = IW_TA_FAILURE - 1;
    static constexpr ULONG kFirstCapacity = 16;

    bool Grow(ULONG needed) {
        if (needed > kMaxSize) return false;
        ULONG capacity = m_capacity == 0 ? kFirstCapacity : m_capacity;
        while (capacity < needed) capacity = capacity > kMaxSize / 2 ? kMaxSize : capacity * 2;
        T* data = new (std::nothrow) T[capacity];
        if (data == nullptr) return false;
        for (ULONG i = 0; i < m_size; ++i) data[i] = std::move(m_data[i]);
        if (!m_lent) delete[] m_data;
        m_data = data;
        m_capacity = capacity;
        m_lent = false;
        return true;
    }

    void CopyFrom(const IwTA& other) {
        if (other.m_size == 0) return;
        if (!Grow(other.m_size)) throw std::bad_alloc();
        for (ULONG i = 0; i < other.m_size; ++i) m_data[i] = other.m_data[i];
        m_size = other.m_size;
    }

    void Steal(IwTA& other) noexcept {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        m_data = other.m_data;
        m_lent = other.m_lent;
        other.m_size = other.m_capacity = 0;
        other.m_data = nullptr;
        other.m_lent = false;
    }

    void Release() noexcept {
        if (!m_lent) delete[] m_data;
        m_data = nullptr;
        m_size = m_capacity = 0;
        m_lent = false;
    }

    ULONG m_size = 0;
    ULONG m_capacity = 0;
    T* m_data = nullptr;
    bool m_lent = false;
};
