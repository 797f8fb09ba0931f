// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts drawn off-screen: SVGs that parse and name what they show, PNGs of the asked
// size with the marks in their colours, and files that are never left half-written.
#include "charts/chart_render.h"

#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <cerrno>
#include <cmath>
#include <set>

#include "chart_test_support.h"
#include "charts/chart_parts.h"
#include "charts/chart_style.h"
#include "charts/html_text.h"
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

const RunCaption kCaption = {"wolves <north> & co.lmq", 40, 30, "1234", ""};

// A scenario of a sweep with the figures its chart draws.
SweepRow Scenario(std::vector<std::string> values, double estimate, double low, double high,
                  double lambda) {
  SweepRow row;
  row.values = std::move(values);
  row.extinction_probability = Probability{estimate, low, high};
  row.lambda = lambda;
  return row;
}

// Whether the SVG's texts hold `text`; a label may be drawn in pieces (a Greek letter from
// another font), which follow each other.
bool Contains(const QStringList& texts, const QString& text) {
  return texts.contains(text) || texts.join("").contains(text);
}

// The subtitle's lines, each of them, as the title gives them.
QStringList SubtitleLines(const QString& title) {
  QStringList lines;
  for (const QString& part : title.split("<br><span style=\"font-weight:normal\">").mid(1))
    lines.append(QString(part).remove("</span>"));
  return lines;
}

// A long subtitle goes on over lines no longer than a chart shows, never cut: every part is
// there, whole numbers grouped by thousands.
TEST(ChartTitle, WrapsALongSubtitleAndGroupsThousands) {
  const std::string folder = "/home/someone/a/rather/long/folder/of/studies/of/the/northern/herds/";
  const RunCaption caption{folder + "declining_herd_with_a_long_name.lmq", 100000, 2500, "4242",
                           "natural 0-14 varies by 2 %; catastrophe 5 %"};
  const QString title = chart_parts::ChartTitle("Females by year", caption);
  EXPECT_TRUE(title.startsWith("Females by year<br>"));
  const QStringList lines = SubtitleLines(title);
  ASSERT_GE(lines.size(), 4);
  for (const QString& line : lines)
    EXPECT_LE(line.size(), chart_parts::kTitleLineChars) << line.toStdString();
  EXPECT_EQ(lines.join("").remove(",").remove(" "),
            QString::fromStdString(folder + "declining_herd_with_a_long_name.lmq" +
                                   "100000trials2500yearsseed4242natural0-14variesby2%"
                                   "catastrophe5%"));
  EXPECT_TRUE(lines.join(" ").contains("100,000 trials, 2,500 years, seed 4242"));
  EXPECT_EQ(lines.back(), "catastrophe 5 %");
  // A short subtitle stays on one line.
  const QStringList short_lines =
      SubtitleLines(chart_parts::ChartTitle("Risk", RunCaption{"herd.lmq", 1, 1, "7", ""}));
  EXPECT_EQ(short_lines, QStringList{"herd.lmq, 1 trial, 1 year, seed 7"});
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
  const char* cap_entry;  // the cap's legend entry; none when the totals stay far below it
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
  const QStringList legend = testing::LegendEntries(chart);
  EXPECT_EQ(legend.filter("Cap").size(), *c.cap_entry ? 1 : 0) << legend.join(" | ").toStdString();
  if (*c.cap_entry) {
    EXPECT_TRUE(Contains(texts, c.cap_entry));
  }
  EXPECT_TRUE(Contains(texts, "30"));  // the years axis reaches the last year
}

INSTANTIATE_TEST_SUITE_P(
    Scales, TrajectoryChartTest,
    ::testing::Values(
        // 200 * 0.98^30 ~ 109 .. 200 * 1.02^30 ~ 362: within two orders, linear.
        ScaleCase{"narrow_auto", 0.98, 1.02, ValueScale::kAuto, "Females", ""},
        ScaleCase{"narrow_log", 0.98, 1.02, ValueScale::kLog, "Females (log scale)", ""},
        // Some die out, some pass the cap: log by itself, 0 on its own band, the cap in view.
        ScaleCase{"wide_auto", 0.7, 1.6, ValueScale::kAuto,
                  "Females (log scale; 0 below the break)", "Cap: 1,000,000 females"},
        ScaleCase{"wide_linear", 0.7, 1.6, ValueScale::kLinear, "Females",
                  "Cap: 1,000,000 females"}),
    [](const auto& info) { return std::string(info.param.name); });

