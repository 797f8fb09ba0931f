// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's drawing module, run as a user runs the program: runs that draw nothing never
// load Qt (the dynamic loader's own record of the libraries it loads says so), runs that draw
// load it and draw, and a module that is missing or not lumaq-batch's fails the run at once,
// naming the file, before anything is written.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell_run.h"

namespace {

using lumaq::testing::Quote;
using lumaq::testing::ReadFile;
using lumaq::testing::Result;

namespace fs = std::filesystem;

class DrawingModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("lumaq_drawing_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dir_ = fs::canonical(dir_);
    fs::copy_file(fs::path(LUMAQ_SOURCE_DIR) / "examples" / "declining_herd.lmq",
                  dir_ / "herd.lmq");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `program` in the test's folder with the loader's record of the libraries it loads
  // written to ld.PID there.
  Result Run(const std::string& program, const std::vector<std::string>& args) {
    std::string command = "cd " + Quote(dir_.string()) +
                          " && env LC_ALL=C LD_DEBUG=files LD_DEBUG_OUTPUT=ld " + Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >" + Quote((dir_ / "stdout").string()) + " 2>" + Quote((dir_ / "stderr").string());
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadFile(dir_ / "stdout"), ReadFile(dir_ / "stderr")};
  }

  // What the loader recorded of the last run (one file, then removed).
  std::string LoaderRecord() {
    std::string record;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("ld.", 0) == 0) {
        record += ReadFile(entry.path());
        fs::remove(entry.path());
        ++files;
      }
    EXPECT_EQ(files, 1) << "one process, one record";
    return record;
  }

  // lumaq-batch copied alone into the test's folder, with no module beside it or where the
  // installed program has it.
  std::string LoneProgram() {
    fs::create_directories(dir_ / "bin");
    fs::copy_file(LUMAQ_BATCH_PATH, dir_ / "bin" / "lumaq-batch");
    return (dir_ / "bin" / "lumaq-batch").string();
  }

  fs::path dir_;
};

bool Loads(const std::string& record, const std::string& library) {
  return record.find("file=" + library) != std::string::npos;
}

const std::vector<std::string> kShort = {"--years", "1", "--trials", "1", "--seed", "7"};

std::vector<std::string> With(std::vector<std::string> args) {
  std::vector<std::string> all = kShort;
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("herd.lmq");
  return all;
}

TEST_F(DrawingModuleTest, RunsThatDrawNothingNeverLoadQt) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--summary", "s.json", "--trials-csv", "t.csv", "--analyze"},
      {"--sweep", "added:0-14=0,5", "--sweep-csv", "sweep.csv"},
      {"--tolerable", "added:0-14", "--max-risk", "50", "--within", "5", "--between", "0,3",
       "--summary", "tol.json"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Result run = Run(LUMAQ_BATCH_PATH, With(args));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string record = LoaderRecord();
    // The record is read: the C library is in it, so an empty one cannot pass.
    EXPECT_TRUE(Loads(record, "libc.so.6")) << record;
    EXPECT_EQ(record.find("libQt6"), std::string::npos) << record;
    EXPECT_EQ(record.find("lumaq-drawing"), std::string::npos) << record;
  }
}

TEST_F(DrawingModuleTest, RunsThatDrawLoadTheModuleAndDraw) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string start;
  };
  const std::vector<Case> cases = {
      {{"--plot-trajectories", "t.svg"}, "t.svg", "<?xml"},
      {{"--plot-risk", "r.png"}, "r.png", "\x89PNG"},
      {{"--sweep", "added:0-14=0,5", "--plot-sweep", "sweep.svg"}, "sweep.svg", "<?xml"},
      {{"--tolerable", "added:0-14", "--max-risk", "50", "--within", "5", "--between", "0,3",
        "--report", "tol.html"},
       "tol.html",
       "<!DOCTYPE html>"},
  };
  for (const Case& c : cases) {
    const Result run = Run(LUMAQ_BATCH_PATH, With(c.args));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string record = LoaderRecord();
    EXPECT_TRUE(
        Loads(record, fs::path(LUMAQ_BATCH_PATH).parent_path().string() + "/lumaq-drawing.so"))
        << record;
    EXPECT_TRUE(Loads(record, "libQt6Charts.so.6")) << record;
    const std::string bytes = ReadFile(dir_ / c.file);
    EXPECT_EQ(bytes.substr(0, c.start.size()), c.start) << c.file;
  }
}

TEST_F(DrawingModuleTest, AMissingModuleFailsTheDrawingRunAlone) {
  const std::string program = LoneProgram();
  // Where the installed program has its module, from the folder of the program.
  const std::string installed =
      (dir_ / "bin" / LUMAQ_DRAWING_FROM_PROGRAM / "lumaq-drawing.so").lexically_normal().string();
  const std::string expected =
      "lumaq-batch: the drawing module " + installed + " could not be loaded: ";
  for (const std::vector<std::string>& args :
       {With({"--plot-risk", "r.svg", "--summary", "s.json"}),
        With({"--sweep", "added:0-14=0,5", "--report", "sweep.html", "--sweep-csv", "c.csv"}),
        With({"--tolerable", "added:0-14", "--max-risk", "50", "--within", "5", "--between", "0,3",
              "--report", "tol.html"})}) {
    const Result run = Run(program, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    LoaderRecord();
    // Failed before the run: nothing was written.
    for (const char* name : {"r.svg", "s.json", "sweep.html", "c.csv", "tol.html"})
      EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  }
  // The same program without a picture runs as ever, printing what the built one prints.
  const Result plain = Run(program, With({}));
  LoaderRecord();
  const Result built = Run(LUMAQ_BATCH_PATH, With({}));
  LoaderRecord();
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  EXPECT_NE(plain.out, "");
  EXPECT_EQ(plain.out, built.out);
}

// A path of the C library the test itself runs with: a library that loads but is not a module.
std::string CLibraryPath() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find('/');
    if (at != std::string::npos && line.ends_with("/libc.so.6")) return line.substr(at);
  }
  return "";
}

TEST_F(DrawingModuleTest, AModuleThatIsNotLumaqBatchsIsRefusedByName) {
  const std::string program = LoneProgram();
  const std::string module = (dir_ / "bin" / "lumaq-drawing.so").string();
  const std::string c_library = CLibraryPath();
  ASSERT_NE(c_library, "") << "no C library in /proc/self/maps";
  struct Case {
    std::string what;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"text", " could not be loaded: "},
      {"c library", " has no entry lumaq_drawing"},
  };
  for (const Case& c : cases) {
    fs::remove(module);
    if (c.what == "text")
      std::ofstream(module) << "not a library\n";
    else
      fs::copy_file(c_library, module);
    const Result run = Run(program, With({"--plot-trajectories", "t.svg"}));
    EXPECT_EQ(run.status, 1) << c.what;
    const std::string expected = "lumaq-batch: the drawing module " + module + c.message;
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << c.what << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "t.svg")) << c.what;
    LoaderRecord();
  }
}

}  // namespace
