// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/sweep_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"
#include "model/table_rows.h"

namespace lumaq {

namespace {

using namespace chart_parts;
namespace style = chart_style;

// Reads a whole text as a number with "." as the decimal point; false when it is not one.
bool ReadNumber(const std::string& text, double& value) {
  // The whole text must be used up by strtod, so "12abc" fails. A conversion that sets errno, such
  // as ERANGE on overflow, also fails, and `value` may have been written even when false is
  // returned.
  if (text.empty()) return false;
  char* end = nullptr;
  // errno is cleared first because strtod only sets it on error; a value left over from an earlier
  // call would otherwise reject a good number.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno == 0;
}

}  // namespace

QColor HeatColor(double probability) {
  static constexpr std::array<std::array<int, 3>, 9> kViridis = {{{0x44, 0x01, 0x54},
                                                                  {0x47, 0x2D, 0x7B},
                                                                  {0x3B, 0x52, 0x8B},
                                                                  {0x2C, 0x72, 0x8E},
                                                                  {0x21, 0x91, 0x8C},
                                                                  {0x28, 0xAE, 0x80},
                                                                  {0x5E, 0xC9, 0x62},
                                                                  {0xAD, 0xDC, 0x30},
                                                                  {0xFD, 0xE7, 0x25}}};
  // Probability 1 maps to t = 0, the first stop, and 0 maps to t = 8, the last. For 0.3, t = 0.7 ×
  // 8 = 5.6, so k = 5 and the colour lies 60 % of the way from stop 5 to stop 6.
  const double t = (1 - std::clamp(probability, 0.0, 1.0)) * (kViridis.size() - 1);
  // Clamping k to 7 keeps k + 1 inside the table when t is exactly 8 (probability 0); f is then 1
  // and the last stop comes out unchanged.
  const auto k = std::min<std::size_t>(static_cast<std::size_t>(t), kViridis.size() - 2);
  const double f = t - static_cast<double>(k);
  int rgb[3];
  for (int c = 0; c < 3; ++c)
    rgb[c] =
        static_cast<int>(std::lround(kViridis[k][c] + f * (kViridis[k + 1][c] - kViridis[k][c])));
  return QColor(rgb[0], rgb[1], rgb[2]);
}

namespace {

// A scenario without a press is drawn at 0.
Probability ExtinctionOf(const SweepRow& row) {
  return row.extinction_probability.value_or(Probability{});
}

// The distinct texts of parameter `p` in their first order of appearance.
std::vector<std::string> DistinctValues(const SweepSeries& sweep, std::size_t p) {
  // Rows too short to hold parameter p are skipped. Each value is searched for among those already
  // found, so the pass is quadratic in the number of distinct values.
  std::vector<std::string> out;
  for (const SweepRow& point : sweep.rows)
    if (p < point.values.size() && std::find(out.begin(), out.end(), point.values[p]) == out.end())
      out.push_back(point.values[p]);
  return out;
}

// An axis with one label per text, centred on 0, 1, 2...
QCategoryAxis* TextAxis(const std::vector<std::string>& texts, const QString& title) {
  // Boundaries at i + 0.5 after a start of -0.5 make category i span i - 0.5 to i + 0.5, so a
  // point at x = i sits under its label. Three texts give boundaries 0.5, 1.5 and 2.5 and a range
  // of -0.5 to 2.5.
  auto* axis = new QCategoryAxis;
  axis->setStartValue(-0.5);
  for (std::size_t i = 0; i < texts.size(); ++i)
    axis->append(LabelText(QString::fromStdString(texts[i])), static_cast<double>(i) + 0.5);
  axis->setRange(-0.5, static_cast<double>(texts.size()) - 0.5);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
  style::StyleAxis(*axis, LabelText(title));
  return axis;
}

// Ticks at a round step over low..high (which need not start at 0), labelled by `label`.
std::vector<AxisTick> RoundTicks(double low, double high, double step,
                                 const std::function<QString(double)>& label) {
  std::vector<AxisTick> ticks;
  // k starts at the first multiple of step not below low. Both ends allow a 1e-9 slack, so a bound
  // that is itself a multiple but blurred by rounding still gets its tick. For example, low =
  // -0.3, high = 2.1 and step = 0.5 give 0, 0.5, 1, 1.5 and 2.
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k)
    ticks.push_back({k * step, label(k * step)});
  return ticks;
}

// A number as typed: up to six significant digits, no trailing zeros.
QString PlainNumber(double value) {
  // Residue such as k * step landing a hair off zero is forced to 0, so it prints as "0" and not
  // in exponent form.
  if (std::abs(value) < 1e-12) value = 0;
  // Whole thousands grouped, as every count of the program is written.
  if (std::abs(value) >= 1000 && value == std::floor(value) && std::abs(value) < 1e15)
    return GroupedNumber(value);
  return QString::number(value, 'g', 6);
}

void ShowLineInLegend(QChart& chart, QAbstractSeries* series) {
  // Makes a series' legend entry take its look from the series' own pen, not the legend's default
  // marker shape.
  for (QLegendMarker* marker : chart.legend()->markers(series))
    marker->setShape(QLegend::MarkerShapeFromSeries);
}

void FillLineSweep(QChart& chart, const SweepSeries& sweep) {
  std::vector<double> xs;
  bool numeric = true;
  // Every row's first value must read as a number for the sweep to be numeric. A single failure,
  // or a row with no values, places all scenarios at 0, 1, 2... instead.
  for (const SweepRow& point : sweep.rows) {
    double v = 0;
    numeric = numeric && !point.values.empty() && ReadNumber(point.values[0], v);
    xs.push_back(v);
  }
  if (!numeric)
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<double>(i);
  const bool one = xs.size() == 1;
  // Values over two decades or more are placed on a log scale.
  double x_low = xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end());
  double x_high = xs.empty() ? 1 : *std::max_element(xs.begin(), xs.end());
  // x_low > 0 keeps log10 defined. A sweep from 0.5 to 50 spans 100× and goes on a log scale; one
  // from 1 to 99 does not.
  const bool x_log = numeric && x_low > 0 && x_high >= 100 * x_low;
  // `at` holds the drawn positions (log10 of each value on a log scale), while xs keeps the values
  // themselves for the axis range.
  std::vector<double> at = xs;
  if (x_log)
    for (double& x : at) x = std::log10(x);

