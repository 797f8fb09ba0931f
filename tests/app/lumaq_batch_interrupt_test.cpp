// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C in lumaq-batch: SIGINT sent to the built program while it runs stops the run after the
// current year; the results so far are printed and the exit status is 130.
//
// The program is watched through its trajectory file, a FIFO: rows arriving there show that the
// run is under way, so the signal comes during the run without any waiting on the clock.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>  // mkfifo
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <regex>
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

// A number of the summary's first press ("trials"), or -1.
std::int64_t SummaryNumber(const std::string& json, const std::string& key) {
  const std::size_t presses = json.find("\"presses\"");
  if (presses == std::string::npos) return -1;
  const std::regex pattern("\"" + key + "\": (\\d+)");
  std::smatch match;
  const std::string rest = json.substr(presses);
  return std::regex_search(rest, match, pattern) ? std::stoll(match[1].str()) : -1;
}

class LumaqBatchInterruptTest : public LumaqBatchTest {
 protected:
  // Starts lumaq-batch with the prepared arguments in the test's folder, standard output and
  // error into out.txt and err.txt and standard input from `input` (relative to the folder).
  pid_t Start(const std::string& input) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      const int in = ::open(input.c_str(), O_RDONLY);
      const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

}  // namespace
