// lumaq-batch's seeds, standard streams and the figures a study reports, run as a user runs
// them.
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;
using Args = std::vector<std::string>;
using Json = nlohmann::json;

class FiguresTest : public LumaqBatchTest {
 protected:
  Json Summary(const std::string& name) { return Json::parse(ReadFile(dir_ / name)); }

  // Runs `command` in the test's folder through a shell: stdout and stderr together.
  Result Shell(const std::string& command) {
    const std::string line = "cd " + Quote(dir_.string()) + " && { " + command + "; } 2>&1";
    Result result{-1, "", ""};
    std::FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      result.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }
};

// A table whose rates are the same in every class 0 to 14 (class 15 always dies) and whose
// females start in classes 1 to 4.
std::array<Row, 4> Uniform(const char* natural, const char* births, const char* females) {
  std::array<Row, 4> table;
  table[0] = Row(15, natural);
  table[1] = Row(15, "0");
  table[2] = Row(15, births);
  for (int r = 0; r < 3; ++r) table[r].push_back("0");
  table[3] = Row(16, "0");
  for (int c = 1; c <= 4; ++c) table[3][c] = females;
  return table;
}

// One trial as its rows of the trajectory file tell it.
struct TrialPath {
  int press = 0, trial = 0;
  std::vector<std::int64_t> totals;  // years 0 .. the last
};

std::vector<TrialPath> TrialPaths(const std::string& csv) {
  std::vector<TrialPath> paths;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string press, trial, year, total;
    std::getline(fields, press, ',');
    std::getline(fields, trial, ',');
    std::getline(fields, year, ',');
    std::getline(fields, total, ',');
    if (year == "0") paths.push_back({std::stoi(press), std::stoi(trial), {}});
    paths.back().totals.push_back(std::stoll(total));
  }
  return paths;
}

// The run of each study below, with the trajectories to check its figures against.
struct Study {
  const char* name;
  std::array<Row, 4> table;
  Args args;
};

const Study kStudies[] = {
    // Every trial dies out.
    {"all die", Uniform("45", "10", "2"), {"--years", "200", "--trials", "40", "--presses", "2"}},
    // None dies within 5 years.
    {"none dies", kTable, {"--years", "5", "--trials", "30"}},
    // Trials double each year from 4,000 females: they pass the 1,000,000 cap.
    {"past the cap", Uniform("0", "100", "1000"), {"--years", "30", "--trials", "3"}},
    // One press of one trial.
    {"one trial", kTable, {"--years", "12", "--trials", "1"}},
    // Some die, some do not.
    {"some die", Uniform("30", "30", "3"), {"--years", "40", "--trials", "60"}},
};

std::vector<std::uint32_t> Seeds(const Json& summary) {
  return summary.at("seeds").get<std::vector<std::uint32_t>>();
}

// Without --seed one seed is drawn and press k uses it + k: five presses that start within
// one millisecond still have five seeds, and the recorded seed repeats all of them.
TEST_F(FiguresTest, DrawnSeedGivesEveryPressItsOwnAndReplaysThemAll) {
  WriteTable("table.lmq", kTable);
  const Args run = {"--years", "3", "--trials", "2", "--quiet", "--json"};
  for (const std::uint32_t presses : {4u, 5u}) {
    SCOPED_TRACE(presses);
    Args drawn = run;
    drawn.insert(drawn.end(), {"--presses", std::to_string(presses), "--summary", "drawn.json",
                               "--trajectories", "drawn.csv", "table.lmq"});
    const Result first = Run(drawn);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");  // not a terminal: nothing said
    const std::vector<std::uint32_t> seeds = Seeds(Summary("drawn.json"));
    ASSERT_EQ(seeds.size(), presses);
    for (std::uint32_t k = 0; k < presses; ++k)
      EXPECT_EQ(seeds[k], static_cast<std::uint32_t>(seeds[0] + k));  // modulo 2^32
    Args replay = run;
    replay.insert(replay.end(),
                  {"--presses", std::to_string(presses), "--seed", std::to_string(seeds[0]),
                   "--summary", "replay.json", "--trajectories", "replay.csv", "table.lmq"});
    const Result second = Run(replay);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(ReadFile(dir_ / "replay.csv"), ReadFile(dir_ / "drawn.csv"));
    EXPECT_EQ(Seeds(Summary("replay.json")), seeds);
    EXPECT_EQ(Summary("replay.json").at("results"), Summary("drawn.json").at("results"));
  }
}

// Processes started in the same moment draw different seeds.
TEST_F(FiguresTest, SixteenProcessesStartedTogetherHaveSixteenSeeds) {
  WriteTable("table.lmq", kTable);
  std::string command;
  for (int i = 1; i <= 16; ++i)
    command += Quote(LUMAQ_BATCH_PATH) + " --quiet --summary s" + std::to_string(i) +
               ".json table.lmq >/dev/null & ";
  const Result result = Shell(command + "wait");
  ASSERT_EQ(result.status, 0) << result.out;
  std::set<std::uint32_t> seeds;
  for (int i = 1; i <= 16; ++i) seeds.insert(Seeds(Summary("s" + std::to_string(i) + ".json"))[0]);
  EXPECT_EQ(seeds.size(), 16u);
}