  // Every series is created here. Those the one-scenario case does not use are deleted below;
  // upper and lower are children of band, so they go with it.
  auto* band = new QAreaSeries(&chart);
  auto* upper = new QLineSeries(band);
  auto* lower = new QLineSeries(band);
  auto* line = new QLineSeries(&chart);
  auto* dots = new QScatterSeries(&chart);
  auto* lambda = new QLineSeries(&chart);
  auto* lambda_dots = new QScatterSeries(&chart);
  // λ's range starts at 1..1, so the right axis always covers 1. `high` is a fraction from 0 to 1
  // and is scaled by 100 where it is used.
  double lambda_low = 1, lambda_high = 1, high = 0;
  for (std::size_t i = 0; i < sweep.rows.size(); ++i) {
    const Probability p = ExtinctionOf(sweep.rows[i]);
    upper->append(at[i], 100 * p.ci95_high);
    lower->append(at[i], 100 * p.ci95_low);
    line->append(at[i], 100 * p.estimate);
    dots->append(at[i], 100 * p.estimate);
    // The axis top must cover both the highest estimate and the highest upper interval bound over
    // all scenarios.
    high = std::max({high, p.ci95_high, p.estimate});
    const double l = sweep.rows[i].lambda;  // the scenario's
    lambda->append(at[i], l);
    lambda_dots->append(at[i], l);
    lambda_low = std::min(lambda_low, l);
    lambda_high = std::max(lambda_high, l);
  }
  std::vector<QAbstractSeries*> left;
  if (one) {
    // One scenario is a point, its interval a bar through it.
    delete band;
    auto* bar = new QLineSeries(&chart);
    bar->append(at[0], 100 * ExtinctionOf(sweep.rows[0]).ci95_low);
    bar->append(at[0], 100 * ExtinctionOf(sweep.rows[0]).ci95_high);
    bar->setName(LabelText("95 % interval (Wilson)"));
    QPen pen(style::Translucent(style::kOrange, 0.8), 8);
    // Flat caps end the 8-pixel segment exactly at the two interval bounds instead of running past
    // them.
    pen.setCapStyle(Qt::FlatCap);
    bar->setPen(pen);
    chart.addSeries(bar);
    left.push_back(bar);
    delete line;
    dots->setName(LabelText("Probability of extinction"));
    chart.addSeries(dots);
    left.push_back(dots);
  } else {
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setName(LabelText("95 % interval (Wilson)"));
    band->setBrush(style::Translucent(style::kOrange, 0.40));
    band->setPen(Qt::NoPen);
    line->setName(LabelText("Probability of extinction"));
    line->setPen(QPen(style::kVermillion, 3));
    // The band is added first, then the line, then the dots, so later series draw over the band.
    // Hiding the dots from the legend leaves the line as the single entry for the estimate.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(line),
          static_cast<QAbstractSeries*>(dots)}) {
      chart.addSeries(s);
      left.push_back(s);
    }
    HideFromLegend(chart, dots);
    ShowLineInLegend(chart, line);
  }
  // Set after the branch because both cases draw the dots; a lone scenario gets the larger marker.
  dots->setColor(style::kVermillion);
  dots->setBorderColor(style::kVermillion);
  dots->setMarkerSize(one ? 12 : 9);
  lambda->setName(LabelText("λ (right axis)"));
  lambda->setPen(QPen(style::kBlue, 2, Qt::DashLine));
  lambda_dots->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  lambda_dots->setColor(style::kBlue);
  lambda_dots->setBorderColor(style::kBlue);
  lambda_dots->setMarkerSize(8);
  // Each row appends one λ point, so has_lambda is true exactly when there is at least one
  // scenario.
  const bool has_lambda = lambda->count() > 0;
  std::vector<QAbstractSeries*> right_series;
  if (has_lambda) {
    // As with the probability, a lone λ is drawn only as its square marker, and the line series is
    // discarded.
    if (one) {
      delete lambda;
      lambda_dots->setName(LabelText("λ (right axis)"));
      chart.addSeries(lambda_dots);
    } else {
      chart.addSeries(lambda);
      chart.addSeries(lambda_dots);
      HideFromLegend(chart, lambda_dots);
      ShowLineInLegend(chart, lambda);
      right_series.push_back(lambda);
    }
    right_series.push_back(lambda_dots);
  } else {
    delete lambda;
    delete lambda_dots;
  }

  // With no parameters the title is built from an empty term, which SweepParameterTitle returns as
  // it is.
  const QString title = SweepParameterTitle(sweep.parameters.empty() ? "" : sweep.parameters[0]);
  QAbstractAxis* x;
  double x_from = 0, x_to = 1;
  // For each decade p from floor(x_from), ticks go at 1, 2 and 5 × 10^p where they fall inside the
  // padded range. For 0.5 to 50 that range is about -0.38 to 1.78 in log10, giving ticks 0.5, 1,
  // 2, 5, 10, 20 and 50, labelled with their plain values.
  if (numeric && x_log) {
    x_from = std::log10(x_low) - 0.08;
    x_to = std::log10(x_high) + 0.08;
    std::vector<AxisTick> ticks;
    for (double p = std::floor(x_from); p <= x_to; ++p)
      for (double m : {1.0, 2.0, 5.0})
        if (std::log10(m) + p >= x_from && std::log10(m) + p <= x_to)
          ticks.push_back({std::log10(m) + p, PlainNumber(m * std::pow(10.0, p))});
    x = NumberAxis(x_from, x_to, ticks, title + " (log scale)");
  } else if (numeric) {
    const double span = x_high - x_low;
    // A lone value has no span to pad by, so it gets half its size, or at least 1, on each side:
    // 10 alone spans 5 to 15, and 0 alone spans -1 to 1.
    const double pad = one ? std::max(1.0, std::abs(x_low) * 0.5) : span * 0.04;
    x_from = x_low - pad;
    x_to = x_high + pad;
    // Round steps from 0, so the labels are the values a user would type; one value is its own
    // only tick.
    const std::vector<AxisTick> ticks =
        one ? std::vector<AxisTick>{{x_low, PlainNumber(x_low)}}
            : RoundTicks(x_from, x_to, NiceCeiling(span / 7), PlainNumber);
    x = NumberAxis(x_from, x_to, ticks, title);
  } else {
    std::vector<std::string> texts;
    for (const SweepRow& p : sweep.rows) texts.push_back(p.values.empty() ? "" : p.values[0]);
    x = TextAxis(texts, title);
    // x_from and x_to are set for every axis kind so the λ = 1 line can span the chart's whole
    // width.
    x_from = -0.5;
    x_to = static_cast<double>(texts.size()) - 0.5;
  }
  chart.addAxis(x, Qt::AlignBottom);
  // The floor of 0.1 keeps the value given to RoundStep positive when every estimate is 0.
  const double step = RoundStep(std::max(100 * high, 0.1), 4, 10, false);
  // top is the first multiple of step at or above the highest percentage, at least one step and at
  // most 100. With a step of 5, a highest value of 23 % gives a top of 25.
  const double top = std::min(100.0, std::max(step, std::ceil(100 * high / step - 1e-9) * step));
  QCategoryAxis* y =
      NumberAxis(0, top, RoundTicks(0, top, step, PlainNumber), "Probability of extinction (%)");
  chart.addAxis(y, Qt::AlignLeft);
  // Only the probability series use the left axis; the λ series are attached to the right axis
  // below.
  for (QAbstractSeries* s : left) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  if (has_lambda) {
    // λ = 1 divides growth from decline: its line is always in view.
    QLineSeries* no_growth = new QLineSeries(&chart);
    no_growth->setName(LabelText("λ = 1 (no growth)"));
    no_growth->append(x_from, 1);
    no_growth->append(x_to, 1);
    no_growth->setPen(QPen(style::kBlack, 1.5, Qt::DotLine));
    chart.addSeries(no_growth);
    ShowLineInLegend(chart, no_growth);
    right_series.push_back(no_growth);
    // The λ axis pads 8 % of λ's range on each side, at least 0.01, and snaps both ends outward to
    // multiples of its step, so each end carries a tick.
    const double pad = std::max((lambda_high - lambda_low) * 0.08, 0.01);
    const double l_step = RoundStep(lambda_high - lambda_low + 2 * pad, 4, 8, false);
    const double from = std::floor((lambda_low - pad) / l_step) * l_step;
    const double to = std::ceil((lambda_high + pad) / l_step) * l_step;
    QCategoryAxis* right =
        NumberAxis(from, to, RoundTicks(from, to, l_step, PlainNumber), "λ (dominant eigenvalue)");
    // Grid lines come only from the left axis, so the two scales do not draw two grids over each
    // other.
    right->setGridLineVisible(false);
    right->setLinePen(QPen(style::kBlue, 1));
    chart.addAxis(right, Qt::AlignRight);
    for (QAbstractSeries* s : right_series) {
      s->attachAxis(x);
      s->attachAxis(right);
    }
  }
}

