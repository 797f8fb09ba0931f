// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The risk chart: the cumulative probability of extinction by year with its Wilson 95 % band,
// and the quasi-extinction curve (falling below a threshold) when there is one.
#pragma once

#include "charts/chart_data.h"

class QChart;

namespace lumaq {

// Empties `chart` and fills it with the risk chart of `risk` (probabilities as fractions,
// shown in percent); year 1 is the first point.
void FillRiskChart(QChart& chart, const RiskSeries& risk, const RunCaption& caption);

}  // namespace lumaq