// On a terminal the drawn seed is said on standard error, unless --quiet or --seed.
TEST_F(FiguresTest, DrawnSeedIsSaidOnATerminal) {
  WriteTable("table.lmq", kTable);
  const auto on_terminal = [&](const std::string& options) {
    return Shell("script -qec " +
                 Quote(Quote(LUMAQ_BATCH_PATH) + " " + options + " --summary s.json table.lmq") +
                 " /dev/null");
  };
  const Result said = on_terminal("--presses 2");
  ASSERT_EQ(said.status, 0) << said.out;
  const std::string seed = std::to_string(Seeds(Summary("s.json"))[0]);
  EXPECT_NE(
      said.out.find("lumaq-batch: seed " + seed + " (to repeat this run: --seed " + seed + ")"),
      std::string::npos)
      << said.out;
  for (const char* options : {"--presses 2 --quiet", "--presses 2 --seed 7"}) {
    SCOPED_TRACE(options);
    const Result quiet = on_terminal(options);
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("lumaq-batch: seed"), std::string::npos) << quiet.out;
  }
}

// "-" is standard output for the sweep's CSV and the saved table, each alone there; --help
// and --version into a full device fail with a message.
TEST_F(FiguresTest, StandardStreams) {
  WriteTable("table.lmq", kTable);
  const Args sweep = {"--years", "5",       "--trials",       "20",      "--seed",
                      "3",       "--sweep", "added:0-14=0,5", "--quiet", "table.lmq"};
  Args to_file = sweep;
  to_file.insert(to_file.begin(), {"--sweep-csv", "sweep.csv"});
  ASSERT_EQ(Run(to_file).status, 0);
  Args to_stdout = sweep;
  to_stdout.insert(to_stdout.begin(), {"--sweep-csv", "-"});
  const Result csv = Run(to_stdout);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, ReadFile(dir_ / "sweep.csv"));
  EXPECT_FALSE(fs::exists(dir_ / "-"));

  const Args press = {"--years", "4", "--seed", "11", "table.lmq"};
  Args save_file = press;
  save_file.insert(save_file.begin(), {"--save", "saved.lmq"});
  const Result saved = Run(save_file);
  ASSERT_EQ(saved.status, 0) << saved.err;
  Args save_stdout = press;
  save_stdout.insert(save_stdout.begin(), {"--save", "-", "--summary", "s.json"});
  const Result table = Run(save_stdout);
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out, ReadFile(dir_ / "saved.lmq"));
  EXPECT_FALSE(fs::exists(dir_ / "-"));
  EXPECT_TRUE(fs::exists(dir_ / "s.json"));

  for (const Args& both :
       {Args{"--save", "-", "--json", "table.lmq"},
        Args{"--save", "-", "--summary", "-", "table.lmq"},
        Args{"--sweep-csv", "-", "--summary", "-", "--sweep", "added:0=1", "table.lmq"}}) {
    SCOPED_TRACE(both[0] + " " + both[2]);
    const Result refused = Run(both);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("both want standard output"), std::string::npos) << refused.err;
  }

  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const Result full = Shell(Quote(LUMAQ_BATCH_PATH) + " " + option + " >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "lumaq-batch: the output could not be written\n");
  }
}

// The summary says what made it: the table as the presses used it, its digest (that of the
// table saved before any press, as sha256sum gives it), every --set and the command line.
TEST_F(FiguresTest, SummaryRecordsWhatMadeIt) {
  WriteTable("table.lmq", kTable);
  const Args run = {LUMAQ_BATCH_PATH, "--years", "5", "--set",     "natural:0-2=25", "--set",
                    "females:15=7",   "--seed",  "9", "--summary", "s.json",         "table.lmq"};
  ASSERT_EQ(Run(Args(run.begin() + 1, run.end())).status, 0);
  const Json summary = Summary("s.json");
  EXPECT_EQ(summary.at("schema_version"), 2);
  EXPECT_EQ(summary.at("seed_from"), "--seed");
  EXPECT_EQ(summary.at("sets"), Json::array({"natural:0-2=25", "females:15=7"}));
  EXPECT_EQ(summary.at("command_line"), Json(run));
  std::array<Row, 4> used = kTable;
  for (int c = 0; c <= 2; ++c) used[0][c] = "25";
  used[3][15] = "7";
  EXPECT_EQ(summary.at("table").at("texts"), Json(used));

  const Result digest = Shell(Quote(LUMAQ_BATCH_PATH) +
                              " --presses 0 --set natural:0-2=25 --set females:15=7 --save - "
                              "table.lmq | sha256sum");
  ASSERT_EQ(digest.status, 0);
  EXPECT_EQ(summary.at("table").at("sha256").get<std::string>() + "  -\n", digest.out);
  // Without a --set the digest is the file's own.
  ASSERT_EQ(Run({"--summary", "plain.json", "--quiet", "table.lmq"}).status, 0);
  EXPECT_EQ(Summary("plain.json").at("table").at("sha256").get<std::string>() + "  table.lmq\n",
            Shell("sha256sum table.lmq").out);
  EXPECT_EQ(Summary("plain.json").at("seed_from"), "drawn");
}

