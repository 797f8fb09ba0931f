// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C in lumaq-batch: SIGINT sent to the built program while it runs stops the run after the
// current year; the results so far are printed and the exit status is 130.
//
// The program is watched through its trajectory file, a FIFO: rows arriving there show that the
// run is under way, so the signal comes during the run without any waiting on the clock.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>    // posix_openpt
#include <sys/stat.h>  // mkfifo
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;

// 40 % natural mortality, 50 % births, 3 + 2 females: each trial dies out within a few years.
const std::array<Row, 4> kDwindling = {{
    Row(16, "40"),
    Row(16, "0"),
    Row(16, "50"),
    {"3", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
}};

// 1 female in each class, no deaths but the oldest class's, a calf only for the survivors of
// class 14: 16 females every year, for ever.
const std::array<Row, 4> kEndless = {{
    Row(16, "0"),
    Row(16, "0"),
    {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "100", "0"},
    Row(16, "1"),
}};

// The text of a key of the window's JSON object ("TrialsRunLbl"), or "" when it is missing.
std::string JsonText(const std::string& json, const std::string& key) {
  const std::regex pattern("\"" + key + "\": \"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(json, match, pattern) ? match[1].str() : std::string();
}

// A number of the summary's first press ("trials"); throws when there is none.
std::int64_t SummaryNumber(const std::string& json, const std::string& key) {
  return nlohmann::json::parse(json).at("results").at(0).at(key).get<std::int64_t>();
}

class LumaqBatchInterruptTest : public LumaqBatchTest {
 protected:
  // Starts lumaq-batch with the prepared arguments in the test's folder, standard output and
  // error into out.txt and err.txt and standard input from `input` (relative to the folder).
  // `error`, when given, takes standard error instead (a terminal's device).
  pid_t Start(const std::string& input, const std::string& error = "err.txt") {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      const int in = ::open(input.c_str(), O_RDONLY);
      const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0) ::_exit(126);
      ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
      ::execv(argv_[0], argv_.data());
      ::_exit(127);
    }
    return pid;
  }

  // Prepares the arguments before the fork: nothing is allocated after it.
  void Arguments(const std::vector<std::string>& args) {
    texts_ = {LUMAQ_BATCH_PATH};
    texts_.insert(texts_.end(), args.begin(), args.end());
    argv_.clear();
    for (std::string& text : texts_) argv_.push_back(text.data());
    argv_.push_back(nullptr);
  }

  // The exit status, or -1 when the program ended by a signal.
  static int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The signal that ended the program, 0 when it exited; a program still running after a
  // generous while is ended with SIGKILL (and 0 returned) so that a fault cannot hang the test.
  static int WaitForSignalEnd(pid_t pid) {
    for (int tries = 0; tries < 3000; ++tries) {
      int status = 0;
      const pid_t got = ::waitpid(pid, &status, WNOHANG);
      if (got == pid) return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ADD_FAILURE() << "the program went on after the signal";
    return 0;
  }

  // A new terminal: its controlling side and the name of the program's side.
  struct Terminal {
    int master = -1;
    std::string device;
  };
  static Terminal OpenTerminal() {
    Terminal terminal;
    terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.master < 0 || ::grantpt(terminal.master) != 0 || ::unlockpt(terminal.master) != 0)
      return terminal;
    terminal.device = ::ptsname(terminal.master);
    return terminal;
  }

  // Reads the terminal until `text` has come; false at its end.
  static bool ReadUntil(int master, const std::string& text) {
    std::string seen;
    char c;
    while (::read(master, &c, 1) == 1) {
      seen += c;
      if (seen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Waits until the program sleeps in a read, as /proc tells; false when it ended before.
  static bool Sleeps(pid_t pid) {
    for (;;) {
      std::ifstream status("/proc/" + std::to_string(pid) + "/status");
      std::string line;
      bool program = false;
      while (std::getline(status, line)) {
        if (line == "Name:\tlumaq-batch") program = true;
        if (line.rfind("State:", 0) != 0) continue;
        if (line.find("zombie") != std::string::npos) return false;
        if (program && line.find("sleeping") != std::string::npos) return true;
      }
      ::usleep(1000);
    }
  }

  // Reads the FIFO until `bytes` have come (the run is under way), then sends SIGINT and reads
  // on to the end, so the program is never held up by a full pipe.
  void InterruptOnceRowsCome(int fifo, pid_t pid, std::size_t bytes) {
    std::vector<char> buffer(1 << 16);
    std::size_t got = 0;
    bool sent = false;
    for (;;) {
      const ssize_t n = ::read(fifo, buffer.data(), buffer.size());
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (!sent && got >= bytes) {
        ASSERT_EQ(::kill(pid, SIGINT), 0);
        sent = true;
        CloseGuard();  // the end of the program's rows is the end of the FIFO now
      }
    }
    EXPECT_TRUE(sent) << "the run ended before it was interrupted";
  }

  // Makes the FIFO "rows" for the program's trajectories and opens its reading end, with a
  // writing end of our own until the program's is open, so that no read sees an end early.
  int OpenRows() {
    EXPECT_EQ(::mkfifo((dir_ / "rows").c_str(), 0600), 0);
    const int fifo = ::open((dir_ / "rows").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    guard_ = ::open((dir_ / "rows").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(fifo, F_SETFL, 0);
    return fifo;
  }
  void CloseGuard() {
    if (guard_ >= 0) ::close(guard_);
    guard_ = -1;
  }
  void TearDown() override {
    CloseGuard();
    LumaqBatchTest::TearDown();
  }

  // Starts the program writing its trajectories to the FIFO "rows"; returns the reading end.
  int StartWithRows(const std::vector<std::string>& args, pid_t& pid,
                    const std::string& input = "/dev/null") {
    const int fifo = OpenRows();
    std::vector<std::string> all = {"--trajectories", "rows"};
    all.insert(all.end(), args.begin(), args.end());
    Arguments(all);
    pid = Start(input);
    return fifo;
  }

  // Waits until the program catches SIGINT (its handler is in place), as /proc tells; false
  // when it ended before.
  static bool CatchesSigint(pid_t pid) {
    for (;;) {
      std::ifstream status("/proc/" + std::to_string(pid) + "/status");
      std::string line;
      bool program = false;  // not the test's own fork before it runs the program
      while (std::getline(status, line)) {
        if (line == "Name:\tlumaq-batch") program = true;
        if (line.rfind("State:", 0) == 0 && line.find("zombie") != std::string::npos) return false;
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const std::uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
        if (program && (caught & (std::uint64_t{1} << (SIGINT - 1)))) return true;
      }
      ::usleep(1000);
    }
  }

  int guard_ = -1;
  std::vector<std::string> texts_;
  std::vector<char*> argv_;
};

// Two billion trials: the run stops after the current year, the window's texts are those of
// the trials completed, the summary agrees, and the status is 130.
TEST_F(LumaqBatchInterruptTest, SeveralTrialsShowTheTrialsCompleted) {
  WriteTable("table.lmq", kDwindling);
  pid_t pid = 0;
  const int fifo = StartWithRows({"--trials", "2000000000", "--years", "50", "--seed", "5",
                                  "--json", "--summary", "summary.json", "table.lmq"},
                                 pid);
  ASSERT_GE(fifo, 0);
  InterruptOnceRowsCome(fifo, pid, 1 << 20);
  ::close(fifo);
  ASSERT_EQ(Wait(pid), 130) << ReadFile(dir_ / "err.txt");
  const std::string out = ReadFile(dir_ / "out.txt");
  const std::string summary = ReadFile(dir_ / "summary.json");
  EXPECT_EQ(ReadFile(dir_ / "err.txt"), "");

  const std::string label = JsonText(out, "TrialsRunLbl");
  std::smatch match;
  ASSERT_TRUE(
      std::regex_match(label, match, std::regex("^(\\d+) trials of up to 50 years run\\.$")))
      << out;
  const std::int64_t trials = std::stoll(match[1].str());
  EXPECT_GT(trials, 1000);  // more than the 1 MiB of rows seen before the signal
  EXPECT_LT(trials, 2000000000);
  // The summary counts the same trials and the same extinctions (most trials die out).
  EXPECT_EQ(SummaryNumber(summary, "trials"), trials) << summary;
  const std::int64_t extinctions = SummaryNumber(summary, "extinctions");
  EXPECT_EQ(JsonText(out, "ExtinctionsBox"), std::to_string(extinctions));
  EXPECT_GT(extinctions, trials / 2);
  EXPECT_EQ(JsonText(out, "StartBtn"), "Run");
  EXPECT_NE(out.find("[\" 1\", \"3\", \"2\", \"0\""), std::string::npos)
      << "the start population is back:\n"
      << out;
}

// One trial of a billion years ends at the year the signal came after.
TEST_F(LumaqBatchInterruptTest, OneTrialEndsAtTheCurrentYear) {
  WriteTable("table.lmq", kEndless);
  pid_t pid = 0;
  const int fifo =
      StartWithRows({"--years", "1000000000", "--seed", "5", "--json", "table.lmq"}, pid);
  ASSERT_GE(fifo, 0);
  InterruptOnceRowsCome(fifo, pid, 1 << 20);
  ::close(fifo);
  ASSERT_EQ(Wait(pid), 130) << ReadFile(dir_ / "err.txt");
  const std::string out = ReadFile(dir_ / "out.txt");
  std::smatch match;
  const std::string label = JsonText(out, "TrialsRunLbl");
  ASSERT_TRUE(std::regex_match(label, match, std::regex("^1 trials of (\\d+) years run\\.$")))
      << out;
  const std::int64_t years = std::stoll(match[1].str());
  EXPECT_GT(years, 1000);
  EXPECT_LT(years, 1000000000);
  EXPECT_NE(out.find("[\" " + std::to_string(years + 1) + "\", \"1\", \"1\""), std::string::npos)
      << out;
  EXPECT_EQ(JsonText(out, "NewPopBox"), "16");
  EXPECT_EQ(JsonText(out, "MeanAnnGrowthBox"), "0%");
}

// A signal before the first press: no press is made and nothing is saved; the loaded table is
// printed and the status is 130.
TEST_F(LumaqBatchInterruptTest, SignalBeforeThePressesLeavesThemOutAndTheSave) {
  WriteTable("table.lmq", kEndless);
  ASSERT_EQ(::mkfifo((dir_ / "table_in").c_str(), 0600), 0);
  // The table comes through standard input, held back until the signal has been sent. Opened
  // for reading and writing, the FIFO lets the program open it at once.
  const int table_in = ::open((dir_ / "table_in").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(table_in, 0);
  Arguments({"--presses", "3", "--save", "saved.lmq", "--json", "-"});
  const pid_t pid = Start("table_in");
  ASSERT_TRUE(CatchesSigint(pid));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const std::string table = ReadFile(dir_ / "table.lmq");
  ASSERT_EQ(::write(table_in, table.data(), table.size()), static_cast<ssize_t>(table.size()));
  ::close(table_in);
  ASSERT_EQ(Wait(pid), 130) << ReadFile(dir_ / "err.txt");
  const std::string out = ReadFile(dir_ / "out.txt");
  EXPECT_EQ(JsonText(out, "TrialsRunLbl"), "No trials run.") << out;
  EXPECT_EQ(JsonText(out, "Title"), "Selkarn population growth (/dev/stdin)");
  EXPECT_FALSE(fs::exists(dir_ / "saved.lmq"));
}

// The table typed at a terminal: the first Ctrl+C ends the program at once, as in any other
// reading there, and nothing is written.
TEST_F(LumaqBatchInterruptTest, CtrlCWhileTheTableIsTypedEndsTheProgram) {
  Terminal terminal = OpenTerminal();
  ASSERT_FALSE(terminal.device.empty()) << "no terminal could be opened";
  Arguments({"--summary", "s.json", "--json", "-"});
  const pid_t pid = Start(terminal.device);
  ASSERT_TRUE(Sleeps(pid));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  EXPECT_EQ(WaitForSignalEnd(pid), SIGINT);
  ::close(terminal.master);
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "");
  EXPECT_FALSE(fs::exists(dir_ / "s.json"));
}

// A sweep that SIGINT or SIGTERM stops, with one job or two: the scenarios finished by then are
// printed and written, as a sweep of just those would give them, and the status tells the
// signal. The third scenario runs until the signal, sent once the progress line (on a
// terminal) counts the first two done.
TEST_F(LumaqBatchInterruptTest, ASweepStopsWithTheScenariosFinished) {
  WriteTable("table.lmq", kEndless);
  const std::vector<std::string> common = {"--years", "1000000000",  "--seed",
                                           "5",       "--threshold", "3"};
  std::vector<std::string> whole = common;
  whole.insert(whole.end(),
               {"--sweep", "added:0-14=90,95", "--sweep-csv", "whole.csv", "table.lmq"});
  Arguments(whole);
  ASSERT_EQ(Wait(Start("/dev/null")), 0) << ReadFile(dir_ / "err.txt");
  const std::string expected_out = ReadFile(dir_ / "out.txt");
  for (const auto& [signal, jobs] :
       {std::pair{SIGINT, "1"}, std::pair{SIGTERM, "2"}, std::pair{SIGINT, "2"}}) {
    SCOPED_TRACE(std::to_string(signal) + " with --jobs " + jobs);
    Terminal terminal = OpenTerminal();
    ASSERT_FALSE(terminal.device.empty()) << "no terminal could be opened";
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--jobs", jobs, "--sweep", "added:0-14=90,95,0", "--sweep-csv",
                             "cut.csv", "--summary", "cut.json", "table.lmq"});
    Arguments(args);
    const pid_t pid = Start("/dev/null", terminal.device);
    ASSERT_TRUE(ReadUntil(terminal.master, "2 of 3 scenarios done"));
    ASSERT_EQ(::kill(pid, signal), 0);
    EXPECT_EQ(Wait(pid), 128 + signal);
    ::close(terminal.master);
    EXPECT_EQ(ReadFile(dir_ / "out.txt"), expected_out);
    EXPECT_EQ(ReadFile(dir_ / "cut.csv"), ReadFile(dir_ / "whole.csv"));
    const std::string summary = ReadFile(dir_ / "cut.json");
    EXPECT_NE(summary.find("{\"scenario\": 2, "), std::string::npos) << summary;
    EXPECT_EQ(summary.find("{\"scenario\": 3, "), std::string::npos) << summary;
  }
}

// SIGTERM during a run whose trajectories go to a hard-linked file, written in place: the file
// holds whole rows to the end, never a torn one, and the status is 143.
TEST_F(LumaqBatchInterruptTest, ATermLeavesAnOutputWrittenInPlaceWhole) {
  WriteTable("table.lmq", kDwindling);
  std::ofstream(dir_ / "t.csv") << "former\n";
  fs::create_hard_link(dir_ / "t.csv", dir_ / "other_name.csv");
  Arguments({"--trajectories", "t.csv", "--trials", "2000000000", "--years", "50", "--seed", "5",
             "--quiet", "table.lmq"});
  const pid_t pid = Start("/dev/null");
  // The file grows in place while the run goes on.
  while (fs::file_size(dir_ / "other_name.csv") < (1u << 20)) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the run ended before the signal";
    ::usleep(1000);
  }
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_EQ(Wait(pid), 143) << ReadFile(dir_ / "err.txt");
  const std::string rows = ReadFile(dir_ / "other_name.csv");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), '\n');
  std::istringstream lines(rows);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    ASSERT_EQ(std::count(line.begin(), line.end(), ','), 19) << "line " << count << ": " << line;
  EXPECT_GT(count, 10000u);
}

}  // namespace
