// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks shared by the chart builders: lines, bands, axes and titles in the common look.
#pragma once

#include <QColor>
#include <QString>
#include <Qt>
#include <vector>

#include "charts/chart_data.h"

class QAbstractSeries;
class QAreaSeries;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QValueAxis;

namespace lumaq::chart_parts {

// Removes every series and axis of `chart` (and deletes them), so a builder can fill it again.
void ClearChart(QChart& chart);

// A line through (x0 + i, values[i]) added to `chart`, with `name` in the legend. Lines and
// bands of more points than a picture shows are thinned to the same picture (ThinLine,
// ThinBand).
QLineSeries* AddLine(QChart& chart, const QString& name, double x0,
                     const std::vector<double>& values, const QColor& color, double width,
                     Qt::PenStyle style = Qt::SolidLine);

// The band between `low` and `high` (same length) at x0 + i, filled with `fill`, no outline.
QAreaSeries* AddBand(QChart& chart, const QString& name, double x0, const std::vector<double>& low,
                     const std::vector<double>& high, const QColor& fill);

// The same with the x of each point given.
QLineSeries* AddLine(QChart& chart, const QString& name, const std::vector<double>& xs,
                     const std::vector<double>& values, const QColor& color, double width,
                     Qt::PenStyle style = Qt::SolidLine);
QAreaSeries* AddBand(QChart& chart, const QString& name, const std::vector<double>& xs,
                     const std::vector<double>& low, const std::vector<double>& high,
                     const QColor& fill);

// Hides the legend entry of `series`.
void HideFromLegend(QChart& chart, QAbstractSeries* series);

// A value axis over whole numbers first..last (years, scenario numbers) with ticks at a round
// step, so no label repeats.
QValueAxis* WholeNumberAxis(double first, double last, const QString& title);

// A tick of a NumberAxis: where it stands on the axis and its label.
struct AxisTick {
  double position;
  QString label;
};

// A value axis from `low` to `high` labelled only at `ticks` (in increasing order), each with a
// grid line: for labels a value axis cannot write (thousands separators, a log scale's "0").
QCategoryAxis* NumberAxis(double low, double high, const std::vector<AxisTick>& ticks,
                          const QString& title);

// `value` as a whole number grouped by thousands with "," (1,000,000).
QString GroupedNumber(double value);

// A round step (1, 2, 2.5 or 5 times a power of ten) for ticks from 0 to the first multiple of
// the step at or above `high`: of the steps that give `fewest` to `most` ticks, the one whose top
// is lowest, so the axis stays close to the data. Whole numbers only when `whole`.
double RoundStep(double high, double fewest, double most, bool whole);

// The longest line of a chart's subtitle, in characters: a chart 1,000 pixels wide shows more.
inline constexpr qsizetype kTitleLineChars = 90;

// The title text for a chart: `what`, then the run's file, trials and years (grouped by
// thousands) and seed, and the good and bad years, on lines wrapped at kTitleLineChars rather
// than cut at the chart's edge. The texts are escaped, since Qt Charts reads titles as rich
// text.
QString ChartTitle(const QString& what, const RunCaption& caption);

// `text` escaped for Qt Charts' rich-text labels.
QString LabelText(const QString& text);

// A round upper limit >= value for a value axis: 1, 2, 2.5 or 5 times a power of ten.
double NiceCeiling(double value);

}  // namespace lumaq::chart_parts