// The merge knows a table by its digest: the same table at another path is the same sweep, an
// edited table at the same path is not.
TEST_F(FiguresTest, MergeComparesTablesByDigest) {
  WriteTable("t.lmq", kTable);
  fs::create_directories(dir_ / "scratch");
  WriteTable("scratch/t.lmq", kTable);
  const auto scenario = [&](const char* number, const std::string& table) {
    return Run({"--years", "5", "--trials", "10", "--seed", "5", "--sweep", "added:0-14=0,3",
                "--scenario", number, "--summary", std::string("p") + number + ".json", table});
  };
  ASSERT_EQ(scenario("1", "t.lmq").status, 0);
  ASSERT_EQ(scenario("2", "scratch/t.lmq").status, 0);
  const Result merged = Run({"--merge-summaries", "-", "p1.json", "p2.json"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  const Result whole = Run({"--years", "5", "--trials", "10", "--seed", "5", "--sweep",
                            "added:0-14=0,3", "--sweep-csv", "-", "t.lmq"});
  EXPECT_EQ(merged.out, whole.out);

  std::array<Row, 4> edited = kTable;
  edited[2][5] = "41";
  WriteTable("t.lmq", edited);
  ASSERT_EQ(scenario("2", "t.lmq").status, 0);
  const Result refused = Run({"--merge-summaries", "-", "p1.json", "p2.json"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "lumaq-batch: p2.json: from another sweep than p1.json (its table differs: another "
            "SHA-256)\n");
}

// --trials-csv tells how each trial ended, as its rows of the trajectory file do.
TEST_F(FiguresTest, TrialsCsvAgreesWithTheTrajectories) {
  for (const Study& study : kStudies) {
    SCOPED_TRACE(study.name);
    WriteTable("t.lmq", study.table);
    Args args = study.args;
    args.insert(args.end(), {"--seed", "31", "--threshold", "4", "--trajectories", "paths.csv",
                             "--trials-csv", "trials.csv", "t.lmq"});
    const Result result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const int years = std::stoi(study.args[1]);
    std::string expected =
        "press,trial,end,end_year,min_total,min_year,final_total,"
        "first_below_year\n";
    for (const TrialPath& path : TrialPaths(ReadFile(dir_ / "paths.csv"))) {
      const int end_year = int(path.totals.size()) - 1;
      const std::int64_t final_total = path.totals.back();
      const char* end = final_total == 0          ? "extinct"
                        : final_total > 1'000'000 ? "passed_cap"
                                                  : "all_years";
      if (std::string(end) == "all_years") EXPECT_EQ(end_year, years);
      int min_year = 0, first_below = 0;
      for (int y = 0; y <= end_year; ++y) {
        if (path.totals[y] < path.totals[min_year]) min_year = y;
        if (y > 0 && first_below == 0 && path.totals[y] < 4) first_below = y;
      }
      expected += std::to_string(path.press) + "," + std::to_string(path.trial) + "," + end + "," +
                  std::to_string(end_year) + "," + std::to_string(path.totals[min_year]) + "," +
                  std::to_string(min_year) + "," + std::to_string(final_total) + "," +
                  (first_below ? std::to_string(first_below) : "") + "\n";
    }
    EXPECT_EQ(ReadFile(dir_ / "trials.csv"), expected);
  }
}

// The new outputs change no byte of the existing ones.
TEST_F(FiguresTest, ExistingOutputsAreTheSameWithTheNewOnes) {
  WriteTable("t.lmq", Uniform("30", "30", "3"));
  const Args run = {"--years",   "30",     "--trials",    "20", "--presses",      "2",
                    "--seed",    "8",      "--threshold", "5",  "--trajectories", "paths.csv",
                    "--summary", "s.json", "t.lmq"};
  const Result plain = Run(run);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string paths = ReadFile(dir_ / "paths.csv");
  const Json summary = Summary("s.json");
  Args more = run;
  more.insert(more.begin(), {"--trials-csv", "trials.csv"});
  const Result with = Run(more);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.out, plain.out);
  EXPECT_EQ(ReadFile(dir_ / "paths.csv"), paths);
  Json without_line = Summary("s.json");
  without_line.erase("command_line");
  Json before = summary;
  before.erase("command_line");
  EXPECT_EQ(without_line, before);
}

}  // namespace
