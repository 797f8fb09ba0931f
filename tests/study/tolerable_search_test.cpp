// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the tolerable value against risk curves whose crossing is known by hand: the
// risk of value v is k(v) of n trials, with k(v) from a chosen formula.
#include "study/tolerable_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "study/risk_statistics.h"

namespace lumaq {
namespace {

constexpr std::int64_t kTrials = 1000;

// An evaluator from the events of each value, counting the values asked for and the largest
// batch.
struct Curve {
  std::function<std::int64_t(double)> events;
  std::size_t calls = 0, largest = 0;
  RiskEvaluator Evaluator() {
    return [this](const std::vector<double>& values) {
      ++calls;
      largest = std::max(largest, values.size());
      std::vector<RiskEvaluation> out;
      for (double v : values) {
        const std::int64_t k = events(v);
        out.push_back({v, ValueText(v, '.'), k, kTrials, WilsonInterval(k, kTrials)});
      }
      return out;
    };
  }
};

TEST(TolerableSearchTest, FindsTheCrossingWithinTheTolerance) {
  struct Case {
    const char* name;
    std::function<std::int64_t(double)> events;
    double max_risk;
    bool rising;
    double crossing;  // the least value whose risk exceeds max_risk (rising), or the greatest
  };
  const Case kCases[] = {
      // k = floor(10 v): above 50 of 1000 from v = 5.1 on.
      {"rising", [](double v) { return static_cast<std::int64_t>(std::floor(10 * v)); }, 0.05, true,
       5.1},
      // k = 1000 - 10 v, falling: at most 200 from v = 80 on, above it below 80.
      {"falling", [](double v) { return static_cast<std::int64_t>(std::ceil(1000 - 10 * v)); }, 0.2,
       false, 80},
      // A step from none to 600 past 30.
      {"steep", [](double v) { return v <= 30 ? 0 : 600; }, 0.5, true, 30},
  };
  for (const Case& c : kCases) {
    for (std::size_t at_once : {1, 2, 3, 7}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(at_once) + " at once");
      Curve curve{c.events};
      const TolerableAnswer a =
          SearchTolerable({c.max_risk, 0, 100, 0.1, at_once}, curve.Evaluator());
      ASSERT_EQ(a.outcome, TolerableOutcome::kFound);
      EXPECT_EQ(a.rising, c.rising);
      ASSERT_TRUE(a.value && a.beyond);
      EXPECT_LE(std::fabs(*a.beyond - *a.value), 0.1);
      // The value keeps the risk at most P, the one beyond exceeds it, and the crossing lies
      // between them.
      EXPECT_LE(c.events(*a.value), c.max_risk * kTrials);
      EXPECT_GT(c.events(*a.beyond), c.max_risk * kTrials);
      if (c.rising) {
        EXPECT_LT(*a.value, c.crossing);
        EXPECT_GE(*a.beyond, c.crossing);
      } else {
        EXPECT_GE(*a.value, c.crossing);
        EXPECT_LT(*a.beyond, c.crossing);
      }
      EXPECT_TRUE(a.monotone);
      EXPECT_LE(curve.largest, std::max<std::size_t>(2, at_once));
      EXPECT_EQ(a.evaluations.front().value, 0);
      EXPECT_EQ(a.evaluations[1].value, 100);
    }
  }
}

TEST(TolerableSearchTest, TheSameAnswerHoweverManyRunAtOnce) {
  Curve one{[](double v) { return static_cast<std::int64_t>(std::floor(7.3 * v)); }};
  const TolerableAnswer base = SearchTolerable({0.1, 0, 100, 0.05, 1}, one.Evaluator());
  for (std::size_t at_once : {2, 3, 5, 7, 15}) {
    SCOPED_TRACE(at_once);
    Curve many{one.events};
    const TolerableAnswer a = SearchTolerable({0.1, 0, 100, 0.05, at_once}, many.Evaluator());
    EXPECT_EQ(a.value, base.value);
    EXPECT_EQ(a.beyond, base.beyond);
    ASSERT_EQ(a.evaluations.size(), base.evaluations.size());
    for (std::size_t i = 0; i < a.evaluations.size(); ++i)
      EXPECT_EQ(a.evaluations[i].value, base.evaluations[i].value);
    if (at_once >= 3) {
      EXPECT_LT(many.calls, one.calls);
    }
  }
  // Bisection of 0 .. 100 down to 0.05: 11 halvings (100 / 2^11 < 0.05 < 100 / 2^10).
  EXPECT_EQ(base.evaluations.size(), 2u + 11u);
}

TEST(TolerableSearchTest, ClearAnswersWhenTheRiskNeverCrosses) {
  Curve low{[](double) { return std::int64_t{10}; }};
  const TolerableAnswer below = SearchTolerable({0.05, 0, 100, 0.1, 1}, low.Evaluator());
  EXPECT_EQ(below.outcome, TolerableOutcome::kBelowThroughout);
  EXPECT_FALSE(below.value);
  EXPECT_EQ(below.evaluations.size(), 2u);
  Curve high{[](double) { return std::int64_t{900}; }};
  const TolerableAnswer above = SearchTolerable({0.05, 2, 8, 0.1, 1}, high.Evaluator());
  EXPECT_EQ(above.outcome, TolerableOutcome::kAboveThroughout);
  EXPECT_FALSE(above.value);
  EXPECT_EQ(above.evaluations[0].value, 2);
  EXPECT_EQ(above.evaluations[1].value, 8);
}

TEST(TolerableSearchTest, SaysWhenTheRiskIsNotMonotone) {
  // Rising overall, with a bump from 24 to 26 that the second halving lands in (25): 900 there
  // against 500 at 50.
  Curve dip{[](double v) -> std::int64_t {
    if (v >= 24 && v < 26) return 900;
    return static_cast<std::int64_t>(std::floor(10 * v));
  }};
  const TolerableAnswer a = SearchTolerable({0.3, 0, 100, 0.1, 1}, dip.Evaluator());
  EXPECT_EQ(a.outcome, TolerableOutcome::kFound);
  EXPECT_FALSE(a.monotone);
  Curve smooth{[](double v) { return static_cast<std::int64_t>(std::floor(10 * v)); }};
  EXPECT_TRUE(SearchTolerable({0.3, 0, 100, 0.1, 1}, smooth.Evaluator()).monotone);
}

TEST(TolerableSearchTest, TheUncertaintyHoldsTheValuesWhoseIntervalHoldsP) {
  Curve curve{[](double v) { return static_cast<std::int64_t>(std::floor(10 * v)); }};
  const TolerableAnswer a = SearchTolerable({0.05, 0, 100, 0.1, 1}, curve.Evaluator());
  ASSERT_TRUE(a.uncertain_low && a.uncertain_high);
  // Wilson(50 of 1000) is 0.0381 to 0.0653; the halvings come within 0.1 of 5.1, so some
  // evaluation lies in the range and the range holds the value found.
  EXPECT_LE(*a.uncertain_low, *a.value);
  EXPECT_GE(*a.uncertain_high, *a.value);
  for (const RiskEvaluation& e : a.evaluations) {
    const bool holds = e.risk.ci95_low <= 0.05 && 0.05 <= e.risk.ci95_high;
    if (holds) {
      EXPECT_GE(e.value, *a.uncertain_low);
      EXPECT_LE(e.value, *a.uncertain_high);
    } else {
      EXPECT_TRUE(e.value < *a.uncertain_low || e.value > *a.uncertain_high) << e.value;
    }
  }
}

TEST(TolerableSearchTest, ValueTexts) {
  struct Case {
    double value;
    char separator;
    const char* text;
  };
  const Case kCases[] = {{2.5, '.', "2.5"},         {1.0 / 3, ',', "0,333333"},
                         {12, '.', "12"},           {0.1 + 0.2, '.', "0.3"},
                         {1e-7, '.', "0"},          {100, ',', "100"},
                         {3.1250001, '.', "3.125"}, {0.0000025001, '.', "0.000003"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueText(c.value, c.separator), c.text);
  }
}

}  // namespace
}  // namespace lumaq
