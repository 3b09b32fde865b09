#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TraceLevel.h"

namespace {

// Restores QEL_TRACE_LEVEL when the test ends.
class TraceLevelVariable {
 public:
  TraceLevelVariable() {
    const char* value = std::getenv("QEL_TRACE_LEVEL");
    if (value != nullptr) saved_ = value;
  }
  ~TraceLevelVariable() {
    if (saved_) {
      setenv("QEL_TRACE_LEVEL", saved_->c_str(), 1);
    } else {
      unsetenv("QEL_TRACE_LEVEL");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(TraceLevelTest, ReadTraceLevelConvertsAsAtoi) {
  TraceLevelVariable guard;
  struct Row {
    const char* value;  // null: unset
    int level;
  };
  const std::vector<Row> rows = {
      {nullptr, -1}, {"", -1},  {"3", 3},
      {"  4", 4},    {"7x", 7}, {"abc", 0},
      {"-2", -2},    {"+5", 5}, {"99999999999", 2147483647},
  };
  for (const Row& row : rows) {
    if (row.value == nullptr) {
      unsetenv("QEL_TRACE_LEVEL");
    } else {
      setenv("QEL_TRACE_LEVEL", row.value, 1);
    }
    EXPECT_EQ(ReadTraceLevel(), row.level) << (row.value ? row.value : "<unset>");
  }
}

TEST(TraceLevelTest, GetTraceLevelIsCachedAndSetTraceLevelOverwritesIt) {
  TraceLevelVariable guard;
  const int before = GetTraceLevel();
  setenv("QEL_TRACE_LEVEL", before == 42 ? "41" : "42", 1);
  EXPECT_EQ(GetTraceLevel(), before);  // a later change of the environment has no effect
  SetTraceLevel(17);
  EXPECT_EQ(GetTraceLevel(), 17);
  SetTraceLevel(before);
  EXPECT_EQ(GetTraceLevel(), before);
}

}  // namespace