void FillHeatMap(QChart& chart, const SweepSeries& sweep) {
  // Parameter 0 gives the columns and parameter 1 the rows, each in the order its values first
  // appear; any further parameter is not drawn.
  const std::vector<std::string> columns = DistinctValues(sweep, 0);
  const std::vector<std::string> rows = DistinctValues(sweep, 1);
  const double n_columns = static_cast<double>(columns.size());
  const double n_rows = static_cast<double>(rows.size());
  // The colour bar stands right of the grid, on the same axes, from the bottom row's lower
  // edge (0 %) to the top row's upper edge (100 %).
  const double bar_left = n_columns - 0.5 + 0.25;
  // With three columns the grid ends at 2.5, the bar spans 2.75 to 2.97, and the axis reaches
  // 3.52, leaving room for the bar's labels.
  const double bar_right = bar_left + 0.22;
  QCategoryAxis* x = TextAxis(columns, SweepParameterTitle(sweep.parameters[0]));
  // Category labels stop at the last column, so the stretch of axis under the colour bar carries
  // no label.
  x->setRange(-0.5, bar_right + 0.55);
  QCategoryAxis* y = TextAxis(rows, SweepParameterTitle(sweep.parameters[1]));
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  auto attach = [&](QAbstractSeries* s) {
    s->attachAxis(x);
    s->attachAxis(y);
    HideFromLegend(chart, s);
  };
  // A text at a point of the chart: a point with no marker whose label is the text.
  auto text_at = [&](double px, double py, const QString& text, const QColor& color,
                     const QFont& font) {
    auto* label = new QScatterSeries(&chart);
    label->append(px, py);
    // A 1-pixel transparent marker leaves only the label visible. Clipping is off so labels
    // outside the plot area, such as the colour bar's, still draw.
    label->setMarkerSize(1);
    label->setColor(Qt::transparent);
    label->setBorderColor(Qt::transparent);
    label->setPointLabelsFormat(text);
    label->setPointLabelsFont(font);
    label->setPointLabelsColor(color);
    label->setPointLabelsVisible(true);
    label->setPointLabelsClipping(false);
    chart.addSeries(label);
    attach(label);
  };
  for (const SweepRow& p : sweep.rows) {
    // Rows lacking either value are skipped. Two rows with the same pair of values fall in the
    // same cell, and the later one draws on top.
    if (p.values.size() < 2) continue;
    const double i = static_cast<double>(std::find(columns.begin(), columns.end(), p.values[0]) -
                                         columns.begin());
    const double j =
        static_cast<double>(std::find(rows.begin(), rows.end(), p.values[1]) - rows.begin());
    const double estimate = ExtinctionOf(p).estimate;
    // The cell's colour also picks its label's colour: a luminance below 128 of 255, weighted
    // 0.2126, 0.7152 and 0.0722, gets white text, otherwise black. The white 2-pixel pen separates
    // neighbouring cells.
    const QColor color = HeatColor(estimate);
    QAreaSeries* cell = AddBand(chart, "", i - 0.5, {j - 0.5, j - 0.5}, {j + 0.5, j + 0.5}, color);
    cell->setPen(QPen(Qt::white, 2));
    attach(cell);
    // The label's text sits above its point: the point is put a little below the cell's middle
    // so the text is centred in the cell.
    text_at(i, j - 0.12, QString::number(100 * estimate, 'f', 1) + " %",
            0.2126 * color.red() + 0.7152 * color.green() + 0.0722 * color.blue() < 128
                ? Qt::white
                : style::kBlack,
            style::AxisTitleFont());
  }
  // The colour bar: thin slices of the scale, and its labels at 0, 25, 50, 75 and 100 % (the
  // chart's title says of what).
  constexpr int kSlices = 50;
  // The bar runs up n_rows units from y = -0.5, the grid's full height. Slice k takes the colour
  // of (k + 0.5) / 50, its middle; with four rows, the first slice covers -0.5 to -0.42 in the
  // colour of 1 %.
  const double bottom = -0.5, height = n_rows;
  for (int k = 0; k < kSlices; ++k) {
    const double from = bottom + height * k / kSlices;
    const double to = bottom + height * (k + 1) / kSlices;
    QAreaSeries* slice = AddBand(chart, "", std::vector<double>{bar_left, bar_right}, {from, from},
                                 {to, to}, HeatColor((k + 0.5) / kSlices));
    attach(slice);
  }
  // A point label is drawn above its point, so each label is lowered by 3 % of the grid's height
  // to centre its text on its level.
  for (int percent = 0; percent <= 100; percent += 25)
    text_at(bar_right + 0.22, bottom + height * percent / 100.0 - 0.03 * n_rows,
            QString("%1 %").arg(percent), style::kBlack, style::LabelFont());
}

}  // namespace

