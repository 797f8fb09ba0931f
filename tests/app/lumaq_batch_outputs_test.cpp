// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's output files as a careless or hostile user names them: an output that would
// replace an input or another output is refused before anything runs, every output path is
// checked before the run, and one that fails at the end leaves the others written and is named.
#include <sys/stat.h>  // chmod

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>  // system
#include <string>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;
using Args = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// The summary in the file, read as JSON, without its command line.
Json WithoutCommandLine(const fs::path& file) {
  Json summary = Json::parse(ReadFile(file));
  summary.erase("command_line");
  return summary;
}

class OutputsTest : public LumaqBatchTest {
 protected:
  void SetUp() override {
    LumaqBatchTest::SetUp();
    WriteTable("herd.lmq", kTable);
    table_ = ReadFile(dir_ / "herd.lmq");
  }

  // The names in the test's folder, sorted, without the captured standard error.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != "stderr.txt") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A quick single run, sweep and search, to which a case adds its outputs.
  const Args kRun = {"--quiet", "--years", "5", "--trials", "20", "--seed", "7"};
  const Args kSweep = {"--quiet", "--years", "5",       "--trials",       "20",
                       "--seed",  "7",       "--sweep", "added:0-14=0,20"};
  const Args kTolerable = {
      "--quiet",     "--within",   "5",          "--trials", "20",          "--seed", "7",
      "--tolerable", "added:0-14", "--max-risk", "10",       "--tolerance", "5"};
  std::string table_;
};

