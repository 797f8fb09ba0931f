// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory chart: total females by year over the trials, as the median, the 50 % and
// 90 % bands, a few single trials drawn faintly and the cap of 1,000,000 females.
#pragma once

#include "charts/chart_data.h"

class QChart;

namespace lumaq {

// How the totals axis is scaled; kAuto takes a log scale when the totals span more than two
// orders of magnitude.
enum class ValueScale { kAuto, kLinear, kLog };

// True when the largest total plotted is more than 100 times the smallest (totals below 1
// counting as 1, since a log scale cannot show 0).
bool SpansTwoOrders(const TrajectoryBands& bands);

// Empties `chart` and fills it with the trajectory chart of `bands`: series, axes and a title
// naming the run. Works the same on an off-screen chart and one shown in a QChartView.
void FillTrajectoryChart(QChart& chart, const TrajectoryBands& bands, const RunCaption& caption,
                         ValueScale scale = ValueScale::kAuto);

}  // namespace lumaq
