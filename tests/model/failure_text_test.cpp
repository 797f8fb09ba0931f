#include "model/failure_text.h"

#include <gtest/gtest.h>

namespace lumaq {
namespace {

TEST(ErrorBoxTextTest, FullStopAfterCharactersAboveTheFullStop) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 28", "I/O error 28."},
      {"TProgressBar property out of range", "TProgressBar property out of range."},
      {"Already ends.", "Already ends."},
      {"", ""},
      {"Trailing blank ", "Trailing blank "},
      {"Bang!", "Bang!"},
      {"(paren)", "(paren)"},
      {"dash-", "dash-"},
      {"slash/", "slash/."},
      {"caf\xE9", "caf\xE9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

}  // namespace
}  // namespace lumaq
