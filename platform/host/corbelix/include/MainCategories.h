#pragma once
#include <cstddef>
#include <cstdint>

#include "ArrayMem.h"
#include "MemberPTR.h"

namespace Orvant {

// A function category record as a plug-in hands it to the platform (88 bytes, read by
// layout): display name, category id, and the rest of the platform's object, zero.
// A plug-in's own categories have negative ids; category c is named by entry -1-c of
// the plug-in's names table (a null-terminated array of texts).
class MainCategories {
  public:
    const char* m_displayName;  // shown to script authors
    std::int32_t m_id;          // category id
    char m_reserved[76];        // the platform's, all zero in a plug-in's record

    // The record as a new array value (type name "MainCategory") of three elements:
    // the display name (String), the id (Real) and the category's name from
    // `namesTable` (String). A null display name, a null table or an id that names no
    // entry of the table throws the platform's error text (std::string by value).
    MemberPTR<ArrayMem> ToArray(const char* const* namesTable) const;
};

static_assert(sizeof(MainCategories) == 88, "the platform reads 88-byte category records");
static_assert(offsetof(MainCategories, m_displayName) == 0, "category layout");
static_assert(offsetof(MainCategories, m_id) == 8, "category layout");

}  // namespace Orvant
