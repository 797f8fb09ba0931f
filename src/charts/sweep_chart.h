// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep chart: for one swept parameter, the extinction probability with its interval and
// the dominant eigenvalue against the swept value; for two, a heat map of the probability over
// the grid of values.
#pragma once

#include <QColor>
#include <QString>
#include <string>

#include "charts/chart_data.h"

class QChart;

namespace lumaq {

// A readable axis title for a sweep's parameter term: "added:0-14" gives
// "Added mortality (%), classes 0-14"; an unknown term is returned as it is.
QString SweepParameterTitle(const std::string& term);

// The colour of a probability (0 to 1) in the heat map: viridis, reversed so that a higher risk
// is darker; it stays ordered for colour-blind readers and in grey.
QColor HeatColor(double probability);

// Empties `chart` and fills it with the chart of `sweep`: a line chart for one parameter, a
// heat map for two. Values that all read as numbers are placed by value, others evenly.
void FillSweepChart(QChart& chart, const SweepSeries& sweep, const RunCaption& caption);

}  // namespace lumaq