Args Join(Args head, const Args& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(OutputsTest, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeAnythingRuns) {
  fs::create_hard_link(dir_ / "herd.lmq", dir_ / "hard.lmq");
  fs::create_symlink("herd.lmq", dir_ / "soft.json");
  fs::create_directories(dir_ / "sub");
  std::ofstream(dir_ / "out_1.json") << "first summary\n";
  std::ofstream(dir_ / "out_2.json") << "second summary\n";
  const std::vector<std::string> before = Names();
  struct Case {
    Args args;
    std::string message;
  };
  const Case kCases[] = {
      {Join(kRun, {"--summary", "herd.lmq", "herd.lmq"}),
       "--summary herd.lmq would overwrite the parameter file herd.lmq"},
      {Join(kRun, {"--trajectories", "sub/../herd.lmq", "herd.lmq"}),
       "--trajectories sub/../herd.lmq would overwrite the parameter file herd.lmq"},
      {Join(kRun, {"--summary", "hard.lmq", "herd.lmq"}),
       "--summary hard.lmq would overwrite the parameter file herd.lmq"},
      {Join(kRun, {"--summary", "soft.json", "herd.lmq"}),
       "--summary soft.json would overwrite the parameter file herd.lmq"},
      {Join(kRun, {"--summary", (dir_ / "herd.lmq").string(), "herd.lmq"}),
       "--summary " + (dir_ / "herd.lmq").string() +
           " would overwrite the parameter file herd.lmq"},
      {Join(kSweep, {"--sweep-csv", "hard.lmq", "herd.lmq"}),
       "--sweep-csv hard.lmq would overwrite the parameter file herd.lmq"},
      {{"--merge-summaries", "out_1.json", "out_1.json", "out_2.json"},
       "--merge-summaries out_1.json would overwrite the summary out_1.json"},
      {Join(kRun, {"--summary", "new.csv", "--trajectories", "sub/../new.csv", "herd.lmq"}),
       "--trajectories sub/../new.csv and --summary new.csv are one file: each output needs its "
       "own"},
      {Join(kRun, {"--plot-risk", "a.svg", "--plot-trajectories", "./a.svg", "herd.lmq"}),
       "--plot-trajectories ./a.svg and --plot-risk a.svg are one file: each output needs its "
       "own"},
      {Join(kSweep, {"--sweep-csv", "out_1.json", "--summary", "out_1.json", "herd.lmq"}),
       "--summary out_1.json and --sweep-csv out_1.json are one file: each output needs its own"},
      {Join(kRun, {"--summary", "s.json", "--save", "s.json", "herd.lmq"}),
       "--summary s.json and --save s.json are one file: each output needs its own"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lumaq-batch: " + c.message +
                              "\nusage: lumaq-batch [OPTION]... FILE.lmq\n"
                              "Try 'lumaq-batch --help' for more information.\n");
    EXPECT_EQ(ReadFile(dir_ / "herd.lmq"), table_);
    EXPECT_EQ(ReadFile(dir_ / "out_1.json"), "first summary\n");
    EXPECT_EQ(Names(), before);
  }
}

TEST_F(OutputsTest, SavingOverTheTableAndWritingDevicesTwiceStillWork) {
  const Result saved = Run(Join(kRun, {"--trials", "1", "--save", "herd.lmq", "herd.lmq"}));
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_NE(ReadFile(dir_ / "herd.lmq"), table_);  // the population row is the one reached
  // Devices replace nothing: one may take several outputs.
  const Result nulls =
      Run(Join(kRun, {"--summary", "/dev/null", "--trajectories", "/dev/null", "herd.lmq"}));
  EXPECT_EQ(nulls.status, 0) << nulls.err;
}

// A bad path is found before the run: with a table that makes the model fail, the path's error
// comes first (and the run's never).
TEST_F(OutputsTest, EveryOutputPathIsCheckedBeforeTheRun) {
  std::array<Row, 4> overflowing = kTable;
  overflowing[0][0] = "1e39";
  WriteTable("overflow.lmq", overflowing);
  const Result plain = Run(Join(kRun, {"overflow.lmq"}));
  ASSERT_EQ(plain.err, "Floating point overflow.\n");
  struct Case {
    Args args;
    std::string message;
  };
  const Case kCases[] = {
      {Join(kRun, {"--report", "missing/r.html", "overflow.lmq"}), "missing/r.html"},
      {Join(kRun, {"--plot-risk", "missing/r.svg", "overflow.lmq"}), "missing/r.svg"},
      {Join(kRun, {"--plot-trajectories", "missing/t.png", "overflow.lmq"}), "missing/t.png"},
      {Join(kRun, {"--summary", "missing/s.json", "overflow.lmq"}), "missing/s.json"},
      {Join(kRun, {"--trajectories", "missing/t.csv", "overflow.lmq"}), "missing/t.csv"},
      {Join(kSweep, {"--plot-sweep", "missing/p.svg", "overflow.lmq"}), "missing/p.svg"},
      {Join(kSweep, {"--report", "missing/r.html", "overflow.lmq"}), "missing/r.html"},
      {Join(kSweep, {"--sweep-csv", "missing/s.csv", "overflow.lmq"}), "missing/s.csv"},
      {{"--merge-summaries", "missing/m.csv", "absent.json"}, "missing/m.csv"},
      {Join(kTolerable, {"--report", "missing/r.html", "overflow.lmq"}), "missing/r.html"},
      {Join(kTolerable, {"--summary", "missing/s.json", "overflow.lmq"}), "missing/s.json"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lumaq-batch: " + c.message + ": Invalid filename.\n");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"herd.lmq", "overflow.lmq"}));
}

// /dev/full opens but takes no byte: the output that fails is named, the others are written.
TEST_F(OutputsTest, AnOutputThatFailsAtTheEndIsNamedAndTheOthersAreWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  for (const char* name : {"full.html", "full.svg", "full.csv"})
    fs::create_symlink("/dev/full", dir_ / name);
  const Result single =
      Run(Join(kRun, {"--report", "full.html", "--summary", "s.json", "--trajectories", "t.csv",
                      "--plot-risk", "r.svg", "herd.lmq"}));
  EXPECT_EQ(single.status, 1);
  EXPECT_EQ(single.out, "");
  EXPECT_EQ(single.err, "lumaq-batch: full.html: I/O error 28.\n");
  const Result alone = Run(Join(kRun, {"--summary", "s2.json", "herd.lmq"}));
  ASSERT_EQ(alone.status, 0);
  // The same results; the provenance after them records each command line.
  EXPECT_EQ(WithoutCommandLine(dir_ / "s.json"), WithoutCommandLine(dir_ / "s2.json"));
  EXPECT_EQ(ReadFile(dir_ / "t.csv").substr(0, 10), "press,tria");
  EXPECT_EQ(ReadFile(dir_ / "r.svg").substr(0, 5), "<?xml");

  const Result sweep =
      Run(Join(kSweep, {"--sweep-csv", "full.csv", "--summary", "w.json", "--plot-sweep",
                        "full.svg", "--report", "w.html", "herd.lmq"}));
  EXPECT_EQ(sweep.status, 1);
  EXPECT_EQ(sweep.err,
            "lumaq-batch: full.csv: I/O error 28.\n"
            "lumaq-batch: full.svg: I/O error 28.\n");
  EXPECT_EQ(Json::parse(ReadFile(dir_ / "w.json")).at("scenarios").size(), 2u);
  EXPECT_NE(ReadFile(dir_ / "w.html").find("</html>"), std::string::npos);

  const Result search =
      Run(Join(kTolerable, {"--report", "full.html", "--summary", "q.json", "herd.lmq"}));
  EXPECT_EQ(search.status, 1);
  EXPECT_EQ(search.out, "");
  EXPECT_EQ(search.err, "lumaq-batch: full.html: I/O error 28.\n");
  EXPECT_NE(ReadFile(dir_ / "q.json").find("\"tolerable\""), std::string::npos);
}

// A hard-linked output is written in place, its former content kept to put back; a study's
// outputs may be far larger than a table.
TEST_F(OutputsTest, AHardLinkedOutputOfSeveralMegabytesIsReplaced) {
  for (const char* name : {"s.json", "t.csv"}) {
    std::ofstream(dir_ / name) << std::string(3 << 20, 'x');
    fs::create_hard_link(dir_ / name, dir_ / (std::string("link_") + name));
  }
  const Result result =
      Run(Join(kRun, {"--summary", "s.json", "--trajectories", "t.csv", "herd.lmq"}));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir_ / "link_s.json").rfind("{\n  \"version\"", 0), 0u);
  EXPECT_EQ(ReadFile(dir_ / "link_t.csv").substr(0, 15), "press,trial,yea");
  EXPECT_EQ(fs::hard_link_count(dir_ / "s.json"), 2u);
}

// Under a limit of 1 GiB of address space, as a shared machine sets it, the runs that used to
// take many gigabytes or be killed finish, or say what is too large.
TEST_F(OutputsTest, RunsStayWithinAGibibyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so no program of this "
                  "build starts under a limit of 1 GiB; the ordinary build runs this test";
#endif
  const std::string limit = "ulimit -v 1048576 &&";
  // 60,000 values (short ones: the system takes at most 128 KiB in one argument), read by the
  // shell from a file.
  std::string values = "1";
  for (int v = 1; v < 60000; ++v) values += ",1";
  std::ofstream(dir_ / "values.txt") << values;
  const int grid_status =
      std::system(("cd " + Quote(dir_.string()) + " && " + limit + " v=$(cat values.txt) && " +
                   Quote(LUMAQ_BATCH_PATH) +
                   " --sweep \"added:0=$v\" --sweep \"births:0=$v\" --seed 1 --emit-jobs herd.lmq" +
                   " >grid.out 2>grid.err")
                      .c_str());
  const Result grid = {WIFEXITED(grid_status) ? WEXITSTATUS(grid_status) : -1,
                       ReadFile(dir_ / "grid.out"), ReadFile(dir_ / "grid.err")};
  EXPECT_EQ(grid.status, 2);
  EXPECT_EQ(grid.err.substr(0, grid.err.find('\n')),
            "lumaq-batch: --sweep: 3600000000 scenarios; a sweep has at most 1000000");
  EXPECT_EQ(grid.out, "");

  const Result zero = Run({"--merge-summaries", "m.csv", "/dev/zero"}, "LC_ALL=C", limit);
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err, "lumaq-batch: /dev/zero: File is too large.\n");
  EXPECT_FALSE(fs::exists(dir_ / "m.csv"));

  // 40 scenarios of 100,000 years of a herd that lives for ever (16 females, one calf a year
  // for the one that dies of age), with and without the summary.
  WriteTable("lasting.lmq",
             {{Row(16, "0"),
               Row(16, "0"),
               {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "100", "0"},
               Row(16, "1")}});
  std::string deaths = "0";
  for (int v = 1; v < 40; ++v) deaths += ",0." + std::to_string(v);
  const Args sweep = {"--quiet",     "--years", "100000",
                      "--seed",      "3",       "--jobs",
                      "2",           "--sweep", "added:15=" + deaths,
                      "--sweep-csv", "w.csv"};
  const Result plain = Run(Join(sweep, {"lasting.lmq"}), "LC_ALL=C", limit);
  EXPECT_EQ(plain.status, 0) << plain.err;
  const Result summary =
      Run(Join(sweep, {"--summary", "w.json", "lasting.lmq"}), "LC_ALL=C", limit);
  if (summary.status == 0) {
    const Json scenarios = Json::parse(ReadFile(dir_ / "w.json")).at("scenarios");
    ASSERT_EQ(scenarios.size(), 40u);
    EXPECT_EQ(scenarios.back().at("scenario"), 40);
  } else {
    EXPECT_EQ(summary.status, 1);
    EXPECT_TRUE(summary.err.ends_with("Out of memory.\n")) << summary.err;
  }

  // 1,000 presses of 10,000 years with their summary: the curves of every year of every press
  // are more than the limit holds, which the run says rather than being killed.
  const Result presses = Run({"--quiet", "--years", "10000", "--trials", "2", "--presses", "1000",
                              "--seed", "2", "--summary", "p.json", "herd.lmq"},
                             "LC_ALL=C", limit);
  if (presses.status != 0) {
    EXPECT_EQ(presses.status, 1);
    EXPECT_TRUE(presses.err.ends_with("Out of memory.\n")) << presses.err;
  }

  // 10 trials of 1,000,000 years drawn and reported: each line is thinned to what the picture
  // shows, so the files stay small and the run within the limit.
  const Result pictures =
      Run({"--quiet", "--years", "1000000", "--trials", "10", "--seed", "5", "--plot-trajectories",
           "long.svg", "--report", "long.html", "lasting.lmq"},
          "LC_ALL=C QT_QPA_PLATFORM=offscreen", limit);
  EXPECT_EQ(pictures.status, 0) << pictures.err;
  EXPECT_LT(fs::file_size(dir_ / "long.svg"), 4u << 20);
  EXPECT_LT(fs::file_size(dir_ / "long.html"), 8u << 20);
  EXPECT_EQ(ReadFile(dir_ / "long.svg").rfind("<?xml", 0), 0u);
}

}  // namespace
