#include "MainCategories.h"

#include <string>

#include "Real.h"
#include "String.h"
#include "TextFormat.h"
#include "Translate.h"

namespace Orvant {

MemberPTR<ArrayMem> MainCategories::ToArray(const char* const* namesTable) const {
    if (m_displayName == nullptr || namesTable == nullptr)
        throw _Tr("A category record needs a display name and a names table");
    // Plug-in categories are negative; category c is entry -1-c of the table.
    const char* name = nullptr;
    if (m_id < 0) {
        const std::int64_t index = -1 - static_cast<std::int64_t>(m_id);
        std::int64_t entry = 0;
        while (entry < index && namesTable[entry] != nullptr) ++entry;
        name = namesTable[entry];  // the terminator when the table is too short
    }
    if (name == nullptr)
        throw Detail::Substitute(_Tr("Category %1 has no name in the names table"), {std::to_string(m_id)});

    MemberPTR<ArrayMem> array(new ArrayMem("MainCategory"));
    array->InsertMember(new String("", m_displayName));
    array->InsertMember(new Real(static_cast<double>(m_id)));
    array->InsertMember(new String("", name));
    return array;
}

}  // namespace Orvant
