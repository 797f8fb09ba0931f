// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built lumaq as a user would from a shell: --help, --version and bad arguments, which
// all end without a window (a bad argument ends before one opens).
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell_run.h"

namespace {

namespace fs = std::filesystem;

using lumaq::testing::Quote;
using lumaq::testing::ReadFile;
using lumaq::testing::Result;

class LumaqCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumaq_cli_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs lumaq in the test's folder under `env` (by default on the off-screen platform). A
  // window that opened by mistake cannot wait for a user: `timeout` ends it with status 124.
  Result Run(const std::vector<std::string>& args,
             const std::string& env = "QT_QPA_PLATFORM=offscreen") {
    std::string command =
        "cd " + Quote(dir_.string()) + " && env " + env + " timeout 20 " + Quote(LUMAQ_PATH);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WEXITSTATUS(raw), ReadFile(dir_ / "out.txt"), ReadFile(dir_ / "err.txt")};
  }

  fs::path dir_;
};

TEST_F(LumaqCliTest, VersionIsTheProjectVersion) {
  // Without a display at all: --version and --help need none.
  const Result result = Run({"--version"}, "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string("lumaq ") + LUMAQ_PROJECT_VERSION +
                            "\n"
                            "Copyright (C) 2026 The Lumaq developers\n"
                            "License GPLv3+: GNU GPL version 3 or later "
                            "<https://gnu.org/licenses/gpl.html>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(LumaqCliTest, HelpOnStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const Result result = Run({"file.lmq", option}, "-u QT_QPA_PLATFORM -u DISPLAY");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Usage: lumaq [--help] [--version] [FILE.lmq]\n", 0), 0u);
    EXPECT_NE(result.out.find("--version"), std::string::npos);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(LumaqCliTest, BadArgumentsEndWithStatusTwoBeforeAWindow) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  const Case cases[] = {
      {{"--bogus"}, "lumaq: unknown option --bogus\n"},
      {{"a.lmq", "b.lmq"}, "lumaq: more than one parameter file given\n"},
      {{""}, "lumaq: the parameter file name is empty\n"},
      // Qt's own options are taken out first; what is left is still checked.
      {{"-platform", "offscreen", "-x"}, "lumaq: unknown option -x\n"},
      {{"--style=fusion", "a.lmq", "-reverse", "b.lmq"},
       "lumaq: more than one parameter file given\n"},
  };
  // With the off-screen platform, and without any display: Qt never starts, so it says nothing.
  for (const char* env :
       {"QT_QPA_PLATFORM=offscreen", "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(env) + ": " + c.first_line);
      const Result result = Run(c.args, env);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, c.first_line +
                                "Usage: lumaq [--help] [--version] [FILE.lmq]\n"
                                "Try 'lumaq --help' for more information.\n");
    }
  }
}

TEST_F(LumaqCliTest, HelpAfterQtsOptionsWithoutADisplay) {
  const Result result =
      Run({"-platform", "xcb", "-display", ":99", "--help"}, "-u QT_QPA_PLATFORM -u DISPLAY");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("Usage: lumaq [--help] [--version] [FILE.lmq]\n", 0), 0u);
  EXPECT_EQ(result.err, "");
}

}  // namespace
