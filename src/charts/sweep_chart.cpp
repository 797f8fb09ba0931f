// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/sweep_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "charts/chart_parts.h"
#include "charts/chart_style.h"

namespace lumaq {

namespace {

using namespace chart_parts;
namespace style = chart_style;

// Reads a whole text as a number with "." as the decimal point; false when it is not one.
bool ReadNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno == 0;
}

// The distinct texts of parameter `p` in their first order of appearance.
std::vector<std::string> DistinctValues(const SweepSeries& sweep, std::size_t p) {
  std::vector<std::string> out;
  for (const SweepPoint& point : sweep.points)
    if (p < point.values.size() && std::find(out.begin(), out.end(), point.values[p]) == out.end())
      out.push_back(point.values[p]);
  return out;
}

// An axis with one label per text, centred on 0, 1, 2...
QCategoryAxis* TextAxis(const std::vector<std::string>& texts, const QString& title) {
  auto* axis = new QCategoryAxis;
  axis->setStartValue(-0.5);
  for (std::size_t i = 0; i < texts.size(); ++i)
    axis->append(LabelText(QString::fromStdString(texts[i])), static_cast<double>(i) + 0.5);
  axis->setRange(-0.5, static_cast<double>(texts.size()) - 0.5);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
  style::StyleAxis(*axis, LabelText(title));
  return axis;
}

void FillLineSweep(QChart& chart, const SweepSeries& sweep) {
  std::vector<double> xs;
  bool numeric = true;
  for (const SweepPoint& point : sweep.points) {
    double v = 0;
    numeric = numeric && !point.values.empty() && ReadNumber(point.values[0], v);
    xs.push_back(v);
  }
  if (!numeric)
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<double>(i);

  auto* band = new QAreaSeries(&chart);
  auto* upper = new QLineSeries(band);
  auto* lower = new QLineSeries(band);
  auto* line = new QLineSeries(&chart);
  auto* dots = new QScatterSeries(&chart);
  auto* lambda = new QLineSeries(&chart);
  auto* lambda_dots = new QScatterSeries(&chart);
  double lambda_low = 1, lambda_high = 1, high = 0;
  for (std::size_t i = 0; i < sweep.points.size(); ++i) {
    const SweepPoint& p = sweep.points[i];
    upper->append(xs[i], 100 * p.high);
    lower->append(xs[i], 100 * p.low);
    line->append(xs[i], 100 * p.estimate);
    dots->append(xs[i], 100 * p.estimate);
    high = std::max({high, p.high, p.estimate});
    if (p.lambda) {
      lambda->append(xs[i], *p.lambda);
      lambda_dots->append(xs[i], *p.lambda);
      lambda_low = std::min(lambda_low, *p.lambda);
      lambda_high = std::max(lambda_high, *p.lambda);
    }
  }
  band->setUpperSeries(upper);
  band->setLowerSeries(lower);
  band->setName(LabelText("95 % interval (Wilson)"));
  band->setBrush(style::Translucent(style::kOrange, 0.40));
  band->setPen(Qt::NoPen);
  line->setName(LabelText("Probability of extinction"));
  line->setPen(QPen(style::kVermillion, 3));
  dots->setColor(style::kVermillion);
  dots->setBorderColor(style::kVermillion);
  dots->setMarkerSize(9);
  lambda->setName(LabelText("λ (right axis)"));
  lambda->setPen(QPen(style::kBlue, 2, Qt::DashLine));
  lambda_dots->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  lambda_dots->setColor(style::kBlue);
  lambda_dots->setBorderColor(style::kBlue);
  lambda_dots->setMarkerSize(8);
  for (QAbstractSeries* s :
       {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(line),
        static_cast<QAbstractSeries*>(dots)})
    chart.addSeries(s);
  HideFromLegend(chart, dots);
  const bool has_lambda = lambda->count() > 0;
  if (has_lambda) {
    chart.addSeries(lambda);
    chart.addSeries(lambda_dots);
    HideFromLegend(chart, lambda_dots);
  } else {
    delete lambda;
    delete lambda_dots;
  }

  const QString title = SweepParameterTitle(sweep.parameters.empty() ? "" : sweep.parameters[0]);
  QAbstractAxis* x;
  if (numeric) {
    auto* axis = new QValueAxis;
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    const double pad = std::max((*hi - *lo) * 0.04, 1e-9);
    axis->setRange(*lo - pad, *hi + pad);
    // Round steps from 0, so the labels are the values a user would type.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(NiceCeiling(std::max(*hi - *lo, 1e-9) / 7));
    axis->setLabelFormat("%.4g");
    style::StyleAxis(*axis, LabelText(title));
    x = axis;
  } else {
    std::vector<std::string> texts;
    for (const SweepPoint& p : sweep.points) texts.push_back(p.values.empty() ? "" : p.values[0]);
    x = TextAxis(texts, title);
  }
  chart.addAxis(x, Qt::AlignBottom);
  auto* y = new QValueAxis;
  y->setRange(0, std::min(100.0, NiceCeiling(std::max(100 * high * 1.05, 1.0))));
  y->setTickCount(6);
  y->setLabelFormat("%.3g");
  style::StyleAxis(*y, LabelText("Probability of extinction (%)"));
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s :
       {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(line),
        static_cast<QAbstractSeries*>(dots)}) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  if (has_lambda) {
    auto* right = new QValueAxis;
    const double pad = std::max((lambda_high - lambda_low) * 0.08, 0.01);
    right->setRange(lambda_low - pad, lambda_high + pad);
    right->applyNiceNumbers();
    right->setTickCount(6);
    right->setLabelFormat("%.3f");
    style::StyleAxis(*right, LabelText("λ (dominant eigenvalue)"));
    right->setGridLineVisible(false);
    right->setLinePen(QPen(style::kBlue, 1));
    chart.addAxis(right, Qt::AlignRight);
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(lambda), static_cast<QAbstractSeries*>(lambda_dots)}) {
      s->attachAxis(x);
      s->attachAxis(right);
    }
  }
}

