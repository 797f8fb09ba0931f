// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The questions users bring, asked of the built lumaq-batch: the Red List category under
// criterion E (--red-list) and the added mortality a population can take at a given risk
// (--tolerable).
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli_support.h"

namespace {

using namespace lumaq::testing;
using Args = std::vector<std::string>;
using Json = nlohmann::json;

// "0,0.25,0.5,...": the values from `low` to `high` in steps of `step`, as a sweep takes them.
std::string Grid(double low, double high, double step) {
  std::string out;
  for (int i = 0; low + i * step <= high + 1e-9; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", low + i * step);
    out += (i ? "," : "") + std::string(text);
  }
  return out;
}

class QuestionsTest : public LumaqBatchTest {
 protected:
  void SetUp() override {
    LumaqBatchTest::SetUp();
    WriteTable("t.lmq", kTable);
  }
  // Runs the arguments followed by t.lmq and the summary to s.json; the summary read back.
  Json Summary(Args args, Result* result = nullptr) {
    for (const char* word : {"--summary", "s.json", "t.lmq"}) args.push_back(word);
    const Result run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    if (result) *result = run;
    return Json::parse(ReadFile(dir_ / "s.json"), nullptr, false);
  }
};

// Tables whose category is known by construction: one that dies out within a year or two
// whatever the draws (a female survives a year with chance 0.001), and one that grows past the
// cap of 1,000,000 and so never dies out.
TEST_F(QuestionsTest, RedListCategoryOfTablesBuiltToHaveIt) {
  struct Case {
    const char* name;
    Args sets;
    const char* category;
  };
  const Case kCases[] = {
      {"dies out", {"--set", "natural:0-14=99.9"}, "CR"},
      {"grows",
       {"--set", "natural:all=0", "--set", "added:all=0", "--set", "births:2-14=100"},
       "not threatened"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Args args = c.sets;
    for (const char* word : {"--red-list", "--years", "100", "--trials", "200", "--seed", "5"})
      args.push_back(word);
    Result run;
    const Json s = Summary(args, &run);
    ASSERT_TRUE(s.contains("red_list")) << s.dump();
    const Json& e = s["red_list"];
    EXPECT_EQ(e["category"], c.category);
    EXPECT_EQ(e["category_at_ci95_low"], c.category);
    EXPECT_EQ(e["category_at_ci95_high"], c.category);
    EXPECT_EQ(e["generation_length_from"], "analysis");
    EXPECT_EQ(e["trials"], 200);
    EXPECT_NE(run.out.find("Red List criterion E (IUCN), from press 1 (200 trials)\n"),
              std::string::npos)
        << run.out;
  }
}

// With births in one class only, every calf's mother is of that class at the census before
// its birth, and moves up a class before she calves: the generation length is that class + 1
// exactly, so the horizons are 3 and 5 times it (each at least 10 and 20 years).
TEST_F(QuestionsTest, RedListHorizonsFromTheTablesGenerationLength) {
  struct Case {
    const char* birth_class;
    double generation_length;
    int critical, endangered;
  };
  const Case kCases[] = {{"5", 6, 18, 30}, {"12", 13, 39, 65}, {"2", 3, 10, 20}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.birth_class);
    const Json s =
        Summary({"--set", "natural:all=0", "--set", "added:all=0", "--set", "births:all=0", "--set",
                 std::string("births:") + c.birth_class + "=100", "--red-list", "--years", "100",
                 "--trials", "10", "--seed", "1"});
    const Json& e = s["red_list"];
    EXPECT_NEAR(e["generation_length"].get<double>(), c.generation_length, 1e-9);
    EXPECT_EQ(e["horizons"][0]["whole_years"], c.critical);
    EXPECT_EQ(e["horizons"][1]["whole_years"], c.endangered);
    EXPECT_EQ(e["horizons"][2]["whole_years"], 100);
  }
  // A generation length given by the user replaces the table's: 3 x 25 = 75, 5 x 25 held to 100.
  const Json given = Summary({"--red-list", "--generation-length", "25", "--years", "120",
                              "--trials", "10", "--seed", "1"});
  EXPECT_EQ(given["red_list"]["generation_length"], 25.0);
  EXPECT_EQ(given["red_list"]["generation_length_from"], "given");
  EXPECT_EQ(given["red_list"]["horizons"][0]["whole_years"], 75);
  EXPECT_EQ(given["red_list"]["horizons"][1]["whole_years"], 100);
}

// The probabilities are those of the run's own extinction curve at the horizons.
TEST_F(QuestionsTest, RedListReadsTheRunsCurve) {
  const Json s = Summary({"--set", "added:0-14=12", "--red-list", "--generation-length", "7.5",
                          "--years", "100", "--trials", "300", "--seed", "77"});
  const Json& curve = s["results"][0]["extinct_by_year"];
  const Json& horizons = s["red_list"]["horizons"];
  const int years[] = {23, 38, 100};  // 22.5 and 37.5 rounded up
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(horizons[i]["whole_years"], years[i]);
    EXPECT_EQ(horizons[i]["extinction_probability"]["estimate"], curve[years[i] - 1]["estimate"]);
    EXPECT_EQ(horizons[i]["extinction_probability"]["ci95_high"], curve[years[i] - 1]["ci95_high"]);
  }
}

