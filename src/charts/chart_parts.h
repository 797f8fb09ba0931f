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
class QChart;
class QLineSeries;
class QValueAxis;

namespace lumaq::chart_parts {

// Removes every series and axis of `chart` (and deletes them), so a builder can fill it again.
void ClearChart(QChart& chart);

// A line through (x0 + i, values[i]) added to `chart`, with `name` in the legend.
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

// The title text for a chart: `what`, then the run's file, trials, years and seed. The texts
// are escaped, since Qt Charts reads titles as rich text.
QString ChartTitle(const QString& what, const RunCaption& caption);

// `text` escaped for Qt Charts' rich-text labels.
QString LabelText(const QString& text);

// A round upper limit >= value for a value axis: 1, 2, 2.5 or 5 times a power of ten.
double NiceCeiling(double value);

}  // namespace lumaq::chart_parts
