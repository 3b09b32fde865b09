#pragma once
#include <string>

#include "NullableMember.h"

namespace Orvant {

// A text with a name (the name is usually empty).
class String : public NullableMember {
  public:
    String(std::string name, std::string text);
    ~String() override;

    std::int32_t GetTyp() const override;
    String* GetAsString(bool probing) override;

    // The text.
    virtual const std::string& GetVal() const;

  private:
    std::string m_text;
};

}  // namespace Orvant
