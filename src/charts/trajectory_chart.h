// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory chart: total females by year over the trials, as the median, the 50 % and
// 90 % bands, a few single trials drawn faintly and the cap of 1,000,000 females when the totals
// come near it. One trial is drawn as itself. On a log scale a total of 0 has a band of its own
// below an axis break, so an extinct trial never looks like a trial of one female.
#pragma once

#include "charts/chart_data.h"

class QChart;

namespace lumaq {

// How the totals axis is scaled; kAuto takes a log scale when the totals span more than two
// orders of magnitude.
enum class ValueScale { kAuto, kLinear, kLog };

// True when the largest total plotted is more than 100 times the smallest (totals below 1
// counting as 1).
bool SpansTwoOrders(const TrajectoryBands& bands);

// The total of females at a height of the chart's vertical axis (what a pointer there reads):
// the height itself on a linear scale, 10^height on a log scale and 0 on its band of 0.
double TotalAt(double position, bool log);

// Empties `chart` and fills it with the trajectory chart of `bands`: series, axes and a title
// naming the run. Works the same on an off-screen chart and one shown in a QChartView.
void FillTrajectoryChart(QChart& chart, const TrajectoryBands& bands, const RunCaption& caption,
                         ValueScale scale = ValueScale::kAuto);

}  // namespace lumaq