// The totals axis is labelled at whole numbers grouped by thousands and ends close above the
// highest total: at most 15 % empty, or one female for a handful.
TEST(TrajectoryChart, LinearAxisFitsTheTotalsWithWholeLabels) {
  for (const std::int32_t years : {1, 5, 7, 20, 37, 100, 250}) {
    for (const std::int64_t start : {1, 2, 3, 7, 20, 230, 1050, 4321, 98765}) {
      SCOPED_TRACE("years " + std::to_string(years) + ", start " + std::to_string(start));
      std::vector<std::vector<std::int64_t>> totals(4, std::vector<std::int64_t>(years + 1, start));
      QChart chart;
      FillTrajectoryChart(chart, BandsFromTotals(totals, years, 2), kCaption, ValueScale::kLinear);
      const auto* x = qobject_cast<QValueAxis*>(testing::AxisOf(chart, Qt::Horizontal));
      auto* y = qobject_cast<QCategoryAxis*>(testing::AxisOf(chart, Qt::Vertical));
      ASSERT_TRUE(x && y);
      EXPECT_EQ(x->tickInterval(), std::floor(x->tickInterval()));
      EXPECT_EQ(x->min(), 0);
      EXPECT_EQ(x->max(), std::max(years, 1));
      EXPECT_EQ(y->min(), 0);
      EXPECT_GE(y->max(), static_cast<double>(start));
      EXPECT_LE(y->max(), std::max(1.15 * static_cast<double>(start), start + 1.0));
      // Each label is its tick's whole number, grouped by thousands.
      for (const QString& label : y->categoriesLabels()) {
        const double at = y->endValue(label);
        EXPECT_EQ(at, std::floor(at));
        EXPECT_EQ(label.toStdString(), GroupedInteger(static_cast<long long>(at)));
      }
      EXPECT_EQ(y->categoriesLabels().front(), "0");
    }
  }
}

// 30 trials of 12 years: every one passes the cap (at years 4 to 8), so after year 8 every
// quantile lies among trials above the cap.
TEST(TrajectoryChart, TrialsPastTheCapCountAboveItAndTheYearsEndWhereTheyStopped) {
  std::vector<std::vector<std::int64_t>> trials;
  for (int i = 0; i < 30; ++i) {
    std::vector<std::int64_t> totals = {1000};
    const double rate = 6.0 - 0.1 * i;  // 6^4 * 1000 > 1e6; 3.1^7 * 1000 ~ 2.75e6
    while (totals.back() <= 1000000)
      totals.push_back(static_cast<std::int64_t>(std::floor(totals.back() * rate)));
    trials.push_back(totals);
  }
  std::size_t last = 0;
  for (const auto& t : trials) last = std::max(last, t.size() - 1);
  const TrajectoryBands bands = BandsFromTotals(trials, 12, 3);
  ASSERT_EQ(bands.median.size(), last + 1);
  EXPECT_TRUE(bands.all_stopped_early);
  EXPECT_TRUE(std::isinf(bands.median.back()));
  EXPECT_TRUE(std::isinf(bands.p5.back()));
  QChart chart;
  FillTrajectoryChart(chart, bands, kCaption, ValueScale::kAuto);
  testing::KeepForViewing("trajectories_all_capped.svg", RenderChart(chart, ChartFormat::kSvg));
  const QStringList legend = testing::LegendEntries(chart);
  EXPECT_TRUE(legend.contains("Median above the cap (drawn at it)"))
      << legend.join(" | ").toStdString();
  EXPECT_TRUE(legend.contains("Cap: 1,000,000 females"));
  // The marks stand on the cap in the years the median is above it, and only there.
  const auto marks =
      testing::PointsOf(testing::SeriesNamed(chart, "Median above the cap (drawn at it)"));
  std::size_t above = 0;
  for (double m : bands.median) above += std::isinf(m);
  ASSERT_EQ(marks.size(), above);
  for (const QPointF& p : marks) {
    EXPECT_TRUE(std::isinf(bands.median[static_cast<std::size_t>(p.x())]));
    EXPECT_DOUBLE_EQ(p.y(), 6);  // log10(1,000,000)
  }
  // No point of the median is drawn above the cap.
  for (const QPointF& p : testing::PointsOf(testing::SeriesNamed(chart, "Median")))
    EXPECT_LE(p.y(), 6 + 1e-12);
  // The years end where the last trial stopped, and the axis says why.
  auto* x = qobject_cast<QValueAxis*>(testing::AxisOf(chart, Qt::Horizontal));
  EXPECT_EQ(x->max(), static_cast<double>(last));
  EXPECT_EQ(x->titleText().toStdString(),
            "Year (every trial had stopped by year " + std::to_string(last) + ")");
  // No empty decade above the cap: the last label is the cap's.
  auto* y = testing::AxisOf(chart, Qt::Vertical);
  EXPECT_EQ(testing::AxisLabels(y).back(), "1,000,000");
  EXPECT_LT(qobject_cast<QCategoryAxis*>(y)->max(), 7);
}