// Five classes of probability, light to dark in a sequence that stays ordered for colour-blind
// readers and in grey (viridis, reversed so a higher risk is darker).
struct HeatClass {
  double upper;  // percent
  QColor color;
  const char* name;
};
const HeatClass kHeatClasses[] = {
    {20, QColor(0xFD, 0xE7, 0x25), "0-20 % extinct"}, {40, QColor(0x5E, 0xC9, 0x62), "20-40 %"},
    {60, QColor(0x21, 0x91, 0x8C), "40-60 %"},        {80, QColor(0x3B, 0x52, 0x8B), "60-80 %"},
    {100.0001, QColor(0x44, 0x01, 0x54), "80-100 %"},
};

void FillHeatMap(QChart& chart, const SweepSeries& sweep) {
  const std::vector<std::string> columns = DistinctValues(sweep, 0);
  const std::vector<std::string> rows = DistinctValues(sweep, 1);
  QCategoryAxis* x = TextAxis(columns, SweepParameterTitle(sweep.parameters[0]));
  QCategoryAxis* y = TextAxis(rows, SweepParameterTitle(sweep.parameters[1]));
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  // The legend lists the classes in order, from empty series of their own; the cells stay out
  // of it.
  for (const HeatClass& heat : kHeatClasses) {
    QAreaSeries* key = AddBand(chart, heat.name, 0, {}, {}, heat.color);
    key->attachAxis(x);
    key->attachAxis(y);
  }
  for (const SweepPoint& p : sweep.points) {
    if (p.values.size() < 2) continue;
    const double i = static_cast<double>(std::find(columns.begin(), columns.end(), p.values[0]) -
                                         columns.begin());
    const double j =
        static_cast<double>(std::find(rows.begin(), rows.end(), p.values[1]) - rows.begin());
    std::size_t k = 0;
    while (k + 1 < std::size(kHeatClasses) && 100 * p.estimate >= kHeatClasses[k].upper) ++k;
    QAreaSeries* cell = AddBand(chart, kHeatClasses[k].name, i - 0.5, {j - 0.5, j - 0.5},
                                {j + 0.5, j + 0.5}, kHeatClasses[k].color);
    cell->setPen(QPen(Qt::white, 2));
    cell->attachAxis(x);
    cell->attachAxis(y);
    HideFromLegend(chart, cell);
    // The cell's probability as its label: a point with no marker whose label format is the
    // text itself.
    auto* label = new QScatterSeries(&chart);
    label->append(i, j);
    label->setMarkerSize(1);
    label->setColor(Qt::transparent);
    label->setBorderColor(Qt::transparent);
    label->setPointLabelsFormat(QString::number(100 * p.estimate, 'f', 1) + " %");
    label->setPointLabelsFont(style::AxisTitleFont());
    label->setPointLabelsColor(k >= 2 ? Qt::white : style::kBlack);
    label->setPointLabelsVisible(true);
    label->setPointLabelsClipping(false);
    chart.addSeries(label);
    label->attachAxis(x);
    label->attachAxis(y);
    HideFromLegend(chart, label);
  }
}

}  // namespace

QString SweepParameterTitle(const std::string& term) {
  static const std::map<std::string, QString> kRows = {
      {"natural", "Natural mortality (%)"},
      {"added", "Added mortality (%)"},
      {"births", "Births of females (%)"},
      {"females", "Females at start"},
  };
  const auto colon = term.find(':');
  const auto row = kRows.find(term.substr(0, colon));
  if (colon == std::string::npos || row == kRows.end()) return QString::fromStdString(term);
  const std::string classes = term.substr(colon + 1);
  if (classes == "all") return row->second + ", all classes";
  const bool range = classes.find('-') != std::string::npos;
  return row->second + (range ? ", classes " : ", class ") + QString::fromStdString(classes);
}

void FillSweepChart(QChart& chart, const SweepSeries& sweep, const RunCaption& caption) {
  ClearChart(chart);
  style::ApplyChartStyle(chart);
  const bool grid = sweep.parameters.size() >= 2;
  chart.setTitle(ChartTitle(grid ? "Probability of extinction over the grid of scenarios"
                                 : "Probability of extinction and λ by scenario",
                            caption));
  if (grid)
    FillHeatMap(chart, sweep);
  else
    FillLineSweep(chart, sweep);
}

}  // namespace lumaq
