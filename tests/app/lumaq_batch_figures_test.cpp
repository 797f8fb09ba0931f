// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's seeds, standard streams and the figures a study reports, run as a user runs
// them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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

// Figures of the summary, worked out again from the trajectory file of the same run.
struct Expected {
  double mean = 0, sd = 0;
  std::int64_t n = 0;
};

Expected MeanSdOf(const std::vector<double>& values) {
  Expected e;
  e.n = static_cast<std::int64_t>(values.size());
  for (double v : values) e.mean += v / double(values.size());
  double squares = 0;
  for (double v : values) squares += (v - e.mean) * (v - e.mean);
  if (values.size() > 1) e.sd = std::sqrt(squares / double(values.size() - 1));
  return e;
}

// `actual` (a {"trials", "mean", "sd"} object) holds these values.
void ExpectMeanSd(const Json& actual, const std::vector<double>& values) {
  const Expected e = MeanSdOf(values);
  EXPECT_EQ(actual.at("trials"), e.n);
  if (e.n == 0) {
    EXPECT_TRUE(actual.at("mean").is_null());
    return;
  }
  EXPECT_NEAR(actual.at("mean").get<double>(), e.mean, 1e-9 * (1 + std::abs(e.mean)));
  if (e.n < 2)
    EXPECT_TRUE(actual.at("sd").is_null());
  else
    EXPECT_NEAR(actual.at("sd").get<double>(), e.sd, 1e-9 * (1 + e.sd));
}