// On a log scale a trial that died out is drawn on a band of its own below a break, never at
// the height of a trial of one female; the labels are readable numbers.
TEST(TrajectoryChart, ZeroOnALogScaleHasABandOfItsOwn) {
  // Half the trials die out, half keep one female; one grows to 5,000, so the scale is log.
  std::vector<std::vector<std::int64_t>> trials;
  for (int i = 0; i < 20; ++i) trials.push_back({3, 2, i % 2 ? 1 : 0});
  trials.push_back({3, 60, 5000});
  const TrajectoryBands bands = BandsFromTotals(trials, 2, 21);
  QChart chart;
  FillTrajectoryChart(chart, bands, kCaption, ValueScale::kAuto);
  testing::KeepForViewing("trajectories_zero_log.svg", RenderChart(chart, ChartFormat::kSvg));
  auto* y = qobject_cast<QCategoryAxis*>(testing::AxisOf(chart, Qt::Vertical));
  ASSERT_TRUE(y);
  EXPECT_EQ(y->titleText(), "Females (log scale; 0 below the break)");
  // No empty decade above the highest total (5,000).
  EXPECT_EQ(y->categoriesLabels(), (QStringList{"0", "1", "10", "100", "1,000"}));
  const double zero_at = y->endValue("0");
  EXPECT_LT(zero_at, y->endValue("1") - 0.4);
  EXPECT_GE(zero_at, y->min());
  // The single trials end at 0 and at 1 in year 2: at two different heights.
  std::set<double> ends;
  for (QAbstractSeries* s : chart.series())
    if (s->name() == "Single trials (21)" || s->name().isEmpty()) {
      const auto points = testing::PointsOf(s);
      if (points.size() == 3) ends.insert(points.back().y());
    }
  EXPECT_TRUE(ends.count(zero_at));
  EXPECT_TRUE(ends.count(0));  // log10(1)
  EXPECT_EQ(TotalAt(zero_at, true), 0);
  EXPECT_DOUBLE_EQ(TotalAt(2, true), 100);
}

// One trial has no bands to speak of: it is drawn as itself.
TEST(TrajectoryChart, OneTrialIsDrawnAsATrial) {
  QChart chart;
  FillTrajectoryChart(chart, BandsFromTotals({{50, 40, 45, 30}}, 3), kCaption, ValueScale::kAuto);
  EXPECT_EQ(testing::LegendEntries(chart), QStringList{"Trial"});
  const auto points = testing::PointsOf(testing::SeriesNamed(chart, "Trial"));
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[3], QPointF(3, 30));
  for (QAbstractSeries* s : chart.series()) EXPECT_NE(s->type(), QAbstractSeries::SeriesTypeArea);
}

// The bands of a run whose totals were not all kept say how many trials they hold.
TEST(TrajectoryChart, BandsOfSomeTrialsSayHowMany) {
  TrajectoryBands bands = BandsFromTotals(FanOfTrials(0.9, 1.1), 30, 3);
  bands.trials_run = 100000;
  QChart chart;
  FillTrajectoryChart(chart, bands, {"a.lmq", 100000, 30, "7", ""}, ValueScale::kAuto);
  const QStringList texts = SvgTexts(RenderChart(chart, ChartFormat::kSvg));
  EXPECT_TRUE(Contains(texts, "the first 40 trials (the rest were too many years to keep)"))
      << texts.join(" | ").toStdString();
  EXPECT_TRUE(Contains(texts, "a.lmq, 100,000 trials, 30 years, seed 7"));
}

