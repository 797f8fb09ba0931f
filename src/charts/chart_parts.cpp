// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chart_parts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStringList>
#include <QValueAxis>
#include <cmath>

#include "charts/html_text.h"
#include "charts/series_thinning.h"

#include "charts/chart_style.h"

namespace lumaq::chart_parts {

// removeAllSeries deletes the series; removeAxis only gives up ownership, so each axis is deleted
// here.
void ClearChart(QChart& chart) {
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    chart.removeAxis(axis);
    delete axis;
  }
}

namespace {

// Example: x0 1, n 3 gives 1, 2, 3.
std::vector<double> Steps(double x0, std::size_t n) {
  std::vector<double> xs(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = x0 + static_cast<double>(i);
  return xs;
}

}  // namespace

QLineSeries* AddLine(QChart& chart, const QString& name, double x0,
                     const std::vector<double>& values, const QColor& color, double width,
                     Qt::PenStyle style) {
  return AddLine(chart, name, Steps(x0, values.size()), values, color, width, style);
}

QAreaSeries* AddBand(QChart& chart, const QString& name, double x0, const std::vector<double>& low,
                     const std::vector<double>& high, const QColor& fill) {
  // The xs follow low's length; high must be as long.
  return AddBand(chart, name, Steps(x0, low.size()), low, high, fill);
}

QLineSeries* AddLine(QChart& chart, const QString& name, const std::vector<double>& xs,
                     const std::vector<double>& values, const QColor& color, double width,
                     Qt::PenStyle style) {
  // Parented to the chart, which also owns it once added.
  auto* line = new QLineSeries(&chart);
  line->setName(LabelText(name));
  const PlotLine thin = ThinLine(xs, values);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(thin.ys.size()));
  for (std::size_t i = 0; i < thin.ys.size(); ++i) points.append(QPointF(thin.xs[i], thin.ys[i]));
  line->replace(points);
  QPen pen(color, width, style);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  line->setPen(pen);
  chart.addSeries(line);
  return line;
}

QAreaSeries* AddBand(QChart& chart, const QString& name, const std::vector<double>& xs,
                     const std::vector<double>& low, const std::vector<double>& high,
                     const QColor& fill) {
  auto* area = new QAreaSeries(&chart);
  // Both edges are children of the area and go with it.
  auto* upper = new QLineSeries(area);
  auto* lower = new QLineSeries(area);
  const PlotBand thin = ThinBand(xs, low, high);
  QList<QPointF> upper_points, lower_points;
  for (std::size_t i = 0; i < thin.xs.size(); ++i) {
    upper_points.append(QPointF(thin.xs[i], thin.high[i]));
    lower_points.append(QPointF(thin.xs[i], thin.low[i]));
  }
  upper->replace(upper_points);
  lower->replace(lower_points);
  area->setUpperSeries(upper);
  area->setLowerSeries(lower);
  area->setName(LabelText(name));
  area->setBrush(fill);
  area->setPen(Qt::NoPen);
  chart.addSeries(area);
  return area;
}