TEST_F(FiguresTest, PeersFiguresAgreeWithTheTrajectories) {
  const std::vector<std::int64_t> thresholds = {4, 10, 20, 30};
  for (const Study& study : kStudies) {
    SCOPED_TRACE(study.name);
    WriteTable("t.lmq", study.table);
    Args args = study.args;
    args.insert(args.end(), {"--seed", "31", "--threshold", "20,4,10-30/10", "--decline", "50",
                             "--trajectories", "paths.csv", "--summary", "s.json", "t.lmq"});
    const Result result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const Json summary = Summary("s.json");
    EXPECT_EQ(summary.at("threshold"), 20);  // the first given
    const std::vector<TrialPath> paths = TrialPaths(ReadFile(dir_ / "paths.csv"));
    const int years = std::stoi(study.args[1]);
    for (const Json& press : summary.at("results")) {
      const int number = press.at("press");
      SCOPED_TRACE(number);
      std::vector<const TrialPath*> trials;
      for (const TrialPath& path : paths)
        if (path.press == number) trials.push_back(&path);
      const auto n = static_cast<std::int64_t>(trials.size());
      ASSERT_EQ(press.at("trials"), n);

      // Extinction: its standard error and the year by which half the trials had died out.
      std::vector<int> extinct_years;
      for (const TrialPath* t : trials)
        if (t->totals.back() == 0) extinct_years.push_back(int(t->totals.size()) - 1);
      std::sort(extinct_years.begin(), extinct_years.end());
      const double p = double(extinct_years.size()) / double(n);
      EXPECT_NEAR(press.at("extinction_se").get<double>(), std::sqrt(p * (1 - p) / double(n)),
                  1e-15);
      if (2 * extinct_years.size() >= std::size_t(n))
        EXPECT_EQ(press.at("median_time_to_extinction"), extinct_years[(n + 1) / 2 - 1]);
      else
        EXPECT_TRUE(press.at("median_time_to_extinction").is_null());

      // The totals at the end, and by year.
      std::vector<double> finals, surviving_finals;
      for (const TrialPath* t : trials) {
        finals.push_back(double(t->totals.back()));
        if (t->totals.back() > 0) surviving_finals.push_back(double(t->totals.back()));
      }
      ExpectMeanSd(press.at("total_at_end").at("all"), finals);
      ExpectMeanSd(press.at("total_at_end").at("surviving"), surviving_finals);
      const Json& by_year = press.at("total_by_year");
      ASSERT_EQ(by_year.size(), std::size_t(years) + 1);  // every year while within 1,000
      for (int y = 0; y <= years; ++y) {
        ASSERT_EQ(by_year[y].at("year"), y);
        std::vector<double> all, alive;
        for (const TrialPath* t : trials) {
          const int end = int(t->totals.size()) - 1;
          if (y <= end) {
            all.push_back(double(t->totals[y]));
            if (t->totals[y] > 0) alive.push_back(double(t->totals[y]));
          } else if (t->totals.back() == 0) {
            all.push_back(0);  // died out before
          }
        }
        SCOPED_TRACE("year " + std::to_string(y));
        ExpectMeanSd(by_year[y].at("all"), all);
        ExpectMeanSd(by_year[y].at("surviving"), alive);
      }

      // The expected minimum abundance and its interval.
      std::vector<double> minima;
      for (const TrialPath* t : trials)
        minima.push_back(double(*std::min_element(t->totals.begin(), t->totals.end())));
      const Expected minimum = MeanSdOf(minima);
      const Json& em = press.at("expected_minimum");
      EXPECT_NEAR(em.at("mean").get<double>(), minimum.mean, 1e-9 * (1 + minimum.mean));
      if (n > 1) {
        const double half = 1.959964 * minimum.sd / std::sqrt(double(n));
        EXPECT_NEAR(em.at("ci95_low").get<double>(), std::max(0.0, minimum.mean - half),
                    1e-9 * (1 + minimum.mean));
        EXPECT_NEAR(em.at("ci95_high").get<double>(), minimum.mean + half,
                    1e-9 * (1 + minimum.mean));
      } else {
        EXPECT_TRUE(em.at("ci95_low").is_null());
      }

      // The risk curve: below N at the end of some year 1 .. Y, and at the end.
      ASSERT_EQ(press.at("risk_curve").size(), thresholds.size());
      for (std::size_t i = 0; i < thresholds.size(); ++i) {
        const std::int64_t N = thresholds[i];
        SCOPED_TRACE("threshold " + std::to_string(N));
        int interval = 0, terminal = 0;
        for (const TrialPath* t : trials) {
          if (std::any_of(t->totals.begin() + 1, t->totals.end(),
                          [N](std::int64_t total) { return total < N; }))
            ++interval;
          if (t->totals.back() < N) ++terminal;
        }
        const Json& point = press.at("risk_curve")[i];
        EXPECT_EQ(point.at("threshold"), N);
        EXPECT_EQ(point.at("interval").at("estimate").get<double>(), double(interval) / double(n));
        EXPECT_EQ(point.at("terminal").at("estimate").get<double>(), double(terminal) / double(n));
        if (N == 20)
          EXPECT_EQ(point.at("interval"), press.at("quasi_extinction").at("probability"));
      }

      // Falling to half the start or less.
      int declined = 0;
      for (const TrialPath* t : trials)
        if (std::any_of(t->totals.begin() + 1, t->totals.end(),
                        [&](std::int64_t total) { return total * 100 <= 50 * t->totals[0]; }))
          ++declined;
      EXPECT_EQ(press.at("decline").at("trials"), declined);
      EXPECT_EQ(press.at("decline").at("percent"), 50);

      // The stochastic growth rate over the years alive at both ends.
      std::vector<double> logs;
      for (const TrialPath* t : trials)
        for (std::size_t y = 1; y < t->totals.size(); ++y)
          if (t->totals[y - 1] > 0 && t->totals[y] > 0)
            logs.push_back(std::log(double(t->totals[y]) / double(t->totals[y - 1])));
      const Expected r = MeanSdOf(logs);
      const Json& sr = press.at("stochastic_r");
      if (logs.empty()) {
        EXPECT_TRUE(sr.is_null());
        continue;
      }
      EXPECT_EQ(sr.at("years"), r.n);
      EXPECT_NEAR(sr.at("mean").get<double>(), r.mean, 1e-12);
      if (r.n > 1) {
        EXPECT_NEAR(sr.at("sd").get<double>(), r.sd, 1e-12);
        EXPECT_NEAR(sr.at("se").get<double>(), r.sd / std::sqrt(double(r.n)), 1e-12);
      }
    }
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