QString SweepParameterTitle(const std::string& term) {
  // The part before the colon names the setting. A term with no colon, or whose setting is
  // unknown, is returned unchanged. A class list containing a dash reads as "classes", any other
  // as "class".
  const auto colon = term.find(':');
  const int row = TableRowOfSetting(std::string_view(term).substr(0, colon));
  if (colon == std::string::npos || row < 0) return QString::fromStdString(term);
  const QString title = kTableRows[static_cast<std::size_t>(row)].title;
  const std::string classes = term.substr(colon + 1);
  if (classes == "all") return title + ", all classes";
  const bool range = classes.find('-') != std::string::npos;
  return title + (range ? ", classes " : ", class ") + QString::fromStdString(classes);
}

void FillSweepChart(QChart& chart, const SweepSeries& sweep, const RunCaption& caption) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  // Two or more swept parameters make a grid drawn as a heat map; one makes the line chart.
  const bool grid = sweep.parameters.size() >= 2;
  chart.setTitle(ChartTitle(grid ? "Probability of extinction over the grid of scenarios"
                                 : "Probability of extinction and λ by scenario",
                            caption));
  if (grid) {
    FillHeatMap(chart, sweep);
    chart.legend()->setVisible(false);  // the colour bar is the key
  } else {
    FillLineSweep(chart, sweep);
  }
}

}  // namespace lumaq