void HideFromLegend(QChart& chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

double NiceCeiling(double value) {
  // Zero, negative and NaN give 1. Example: 370 has power 100; 370 is above 250, at most 500, so
  // 500. The 1e-12 slack keeps a value such as 200 that a rounding left a hair too high at 200,
  // not 250.
  if (!(value > 0)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (value <= step * power * (1 + 1e-12)) return step * power;
  return 10 * power;
}

QValueAxis* WholeNumberAxis(double first, double last, const QString& title) {
  auto* axis = new QValueAxis;
  // An empty or reversed range is widened to one unit.
  if (last <= first) last = first + 1;
  axis->setRange(first, last);
  // About eight labels at most, each a whole number: a step of 2.5 would label 2.5 as "3".
  double step = std::max(1.0, NiceCeiling((last - first) / 8));
  // Example: 0..20 gives 20 / 8 = 2.5; not whole, so ceil gives 3 and NiceCeiling 5.
  if (step != std::floor(step)) step = NiceCeiling(std::ceil(step));
  axis->setTickType(QValueAxis::TicksDynamic);
  // Ticks stand at multiples of the step counted from 0, whatever `first` is.
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
  axis->setLabelFormat("%.0f");
  chart_style::StyleAxis(*axis, LabelText(title));
  return axis;
}

QCategoryAxis* NumberAxis(double low, double high, const std::vector<AxisTick>& ticks,
                          const QString& title) {
  auto* axis = new QCategoryAxis;
  // The first tick's label stands at its end value, so the first category starts below the axis.
  axis->setStartValue(low - 1 - std::abs(low));
  for (const AxisTick& tick : ticks) axis->append(tick.label, tick.position);
  axis->setRange(low, high);
  // Each label stands at its tick's value, not in the middle of its category.
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  chart_style::StyleAxis(*axis, LabelText(title));
  return axis;
}

QString GroupedNumber(double value) {
  // Rounded to the nearest whole number before grouping.
  return QString::fromStdString(GroupedInteger(static_cast<long long>(std::llround(value))));
}

// Example: high 370, fewest 4, most 8, whole: 500, 250 and 200 give too few steps; 100 gives 4
// steps, top 400; 50 gives 8, also top 400, but only a strictly lower top replaces the best, so
// 100 stays.
double RoundStep(double high, double fewest, double most, bool whole) {
  if (!(high > 0)) return 1;
  double best = 0, best_top = INFINITY;
  const double power = std::pow(10.0, std::floor(std::log10(high)));
  // From large steps to small: the first with the lowest top wins.
  for (double p = power; p >= power / 100; p /= 10)
    for (double m : {5.0, 2.5, 2.0, 1.0}) {
      const double step = m * p;
      if (whole && step != std::floor(step)) continue;
      // The slack keeps an exact multiple, 400 / 100 = 4, from counting a fifth step through
      // rounding.
      const double steps = std::ceil(high / step * (1 - 1e-12));
      if (steps < fewest || steps > most) continue;
      if (steps * step < best_top) best = step, best_top = steps * step;
    }
  if (best > 0) return best;
  // No step gave fewest..most ticks: the nicest step at or above high / most, at least 1 when
  // whole.
  return whole ? std::max(1.0, NiceCeiling(high / most)) : NiceCeiling(high / most);
}

QString LabelText(const QString& text) { return text.toHtmlEscaped(); }

namespace {

// `parts` joined by ", " on lines of at most kTitleLineChars characters where the parts allow,
// a part longer than a line cut into pieces of a line each, preferably after a "/".
QStringList WrappedLines(const QStringList& parts) {
  QStringList lines;
  QString line;
  for (QString part : parts) {
    // The part joins the current line when it fits with its ", ".
    if (!line.isEmpty() && line.size() + 2 + part.size() <= kTitleLineChars) {
      line += ", " + part;
      continue;
    }
    // The closed line keeps a trailing comma, since the list goes on.
    if (!line.isEmpty()) lines.append(line + ",");
    while (part.size() > kTitleLineChars) {
      // Cuts after the last "/" within the first 90 characters. With no "/", lastIndexOf gives -1
      // and cut 0. A cut at or before 45 becomes a hard cut at 90: a "/" at index 30 gives 31, so
      // 90.
      qsizetype cut = part.lastIndexOf('/', kTitleLineChars - 1) + 1;
      if (cut <= kTitleLineChars / 2) cut = kTitleLineChars;
      lines.append(part.left(cut));
      part = part.mid(cut);
    }
    // The rest, at most a line long, starts the next line.
    line = part;
  }
  if (!line.isEmpty()) lines.append(line);
  return lines;
}

}  // namespace

QString ChartTitle(const QString& what, const RunCaption& caption) {
  QStringList details;
  if (!caption.file.empty()) details.append(QString::fromStdString(caption.file));
  // A count of 0 or less is left out; 1 is singular.
  if (caption.trials > 0)
    details.append(GroupedNumber(static_cast<double>(caption.trials)) +
                   (caption.trials == 1 ? " trial" : " trials"));
  if (caption.years > 0)
    details.append(GroupedNumber(static_cast<double>(caption.years)) +
                   (caption.years == 1 ? " year" : " years"));
  if (!caption.seed.empty()) details.append("seed " + QString::fromStdString(caption.seed));
  QStringList lines = WrappedLines(details);
  // The years' settings, each on lines of its own, so that none is cut at the chart's edge.
  if (!caption.good_and_bad_years.empty())
    for (const QString& part : QString::fromStdString(caption.good_and_bad_years).split("; "))
      lines.append(WrappedLines({part}));
  QString title = LabelText(what);
  for (const QString& line : lines)
    title += "<br><span style=\"font-weight:normal\">" + LabelText(line) + "</span>";
  return title;
}

}  // namespace lumaq::chart_parts
