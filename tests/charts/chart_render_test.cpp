// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts drawn off-screen: SVGs that parse and name what they show, PNGs of the asked
// size with the marks in their colours, and files that are never left half-written.
#include "charts/chart_render.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QImage>
#include <QValueAxis>
#include <cerrno>
#include <cmath>

#include "chart_test_support.h"
#include "charts/chart_style.h"
#include "charts/risk_chart.h"
#include "charts/safe_write.h"
#include "charts/sweep_chart.h"
#include "charts/trajectory_bands.h"
#include "charts/trajectory_chart.h"
#include "params/file_test_support.h"
#include "params/in_out_error.h"
#include "params/system_calls.h"

namespace lumaq {
namespace {

using testing::SvgTexts;

// 40 trials of 30 years: trial i grows or shrinks by its own rate, from 200 females; the
// fastest declines die out.
std::vector<std::vector<std::int64_t>> FanOfTrials(double rate_low, double rate_high) {
  std::vector<std::vector<std::int64_t>> trials;
  for (int i = 0; i < 40; ++i) {
    const double rate = rate_low + (rate_high - rate_low) * i / 39.0;
    std::vector<std::int64_t> totals = {200};
    for (int year = 1; year <= 30; ++year) {
      const auto next = static_cast<std::int64_t>(std::floor(totals.back() * rate));
      totals.push_back(next);
      if (next == 0 || next > 1000000) break;
    }
    trials.push_back(totals);
  }
  return trials;
}

const RunCaption kCaption = {"wolves <north> & co.lmq", 40, 30, "1234"};

// Whether the SVG's texts hold `text`; a label may be drawn in pieces (a Greek letter from
// another font), which follow each other.
bool Contains(const QStringList& texts, const QString& text) {
  return texts.contains(text) || texts.join("").contains(text);
}

TEST(ChartFormatForPath, TakesTheExtensionInAnyCase) {
  struct Case {
    const char* path;
    std::optional<ChartFormat> format;
  } cases[] = {
      {"out.svg", ChartFormat::kSvg},
      {"/tmp/a.b/OUT.SVG", ChartFormat::kSvg},
      {"x.png", ChartFormat::kPng},
      {"x.Png", ChartFormat::kPng},
      {"x.jpg", std::nullopt},
      {"x.svgz", std::nullopt},
      {"svg", std::nullopt},
      {"dir.svg/file", std::nullopt},
      {"", std::nullopt},
      {"x.", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChartFormatForPath(c.path), c.format);
  }
}

struct ScaleCase {
  const char* name;
  double rate_low, rate_high;
  ValueScale scale;
  const char* axis_title;
  bool cap_in_view;
};

class TrajectoryChartTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TrajectoryChartTest, SvgNamesEverySeriesAndAxis) {
  const ScaleCase& c = GetParam();
  const TrajectoryBands bands = BandsFromTotals(FanOfTrials(c.rate_low, c.rate_high), 30, 3);
  QChart chart;
  FillTrajectoryChart(chart, bands, kCaption, c.scale);
  const QByteArray svg = RenderChart(chart, ChartFormat::kSvg, chart_style::kFileSize, "t");
  testing::KeepForViewing(std::string("trajectories_") + c.name + ".svg", svg);
  const QStringList texts = SvgTexts(svg);
  for (const char* expected :
       {"Females by year over the trials",
        "wolves <north> & co.lmq, 40 trials, 30 years, seed 1234", "Year", "Median",
        "90 % of trials", "50 % of trials", "Single trials (3)", c.axis_title}) {
    SCOPED_TRACE(expected);
    EXPECT_TRUE(Contains(texts, expected)) << texts.join(" | ").toStdString();
  }
  EXPECT_EQ(texts.contains("Cap: 1,000,000 females"), c.cap_in_view);
  EXPECT_EQ(Contains(texts, "Cap: 1,000,000 females (above)"), !c.cap_in_view);
  EXPECT_TRUE(Contains(texts, "30"));  // the years axis reaches the last year
}

INSTANTIATE_TEST_SUITE_P(
    Scales, TrajectoryChartTest,
    ::testing::Values(
        // 200 * 0.98^30 ~ 109 .. 200 * 1.02^30 ~ 362: within two orders, linear.
        ScaleCase{"narrow_auto", 0.98, 1.02, ValueScale::kAuto, "Females", false},
        ScaleCase{"narrow_log", 0.98, 1.02, ValueScale::kLog, "Females (log scale; 0 shown at 1)",
                  false},
        // Some die out, some pass the cap: log by itself, the cap in view.
        ScaleCase{"wide_auto", 0.7, 1.6, ValueScale::kAuto, "Females (log scale; 0 shown at 1)",
                  true},
        ScaleCase{"wide_linear", 0.7, 1.6, ValueScale::kLinear, "Females", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every label of the years and females axes stands at a whole number, so that it reads true
// ("%.0f" would label a tick at 2.5 as "3"): for spans of years and totals where a nice step
// of 2.5 or 0.5 lies near.
TEST(TrajectoryChart, AxisLabelsStandAtWholeNumbers) {
  for (const std::int32_t years : {1, 5, 7, 20, 37, 100, 250}) {
    for (const std::int64_t start : {1, 2, 3, 7, 20, 230}) {
      SCOPED_TRACE("years " + std::to_string(years) + ", start " + std::to_string(start));
      std::vector<std::vector<std::int64_t>> totals(4, std::vector<std::int64_t>(years + 1, start));
      QChart chart;
      FillTrajectoryChart(chart, BandsFromTotals(totals, years, 2), kCaption, ValueScale::kLinear);
      const auto* x = qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0));
      const auto* y = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
      ASSERT_TRUE(x && y);
      EXPECT_EQ(x->tickInterval(), std::floor(x->tickInterval()));
      EXPECT_EQ(x->tickAnchor(), std::floor(x->tickAnchor()));
      EXPECT_GE(x->max(), years);
      const double y_step = y->max() / (y->tickCount() - 1);
      EXPECT_EQ(y->min(), 0);
      EXPECT_EQ(y_step, std::floor(y_step)) << "max " << y->max();
      EXPECT_GE(y->max(), static_cast<double>(start));
    }
  }
}

TEST(TrajectoryChart, PngHasTheSizeAndTheMarksInTheirColours) {
  const TrajectoryBands bands = BandsFromTotals(FanOfTrials(0.9, 1.1), 30, 5);
  QChart chart;
  FillTrajectoryChart(chart, bands, kCaption);
  const QByteArray png = RenderChart(chart, ChartFormat::kPng);
  testing::KeepForViewing("trajectories.png", png);
  QImage image;
  ASSERT_TRUE(image.loadFromData(png, "PNG"));
  EXPECT_EQ(image.size(), chart_style::kFileSize);
  EXPECT_GT(testing::InkShare(image), 0.05);
  // The median line in vermillion, and the 90 % band's light blue over white.
  EXPECT_GT(testing::PixelsNear(image, chart_style::kVermillion, 20), 500);
  const QColor band = QColor::fromRgbF(1 - 0.35 * (1 - chart_style::kSkyBlue.redF()),
                                       1 - 0.35 * (1 - chart_style::kSkyBlue.greenF()),
                                       1 - 0.35 * (1 - chart_style::kSkyBlue.blueF()));
  EXPECT_GT(testing::PixelsNear(image, band, 12), 2000);
}

TEST(TrajectoryChart, RefillingReplacesTheFormerSeries) {
  QChart chart;
  FillTrajectoryChart(chart, BandsFromTotals(FanOfTrials(0.9, 1.1), 30, 5), kCaption);
  const auto first = chart.series().size();
  FillTrajectoryChart(chart, BandsFromTotals(FanOfTrials(0.9, 1.1), 30, 5), kCaption);
  EXPECT_EQ(chart.series().size(), first);
  EXPECT_EQ(chart.axes().size(), 2);
}

RiskCurve Curve(double step) {
  RiskCurve curve;
  for (int year = 1; year <= 30; ++year) {
    const double p = std::min(1.0, step * year);
    curve.estimate.push_back(p);
    curve.low.push_back(std::max(0.0, p - 0.05));
    curve.high.push_back(std::min(1.0, p + 0.05));
  }
  return curve;
}

TEST(RiskChart, NamesTheCurvesAndTheQuasiExtinctionThreshold) {
  struct Case {
    const char* name;
    bool quasi;
  } cases[] = {{"risk", false}, {"risk_quasi", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RiskSeries risk;
    risk.extinction = Curve(0.004);
    if (c.quasi) {
      risk.quasi = Curve(0.01);
      risk.threshold = 50;
    }
    QChart chart;
    FillRiskChart(chart, risk, kCaption);
    const QByteArray svg = RenderChart(chart, ChartFormat::kSvg);
    testing::KeepForViewing(std::string(c.name) + ".svg", svg);
    testing::KeepForViewing(std::string(c.name) + ".png", RenderChart(chart, ChartFormat::kPng));
    const QStringList texts = SvgTexts(svg);
    for (const char* expected : {"Cumulative probability of extinction by year", "Extinct",
                                 "95 % interval (Wilson), extinct", "Probability (%)", "Year"})
      EXPECT_TRUE(Contains(texts, expected)) << expected;
    EXPECT_EQ(Contains(texts, "Fallen below 50 females"), c.quasi);
    EXPECT_EQ(Contains(texts, "95 % interval, below 50 females"), c.quasi);
  }
}

TEST(SweepChart, OneParameterDrawsProbabilityAndLambda) {
  SweepSeries sweep;
  sweep.parameters = {"added:0-14"};
  for (int i = 0; i <= 6; ++i) {
    const double p = std::min(1.0, 0.02 * i * i);
    sweep.points.push_back({{std::to_string(i)},
                            p,
                            std::max(0.0, p - 0.04),
                            std::min(1.0, p + 0.04),
                            1.06 - 0.02 * i});
  }
  QChart chart;
  FillSweepChart(chart, sweep, kCaption);
  const QByteArray svg = RenderChart(chart, ChartFormat::kSvg);
  testing::KeepForViewing("sweep.svg", svg);
  testing::KeepForViewing("sweep.png", RenderChart(chart, ChartFormat::kPng));
  const QStringList texts = SvgTexts(svg);
  for (const char* expected :
       {"Probability of extinction and λ by scenario", "Probability of extinction",
        "95 % interval (Wilson)", "λ (right axis)", "Added mortality (%), classes 0-14",
        "Probability of extinction (%)", "λ (dominant eigenvalue)"})
    EXPECT_TRUE(Contains(texts, expected)) << expected << ": " << texts.join(" | ").toStdString();
}

TEST(SweepChart, TwoParametersDrawAHeatMapWithOneLegendEntryPerClass) {
  SweepSeries sweep;
  sweep.parameters = {"added:0-14", "births:3"};
  for (const char* a : {"0", "2.5", "5"})
    for (const char* b : {"20", "30", "40", "50"}) {
      const double p = std::clamp(std::stod(a) / 5 - (std::stod(b) - 20) / 60, 0.0, 1.0);
      sweep.points.push_back({{a, b}, p, p, p, std::nullopt});
    }
  QChart chart;
  FillSweepChart(chart, sweep, kCaption);
  // Five legend keys, then a cell and its label per scenario.
  EXPECT_EQ(chart.series().size(), 5 + 2 * 12);
  const QByteArray svg = RenderChart(chart, ChartFormat::kSvg);
  testing::KeepForViewing("heat.svg", svg);
  testing::KeepForViewing("heat.png", RenderChart(chart, ChartFormat::kPng));
  const QStringList texts = SvgTexts(svg);
  for (const char* expected :
       {"Added mortality (%), classes 0-14", "Births of females (%), class 3", "2.5", "50",
        "0-20 % extinct", "80-100 %", "100.0 %", "33.3 %"})
    EXPECT_TRUE(Contains(texts, expected)) << expected << ": " << texts.join(" | ").toStdString();
  EXPECT_EQ(texts.count("0-20 % extinct"), 1);
}

TEST(SweepParameterTitle, ReadsRowAndClasses) {
  struct Case {
    const char* term;
    const char* title;
  } cases[] = {
      {"added:0-14", "Added mortality (%), classes 0-14"},
      {"natural:3", "Natural mortality (%), class 3"},
      {"females:all", "Females at start, all classes"},
      {"weird", "weird"},
      {"other:3", "other:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(SweepParameterTitle(c.term).toStdString(), c.title);
  }
}

TEST(WriteFileSafely, WritesTheBytesOrLeavesTheFormerFile) {
  testing::TempFolder folder;
  const std::string path = folder.File("chart.svg");
  WriteFileSafely(path, "first");
  EXPECT_EQ(testing::ReadBytes(path), "first");

  testing::FaultyCalls calls;
  calls.FailWritesAfter(3, ENOSPC);
  {
    ScopedSystemCalls scoped(calls);
    EXPECT_THROW(WriteFileSafely(path, std::string(10000, 'x')), EInOutError);
  }
  EXPECT_EQ(testing::ReadBytes(path), "first");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"chart.svg"});

  try {
    WriteFileSafely(folder.File("missing/chart.svg"), "x");
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
}

}  // namespace
}  // namespace lumaq
