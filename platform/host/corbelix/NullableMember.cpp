/*
 * Passes the name on to Members and adds no behaviour here.
 */
#include "NullableMember.h"

#include <utility>

namespace Orvant {

NullableMember::NullableMember(std::string name) : Members(std::move(name)) {}

NullableMember::~NullableMember() = default;

}  // namespace Orvant
