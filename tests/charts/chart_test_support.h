// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the chart tests: what a drawn SVG says and how a PNG looks.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QChart;

namespace lumaq::testing {

// The labels of the legend entries shown, in order (escaped as Qt Charts reads them), once the
// chart is laid out.
QStringList LegendEntries(QChart& chart);
// The series named `name` (as LegendEntries gives it); null when none.
QAbstractSeries* SeriesNamed(QChart& chart, const QString& name);
// The points of a line or scatter series.
std::vector<QPointF> PointsOf(QAbstractSeries* series);
// The labels of a category axis, in order; empty for another kind of axis.
QStringList AxisLabels(QAbstractAxis* axis);
// The chart's only axis of `orientation`.
QAbstractAxis* AxisOf(QChart& chart, Qt::Orientation orientation);

// The texts of an SVG document's <text> elements, in order, each joined from its pieces;
// fails the test (and returns what it read so far) when the document does not parse.
QStringList SvgTexts(const QByteArray& svg);
// How many elements named `name` the SVG holds.
int SvgElementCount(const QByteArray& svg, const QString& name);
// The number of pixels within `tolerance` (per channel) of `color`.
int PixelsNear(const QImage& image, const QColor& color, int tolerance = 30);
// The share of pixels that are not white.
double InkShare(const QImage& image);
// With LUMAQ_KEEP_CHARTS=FOLDER set, keeps `bytes` as FOLDER/name to be looked at.
void KeepForViewing(const std::string& name, const QByteArray& bytes);

}  // namespace lumaq::testing