// Every line's legend swatch is a piece of the line, so a dashed line stays dashed in grey
// print; bands keep their filled squares.
TEST(TrajectoryChart, LineSwatchesShowTheLine) {
  QChart chart;
  FillTrajectoryChart(chart, BandsFromTotals(FanOfTrials(0.7, 1.6), 30, 3), kCaption);
  testing::LegendEntries(chart);  // lays the legend out
  int lines = 0;
  for (QLegendMarker* marker : chart.legend()->markers()) {
    if (!marker->isVisible()) continue;
    const bool line = marker->series()->type() == QAbstractSeries::SeriesTypeLine;
    lines += line;
    EXPECT_EQ(marker->shape() == QLegend::MarkerShapeFromSeries, line)
        << marker->label().toStdString();
  }
  EXPECT_EQ(lines, 3);  // single trials, median, cap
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

// The risk curves start at year 0, where no trial has died out, so the two charts line up and a
// run of one year draws a rise from 0 to the risk of its one year.
TEST(RiskChart, StartsAtYearZeroAndDrawsARunOfOneYear) {
  struct Case {
    int years;
    double last;
  } cases[] = {{1, 0.25}, {30, 0.12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years);
    RiskSeries risk;
    for (int y = 1; y <= c.years; ++y) {
      const double p = c.last * y / c.years;
      risk.extinction.estimate.push_back(p);
      risk.extinction.low.push_back(p / 2);
      risk.extinction.high.push_back(p * 1.3);
    }
    QChart chart;
    FillRiskChart(chart, risk, kCaption);
    const auto points = testing::PointsOf(testing::SeriesNamed(chart, "Extinct"));
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.years) + 1);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(points.back().x(), c.years);
    EXPECT_DOUBLE_EQ(points.back().y(), 100 * c.last);
    auto* x = qobject_cast<QValueAxis*>(testing::AxisOf(chart, Qt::Horizontal));
    EXPECT_EQ(x->min(), 0);
    EXPECT_EQ(x->max(), c.years);
    // The percent axis ends close above the highest bound: at most 15 % empty.
    auto* y = qobject_cast<QCategoryAxis*>(testing::AxisOf(chart, Qt::Vertical));
    const double high = 100 * c.last * 1.3;
    EXPECT_GE(y->max(), high - 1e-9);
    EXPECT_LE(y->max(), high * 1.15);
    EXPECT_EQ(testing::LegendEntries(chart),
              (QStringList{"95 % interval (Wilson), extinct", "Extinct"}));
  }
}

TEST(SweepChart, OneParameterDrawsProbabilityAndLambda) {
  SweepSeries sweep;
  sweep.parameters = {"added:0-14"};
  for (int i = 0; i <= 6; ++i) {
    const double p = std::min(1.0, 0.02 * i * i);
    sweep.rows.push_back(Scenario({std::to_string(i)}, p, std::max(0.0, p - 0.04),
                                  std::min(1.0, p + 0.04), 1.06 - 0.02 * i));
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
        "Probability of extinction (%)", "λ (dominant eigenvalue)", "λ = 1 (no growth)"})
    EXPECT_TRUE(Contains(texts, expected)) << expected << ": " << texts.join(" | ").toStdString();
  EXPECT_EQ(testing::LegendEntries(chart),
            (QStringList{"95 % interval (Wilson)", "Probability of extinction", "λ (right axis)",
                         "λ = 1 (no growth)"}));
  // λ runs from 0.94 to 1.06: the right axis holds 1 and is labelled at round values.
  QCategoryAxis* right = nullptr;
  for (QAbstractAxis* axis : chart.axes(Qt::Vertical))
    if (axis->alignment() == Qt::AlignRight) right = qobject_cast<QCategoryAxis*>(axis);
  ASSERT_TRUE(right);
  EXPECT_LE(right->min(), 0.94);
  EXPECT_GE(right->max(), 1.06);
  const QStringList labels = right->categoriesLabels();
  ASSERT_GE(labels.size(), 3);
  for (const QString& label : labels) {
    const double value = label.toDouble();
    EXPECT_NEAR(value, right->endValue(label), 1e-9);
    EXPECT_LE(label.size(), 5) << label.toStdString();  // 0.94, 1.02: no 1.0333
  }
  const auto one = testing::PointsOf(testing::SeriesNamed(chart, "λ = 1 (no growth)"));
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].y(), 1);
}

// One scenario is a point with its interval, on an axis labelled with its value only.
TEST(SweepChart, OneValueIsAPoint) {
  SweepSeries sweep;
  sweep.parameters = {"natural:3"};
  sweep.rows.push_back(Scenario({"12.5"}, 0.3, 0.2, 0.42, 0.98));
  QChart chart;
  FillSweepChart(chart, sweep, kCaption);
  testing::KeepForViewing("sweep_one.svg", RenderChart(chart, ChartFormat::kSvg));
  const auto point = testing::PointsOf(testing::SeriesNamed(chart, "Probability of extinction"));
  ASSERT_EQ(point.size(), 1u);
  EXPECT_EQ(point[0], QPointF(12.5, 30));
  const auto bar = testing::PointsOf(testing::SeriesNamed(chart, "95 % interval (Wilson)"));
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0], QPointF(12.5, 20));
  EXPECT_EQ(bar[1], QPointF(12.5, 42));
  auto* x = qobject_cast<QCategoryAxis*>(testing::AxisOf(chart, Qt::Horizontal));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->categoriesLabels(), QStringList{"12.5"});
  EXPECT_LT(x->min(), 12.5);
  EXPECT_GT(x->max(), 12.5);
}

