#pragma once
#include <cstdint>
#include <string>

namespace Orvant {

// A script function's own error. It is thrown as a pointer to a new object,
// `throw new OVServiceException(_Tr(text), sourceFile, __LINE__)`, and reaches the
// script as an error with its message. The catcher owns the object and deletes it.
class OVServiceException {
  public:
    // `message` is already translated; `sourceFile` names the service that threw.
    OVServiceException(std::string message, std::string sourceFile, std::int32_t line);

    const std::string& GetMessage() const noexcept { return m_message; }
    const std::string& GetSourceFile() const noexcept { return m_sourceFile; }
    std::int32_t GetLine() const noexcept { return m_line; }

  private:
    std::string m_message;
    std::string m_sourceFile;
    std::int32_t m_line;
};

}  // namespace Orvant