// Without --red-list nothing changes; with it, the text gains lines after the results and the
// summary a key, and everything else stays as it was.
TEST_F(QuestionsTest, RedListOnlyAdds) {
  const Args run = {"--years", "100", "--trials", "50", "--seed", "3", "t.lmq"};
  const Result plain = Run(run);
  Args with = run;
  with.insert(with.begin(), "--red-list");
  const Result red = Run(with);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(red.status, 0) << red.err;
  EXPECT_EQ(red.out.rfind(plain.out + "\nRed List criterion E", 0), 0u) << red.out;
  Json plain_summary = Summary({"--years", "100", "--trials", "50", "--seed", "3"});
  Json red_summary = Summary({"--red-list", "--years", "100", "--trials", "50", "--seed", "3"});
  red_summary.erase("red_list");
  // The command lines differ by --red-list, as they should.
  red_summary.erase("command_line");
  plain_summary.erase("command_line");
  EXPECT_EQ(red_summary, plain_summary);
  // --json prints the window's texts only; the assessment is in the summary.
  with.insert(with.begin(), "--json");
  Args json = run;
  json.insert(json.begin(), "--json");
  EXPECT_EQ(Run(with).out, Run(json).out);
}

TEST_F(QuestionsTest, RedListRefusesWhatItCannotAssess) {
  struct Case {
    Args args;
    const char* message;
  };
  const Case kCases[] = {
      {{"--red-list", "--trials", "10"},
       "--red-list needs --years 100 or more: criterion E's longest horizon is 100 years"},
      {{"--red-list", "--years", "99"},
       "--red-list needs --years 100 or more: criterion E's longest horizon is 100 years"},
      {{"--red-list", "--years", "1e3"},
       "--red-list needs --years 100 or more: criterion E's longest horizon is 100 years"},
      {{"--red-list", "--years", "100", "--presses", "0"}, "--red-list needs at least one press"},
      {{"--generation-length", "5"}, "--generation-length needs --red-list"},
      {{"--red-list", "--years", "100", "--generation-length", "0"},
       "--generation-length needs a number of years above 0, up to 1000, not \"0\""},
      {{"--red-list", "--years", "100", "--generation-length", "-3"},
       "--generation-length needs a number of years above 0, up to 1000, not \"-3\""},
      {{"--red-list", "--years", "100", "--generation-length", "5,5"},
       "--generation-length needs a number of years above 0, up to 1000, not \"5,5\""},
      {{"--red-list", "--years", "100", "--sweep", "added:0=1,2"},
       "--red-list cannot be combined with --sweep"},
      {{"--red-list", "--years", "100", "--set", "births:all=0"},
       "--red-list: the table has no generation time (no newborn ever gives birth); give the "
       "generation length with --generation-length G"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    Args args = c.args;
    args.push_back("t.lmq");
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(std::string("lumaq-batch: ") + c.message + "\n", 0), 0u)
        << result.err;
  }
}