// Females swept over decades are placed on a log scale, labelled at 1, 2 and 5 times each
// power of ten, grouped by thousands.
TEST(SweepChart, ValuesOverDecadesGoOnALogScale) {
  SweepSeries sweep;
  sweep.parameters = {"females:0"};
  for (const char* v : {"10", "100", "1000", "10000"})
    sweep.rows.push_back(Scenario({v}, 0.5 / std::stod(v), 0, 1.0 / std::stod(v), 1));
  QChart chart;
  FillSweepChart(chart, sweep, kCaption);
  testing::KeepForViewing("sweep_log.svg", RenderChart(chart, ChartFormat::kSvg));
  auto* x = qobject_cast<QCategoryAxis*>(testing::AxisOf(chart, Qt::Horizontal));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->titleText(), "Females at start, class 0 (log scale)");
  const QStringList labels = x->categoriesLabels();
  for (const char* label : {"10", "20", "50", "100", "1,000", "5,000", "10,000"})
    EXPECT_TRUE(labels.contains(label)) << label << ": " << labels.join(" | ").toStdString();
  const auto line = testing::PointsOf(testing::SeriesNamed(chart, "Probability of extinction"));
  ASSERT_EQ(line.size(), 4u);
  EXPECT_DOUBLE_EQ(line[2].x(), 3);  // log10(1000)
  EXPECT_DOUBLE_EQ(line[2].y(), 0.05);
}

TEST(SweepChart, TwoParametersDrawAHeatMapOnAContinuousScaleWithAColourBar) {
  SweepSeries sweep;
  sweep.parameters = {"added:0-14", "births:3"};
  for (const char* a : {"0", "2.5", "5"})
    for (const char* b : {"20", "30", "40", "50"}) {
      const double p = std::clamp(std::stod(a) / 5 - (std::stod(b) - 20) / 60, 0.0, 1.0);
      sweep.rows.push_back(Scenario({a, b}, p, p, p, 1));
    }
  QChart chart;
  FillSweepChart(chart, sweep, kCaption);
  const QByteArray svg = RenderChart(chart, ChartFormat::kSvg);
  testing::KeepForViewing("heat.svg", svg);
  testing::KeepForViewing("heat.png", RenderChart(chart, ChartFormat::kPng));
  const QStringList texts = SvgTexts(svg);
  for (const char* expected :
       {"Added mortality (%), classes 0-14", "Births of females (%), class 3", "2.5", "50",
        "100.0 %", "33.3 %", "0 %", "50 %", "100 %"})
    EXPECT_TRUE(Contains(texts, expected)) << expected << ": " << texts.join(" | ").toStdString();
  EXPECT_FALSE(chart.legend()->isVisible());
  // Each cell is filled with its probability's colour on the continuous scale, whose ends are
  // viridis's.
  EXPECT_EQ(HeatColor(0), QColor(0xFD, 0xE7, 0x25));
  EXPECT_EQ(HeatColor(1), QColor(0x44, 0x01, 0x54));
  EXPECT_EQ(HeatColor(0.5), QColor(0x21, 0x91, 0x8C));
  std::set<QRgb> cells;
  for (QAbstractSeries* s : chart.series())
    if (auto* area = qobject_cast<QAreaSeries*>(s)) cells.insert(area->brush().color().rgb());
  for (const SweepRow& row : sweep.rows) {
    const double p = row.extinction_probability->estimate;
    EXPECT_TRUE(cells.count(HeatColor(p).rgb())) << p;
  }
  // The colour bar's slices climb from light (0 %) to dark (100 %).
  auto luminance = [](const QColor& c) {
    return 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
  };
  std::vector<std::pair<double, double>> bar;  // (bottom, luminance)
  for (QAbstractSeries* s : chart.series())
    if (auto* area = qobject_cast<QAreaSeries*>(s))
      if (area->upperSeries()->at(0).x() > 2.5)
        bar.push_back({area->lowerSeries()->at(0).y(), luminance(area->brush().color())});
  ASSERT_EQ(bar.size(), 50u);
  std::sort(bar.begin(), bar.end());
  for (std::size_t k = 1; k < bar.size(); ++k) EXPECT_LT(bar[k].second, bar[k - 1].second + 1e-9);
  EXPECT_DOUBLE_EQ(bar.front().first, -0.5);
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
