// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>  // setenv, unsetenv
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <locale.h>  // newlocale, freelocale

#include "model/decimal_separator.h"
#include "model/number_text.h"

namespace lumaq {
namespace {

// Sets or clears environment variables for one test and puts the former values back.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  // Restores in reverse order of the Set calls, so a name set twice gets its oldest saved value
  // last. For example, Set("LC_ALL", "a") then Set("LC_ALL", "b") applies "a" and then the value
  // from before both calls.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

  void Set(const char* name, std::optional<std::string> value) {
    const char* old = std::getenv(name);
    // Copies the old value into a string before Apply, because setenv or unsetenv may overwrite
    // the text getenv pointed to. An unset variable is saved as nullopt, so the destructor unsets
    // it again.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Apply(name, value);
  }

 private:
  // A nullopt value unsets the variable. Otherwise setenv overwrites any existing value, because
  // its third argument is 1.
  static void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

  // Holds one entry per Set call, in call order, even when a name repeats.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Passes only if no earlier test left a separator in force; each ScopedDecimalSeparator restores
// its predecessor.
TEST(DecimalSeparatorTest, IsFullStopUntilSet) {
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(FormatGeneral3(2.5L), "2.5");
}

TEST(DecimalSeparatorTest, ScopedSeparatorPutsTheFormerOneBack) {
  {
    const ScopedDecimalSeparator comma(',');
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(FormatGeneral3(2.5L), "2,5");
    {
      const ScopedDecimalSeparator inner('x');
      EXPECT_EQ(FormatGeneral3(2.5L), "2x5");
    }
    EXPECT_EQ(DecimalSeparator(), ',');  // the enclosing scope's, not "."
  }
  EXPECT_EQ(DecimalSeparator(), '.');
  // Left by an exception, as a failed ASSERT leaves a test.
  try {
    // The destructor runs while the exception unwinds, so the full stop is back by the catch.
    const ScopedDecimalSeparator comma(',');
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(DecimalSeparator(), '.');
}

// The user's settings come from LC_ALL, LC_NUMERIC and LANG; the locales named below are found
// in the build tree through LOCPATH.
class SeparatorFromLocaleTest : public testing::Test {
 protected:
  // Clears all three settings so each test starts with none, and points LOCPATH at the test
  // locales. The destructor of environment_ restores every variable after the test.
  void SetUp() override {
    environment_.Set("LOCPATH", LUMAQ_TEST_LOCALE_DIR);
    environment_.Set("LC_ALL", std::nullopt);
    environment_.Set("LC_NUMERIC", std::nullopt);
    environment_.Set("LANG", std::nullopt);
  }

  // Skips the test when the locale could not be compiled on this machine.
  void Require(const char* name) {
    // The probe restores LC_ALL when Require returns, leaving the test's own settings unchanged.
    ScopedEnvironment probe;
    probe.Set("LC_ALL", name);
    // Passing "" makes newlocale read the name from LC_ALL, LC_NUMERIC or LANG; a null result
    // means the locale was not found.
    const locale_t found = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (found == static_cast<locale_t>(nullptr)) GTEST_SKIP() << name << " is not available";
    freelocale(found);
  }

  ScopedEnvironment environment_;
};

TEST_F(SeparatorFromLocaleTest, CommaLocaleGivesComma) {
  Require("comma.UTF-8");
  // GTEST_SKIP only returns from Require, so the test must check and return itself.
  if (IsSkipped()) return;
  const struct {
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
    char separator;
  } cases[] = {
      {"comma.UTF-8", nullptr, nullptr, ','},
      {nullptr, "comma.UTF-8", "C", ','},
      {nullptr, nullptr, "comma.UTF-8", ','},
      {"C", "comma.UTF-8", "comma.UTF-8", '.'},  // LC_ALL wins
      {nullptr, "C", "comma.UTF-8", '.'},        // LC_NUMERIC before LANG
      {nullptr, nullptr, nullptr, '.'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "LC_ALL=" << (c.lc_all ? c.lc_all : "(unset)")
                                    << " LC_NUMERIC=" << (c.lc_numeric ? c.lc_numeric : "(unset)")
                                    << " LANG=" << (c.lang ? c.lang : "(unset)"));
    // Declared inside the loop, so each case's three variables are restored before the next case.
    ScopedEnvironment settings;
    const auto value = [](const char* v) {
      return v ? std::optional<std::string>(v) : std::nullopt;
    };
    settings.Set("LC_ALL", value(c.lc_all));
    settings.Set("LC_NUMERIC", value(c.lc_numeric));
    settings.Set("LANG", value(c.lang));
    // In the fourth case, for example, LC_ALL=C overrides the comma locale named in both other
    // variables, giving '.'.
    EXPECT_EQ(DecimalSeparatorFromLocale(), c.separator);
  }
}

TEST_F(SeparatorFromLocaleTest, ReadingLeavesTheGlobalLocaleAndTheSeparator) {
  Require("comma.UTF-8");
  if (IsSkipped()) return;
  // Sets LC_ALL a second time; the entry saved in SetUp still restores the original value.
  environment_.Set("LC_ALL", "comma.UTF-8");
  EXPECT_EQ(DecimalSeparatorFromLocale(), ',');
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(DecimalSeparator(), '.');  // only SetDecimalSeparator changes what is written
}

TEST_F(SeparatorFromLocaleTest, UnreadableSettingsGiveFullStop) {
  environment_.Set("LC_ALL", "no_SUCH.UTF-8");
  EXPECT_EQ(DecimalSeparatorFromLocale(), '.');
  // A name shaped like a directory path must not load a locale and also yields '.'.
  environment_.Set("LC_ALL", "../../../etc");
  EXPECT_EQ(DecimalSeparatorFromLocale(), '.');
}

TEST_F(SeparatorFromLocaleTest, PointBeyondAsciiGivesFullStop) {
  Require("arabic_point.UTF-8");
  if (IsSkipped()) return;
  environment_.Set("LC_ALL", "arabic_point.UTF-8");
  EXPECT_EQ(DecimalSeparatorFromLocale(), '.');
}

}  // namespace
}  // namespace lumaq