// The search against a fine sweep of the same seeds: the value found lies within the tolerance
// of where the swept risk crosses P, and the evaluations at values of the sweep give the
// sweep's risks exactly (the same random numbers). Once for added mortality and extinction,
// once for births and falling below a threshold, where the risk falls as the value grows.
TEST_F(QuestionsTest, TolerableAgreesWithAFineSweep) {
  struct Case {
    const char* name;
    Args common;  // seeds, trials, threshold, sets
    std::string cells;
    double low, high, step;  // the range, and both the sweep's step and the tolerance
    std::string max_risk;
    std::string within;
    std::size_t risk_column;  // extinction_probability, or quasi_extinction_probability
  };
  const Case kCases[] = {
      {"added mortality",
       {"--trials", "80", "--seed", "31"},
       "added:0-14",
       0,
       40,
       0.5,
       "10",
       "25",
       4},
      {"births below a threshold",
       {"--trials", "60", "--seed", "8", "--threshold", "150", "--set", "added:0-14=6"},
       "births:3-10",
       10,
       40,
       0.5,
       "30",
       "20",
       10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    char range[64], tolerance[32];
    std::snprintf(range, sizeof range, "%g,%g", c.low, c.high);
    std::snprintf(tolerance, sizeof tolerance, "%g", c.step);
    Args sweep = c.common;
    for (const std::string& word :
         {std::string("--years"), c.within, std::string("--sweep"),
          c.cells + "=" + Grid(c.low, c.high, c.step), std::string("--sweep-csv"),
          std::string("sweep.csv"), std::string("--quiet"), std::string("t.lmq")})
      sweep.push_back(word);
    const Result swept = Run(sweep);
    ASSERT_EQ(swept.status, 0) << swept.err;
    const auto rows = CsvRows(ReadFile(dir_ / "sweep.csv"));
    ASSERT_GT(rows.size(), 3u);
    std::map<double, double> risk;  // the swept value -> its risk
    for (std::size_t r = 1; r < rows.size(); ++r)
      risk[std::stod(rows[r][0])] = std::stod(rows[r][c.risk_column]);
    const double p = std::stod(c.max_risk) / 100;

    Args search = c.common;
    for (const std::string& word :
         {std::string("--tolerable"), c.cells, std::string("--max-risk"), c.max_risk,
          std::string("--within"), c.within, std::string("--between"), std::string(range),
          std::string("--tolerance"), std::string(tolerance)})
      search.push_back(word);
    const Json s = Summary(search);
    const Json& t = s["tolerable"];
    ASSERT_EQ(t["outcome"], "found") << t.dump();
    const bool rising = t["rising"].get<bool>();
    // Where the swept risk crosses P: the last swept value on the safe side before it.
    std::optional<double> crossing;
    if (rising) {
      for (const auto& [value, r] : risk)
        if (r > p)
          break;
        else
          crossing = value;
    } else {
      for (auto it = risk.rbegin(); it != risk.rend(); ++it)
        if (it->second > p)
          break;
        else
          crossing = it->first;
    }
    ASSERT_TRUE(crossing) << "the sweep never has the risk at most P on the safe side";
    const double value = t["value"].get<double>();
    EXPECT_LE(std::abs(value - *crossing), c.step + 1e-9)
        << "value " << value << ", swept crossing " << *crossing;
    EXPECT_LE(std::abs(t["beyond"].get<double>() - value), c.step + 1e-9);
    // Evaluations at values of the sweep have its risk to the last bit.
    int shared = 0;
    for (const Json& e : t["evaluations"]) {
      const double v = e["value"].get<double>();
      const auto at = risk.find(v);
      if (at == risk.end()) continue;
      ++shared;
      EXPECT_EQ(e["risk"]["estimate"].get<double>(), at->second) << "at " << v;
    }
    EXPECT_GE(shared, 2);  // the two ends at least
    EXPECT_EQ(t["monotone"], true);
  }
}

TEST_F(QuestionsTest, TolerableSaysWhenTheRiskNeverReachesP) {
  Result run;
  const Json s = Summary({"--tolerable", "added:0-14", "--max-risk", "50", "--within", "10",
                          "--between", "0,3", "--trials", "40", "--seed", "2"},
                         &run);
  const Json& t = s["tolerable"];
  EXPECT_EQ(t["outcome"], "below_throughout");
  EXPECT_TRUE(t["value"].is_null());
  EXPECT_EQ(t["evaluations"].size(), 2u);
  // The summary went to s.json; the text goes to standard output.
  const Result text = Run({"--tolerable", "added:0-14", "--max-risk", "50", "--within", "10",
                           "--between", "0,3", "--trials", "40", "--seed", "2", "t.lmq"});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("value found   none: the risk stays at or below 50 % from 0 to 3"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(text.out, run.out);
  // The risk of falling below a threshold, printed without a summary.
  const Result below =
      Run({"--tolerable", "added:0-14", "--max-risk", "50", "--within", "10", "--between", "0,3",
           "--threshold", "1", "--trials", "40", "--seed", "2", "t.lmq"});
  EXPECT_EQ(below.status, 0) << below.err;
  EXPECT_EQ(below.out.rfind("Tolerable added:0-14 at a risk of falling below 1 females within 10 "
                            "years of at most 50 %\n",
                            0),
            0u)
      << below.out;
  // A risk above P all through is a clear answer too.
  const Json above = Summary({"--tolerable", "added:0-14", "--max-risk", "1", "--within", "40",
                              "--between", "60,90", "--trials", "40", "--seed", "2"});
  EXPECT_EQ(above["tolerable"]["outcome"], "above_throughout");
}

// The search takes the same path however many values run at once.
TEST_F(QuestionsTest, TolerableIsTheSameWhateverTheJobs) {
  const Args search = {"--tolerable", "added:0-14", "--max-risk", "20",       "--within",
                       "20",          "--between",  "0,30",       "--trials", "30",
                       "--seed",      "12",         "--summary",  "-",        "t.lmq"};
  Args one = search, three = search;
  one.insert(one.begin(), {"--jobs", "1"});
  three.insert(three.begin(), {"--jobs", "3"});
  const Result a = Run(one);
  const Result b = Run(three);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(Json::parse(a.out)["tolerable"]["outcome"], "found");
}

// With catastrophes every evaluation lives through them: its risk is that of a single run with
// the same seed, value and catastrophes, the risk rises and the value tolerated falls.
TEST_F(QuestionsTest, TolerableSearchesWithTheGoodAndBadYears) {
  const Args search = {"--tolerable", "added:0-14", "--max-risk", "10",          "--within",
                       "25",          "--between",  "0,40",       "--tolerance", "0.5",
                       "--trials",    "80",         "--seed",     "31"};
  const Args catastrophe = {"--catastrophe", "10:0.6:0.5", "--vary", "births:3-13=5"};
  Args with = search;
  with.insert(with.end(), catastrophe.begin(), catastrophe.end());
  const Json calm = Summary(search)["tolerable"];
  const Json s = Summary(with);
  const Json& hard = s["tolerable"];
  ASSERT_EQ(calm["outcome"], "found") << calm.dump();
  ASSERT_EQ(hard["outcome"], "found") << hard.dump();
  EXPECT_TRUE(s.contains("environment"));
  EXPECT_LT(hard["value"].get<double>(), calm["value"].get<double>());
  // At the values both searches tried (the ends and the middle at least), the risk is as high
  // or higher with the catastrophes, and higher somewhere.
  std::map<double, double> calm_risk;
  for (const Json& e : calm["evaluations"])
    calm_risk[e["value"].get<double>()] = e["risk"]["estimate"].get<double>();
  int common = 0, higher = 0;
  for (const Json& e : hard["evaluations"]) {
    const auto at = calm_risk.find(e["value"].get<double>());
    if (at == calm_risk.end()) continue;
    ++common;
    EXPECT_GE(e["risk"]["estimate"].get<double>(), at->second) << "at " << at->first;
    higher += e["risk"]["estimate"].get<double>() > at->second;
  }
  EXPECT_GE(common, 3);
  EXPECT_GE(higher, 1);
  // Each evaluation is the single run of its value.
  for (std::size_t i : {std::size_t{0}, hard["evaluations"].size() - 1}) {
    const Json& e = hard["evaluations"][i];
    Args single = {"--years", "25", "--trials", "80",
                   "--seed",  "31", "--set",    "added:0-14=" + e["text"].get<std::string>()};
    single.insert(single.end(), catastrophe.begin(), catastrophe.end());
    const Json run = Summary(single);
    SCOPED_TRACE(e.dump());
    EXPECT_EQ(run["results"][0]["extinctions"].get<double>(),
              e["risk"]["estimate"].get<double>() * 80);
  }
  // A variation the table cannot have is refused before any evaluation.
  Args impossible = search;
  impossible.insert(impossible.end(), {"--vary", "natural:3=30", "t.lmq"});
  const Result refused = Run(impossible);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(
      refused.err.rfind("lumaq-batch: --vary natural:3=30: cell natural:3 has a mean of 5 %", 0),
      0u)
      << refused.err;
}

// The value of an HTML attribute data-value of the element named `name`.
std::optional<double> DataValue(const std::string& html, const std::string& name) {
  const std::string marker = "data-name=\"" + name + "\" data-value=\"";
  const std::size_t at = html.find(marker);
  if (at == std::string::npos) return std::nullopt;
  return std::stod(html.substr(at + marker.size()));
}

// The report shows the search as the summary holds it: the answer, every evaluation with its
// exact numbers, and the chart of risk against value.
TEST_F(QuestionsTest, TolerableReportShowsTheSearch) {
  const Json s =
      Summary({"--tolerable", "added:0-14", "--max-risk", "20", "--within", "20", "--between",
               "0,30", "--trials", "30", "--seed", "12", "--report", "r.html"});
  const std::string html = ReadFile(dir_ / "r.html");
  const Json& t = s["tolerable"];
  ASSERT_EQ(t["outcome"], "found");
  std::string value_text;
  for (const Json& e : t["evaluations"])
    if (e["value"] == t["value"]) value_text = e["text"].get<std::string>();
  EXPECT_NE(html.find("<strong id=\"tolerable-value\">" + value_text + "</strong>"),
            std::string::npos);
  for (std::size_t i = 0; i < t["evaluations"].size(); ++i) {
    SCOPED_TRACE(i);
    const Json& e = t["evaluations"][i];
    const std::string n = "tolerable.evaluations." + std::to_string(i) + ".";
    EXPECT_EQ(DataValue(html, n + "value"), e["value"].get<double>());
    EXPECT_EQ(DataValue(html, n + "risk"), e["risk"]["estimate"].get<double>());
    EXPECT_EQ(DataValue(html, n + "risk.ci95_high"), e["risk"]["ci95_high"].get<double>());
  }
  EXPECT_FALSE(DataValue(
      html, "tolerable.evaluations." + std::to_string(t["evaluations"].size()) + ".value"));
  const std::size_t figure = html.find("<figure id=\"tolerable-chart\">");
  ASSERT_NE(figure, std::string::npos);
  EXPECT_NE(html.find("<svg", figure), std::string::npos);
  EXPECT_NE(html.find("Risk allowed: 20 %"), std::string::npos);
}

TEST_F(QuestionsTest, TolerableRefusesBadInput) {
  struct Case {
    Args args;
    const char* message;
  };
  const Args ok = {"--tolerable", "added:0-14", "--within", "10"};
  const auto with = [&ok](Args more) {
    Args args = ok;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Case kCases[] = {
      {with({"--max-risk", "101"}), "--max-risk needs a percentage from 0 to 100, not \"101\""},
      {with({"--max-risk", "-1"}), "--max-risk needs a percentage from 0 to 100, not \"-1\""},
      {with({"--max-risk", "5%"}), "--max-risk needs a percentage from 0 to 100, not \"5%\""},
      {{"--tolerable", "added:0-14", "--max-risk", "5", "--within", "0"},
       "--within needs a number from 1 to 2147483647, not \"0\""},
      {with({"--max-risk", "5", "--between", "5,5"}),
       "--between: an empty range, \"5,5\" (LOW must be below HIGH)"},
      {with({"--max-risk", "5", "--between", "6,2"}),
       "--between: an empty range, \"6,2\" (LOW must be below HIGH)"},
      {with({"--max-risk", "5", "--between", "6"}), "--between needs LOW,HIGH, not \"6\""},
      {with({"--max-risk", "5", "--tolerance", "0"}),
       "--tolerance needs a number above 0, not \"0\""},
      {{"--tolerable", "added:0-14", "--within", "10"},
       "--tolerable needs --max-risk P and --within Y"},
      {{"--max-risk", "5"}, "--max-risk needs --tolerable"},
      {{"--between", "0,5"}, "--between needs --tolerable"},
      {with({"--max-risk", "5", "--years", "10"}),
       "--tolerable runs every evaluation for --within years; leave out --years"},
      {with({"--max-risk", "5", "--sweep", "added:0=1,2"}),
       "--sweep cannot be combined with --tolerable"},
      {{"--tolerable", "added:0-16", "--max-risk", "5", "--within", "10"},
       "--tolerable: bad age class \"16\" in \"added:0-16\" (a class is 0 to 15)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    Args args = c.args;
    args.push_back("t.lmq");
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(std::string("lumaq-batch: ") + c.message + "\n", 0), 0u)
        << result.err;
  }
}

}  // namespace
