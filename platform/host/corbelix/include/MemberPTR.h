#pragma once
#include <cstdint>
#include <string>

#include "AllMemb.h"
#include "Translate.h"
#include "UnknownRegistry.h"

namespace Orvant {

// How MemberPTR<T> makes the throw-away value of T whose GetTyp names T in type
// errors. The default constructor serves, except where a value class says otherwise
// (ArrayMem.h: an array with the empty type name).
template <class T>
struct MemberProbe {
    static T* Make() { return new T(); }
};

// Typed view on a holder of a script value (T = ArrayMem, String, AId, ...). It is an
// AllMemb with no data of its own: the value is owned and shared as every holder's.
//
// - Construction from a value pointer: no test; the handle takes the pointer.
// - Construction from a holder: copies the holder, then the value must be a T; if it
//   is not, the type error text is thrown (std::string by value) and the copy is let
//   go, so nothing of the handle survives.
// - Assignment from a value pointer: the new value must be a T; if it is not, the type
//   error text is thrown and the handle keeps what it held (a new value that nobody
//   else holds is deleted).
// - Access (->, *): the value must be a T, tested anew on every access; an empty
//   handle or a value of another kind throws _Tr("Uninitialized MemberPTR") and leaves
//   the handle as it was.
//
// The type error text is the held value's Members::TypErr for T's type name, or, when
// the holder holds no script value, _Tr("Typfehler: MemberPTR Inkompatible Typen").
// T's type id and name are fetched once per process and module, on the first type
// error (thread-safe function-local statics).
template <class T>
class MemberPTR : public AllMemb {
  public:
    MemberPTR() noexcept = default;
    explicit MemberPTR(Members* value) noexcept : AllMemb(value) {}
    explicit MemberPTR(const AllMemb& holder) : AllMemb(holder) {
        if (dynamic_cast<T*>(GetUnknown()) == nullptr)
            throw TypeErrorText(GetUnknown());  // the copied holder is let go on the way out
    }
    MemberPTR(const MemberPTR&) noexcept = default;
    MemberPTR(MemberPTR&&) noexcept = default;
    MemberPTR& operator=(const MemberPTR&) noexcept = default;
    MemberPTR& operator=(MemberPTR&&) noexcept = default;
    ~MemberPTR() override = default;

    MemberPTR& operator=(Members* value) {
        if (dynamic_cast<T*>(value) == nullptr) {
            const AllMemb unwanted(value);  // deletes a value nobody else holds
            throw TypeErrorText(value);
        }
        AllMemb::operator=(value);
        return *this;
    }

    T* operator->() const {
        T* value = dynamic_cast<T*>(GetUnknown());
        if (value == nullptr) throw _Tr("Uninitialized MemberPTR");
        return value;
    }
    T& operator*() const { return *operator->(); }

  private:
    static std::int32_t TypeId() {
        static const std::int32_t typeId = [] {
            T* probe = MemberProbe<T>::Make();
            const std::int32_t id = probe->GetTyp();
            delete probe;
            return id;
        }();
        return typeId;
    }

    static const std::string& TypeName() {
        static const std::string name = UnknownRegistry::TypName(TypeId());
        return name;
    }

    static std::string TypeErrorText(Unknown* held) {
        const std::string& wanted = TypeName();
        if (const Members* value = dynamic_cast<const Members*>(held)) return value->TypErr(wanted);
        return _Tr("Typfehler: MemberPTR Inkompatible Typen");
    }
};

}  // namespace Orvant
