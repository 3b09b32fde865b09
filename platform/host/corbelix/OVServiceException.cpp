/*
 * Carries an error message together with the source file and line passed in.
 */
#include "OVServiceException.h"

#include <utility>

namespace Orvant {

OVServiceException::OVServiceException(std::string message, std::string sourceFile, std::int32_t line)
    : m_message(std::move(message)), m_sourceFile(std::move(sourceFile)), m_line(line) {}

}  // namespace Orvant
