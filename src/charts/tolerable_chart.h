// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a --tolerable search: the estimated risk of every evaluation with its 95 %
// interval against the value, the line of the risk allowed and the value found.
#pragma once

#include "charts/chart_data.h"

class QChart;

namespace lumaq {

// Empties `chart` and fills it with the search's evaluations.
void FillTolerableChart(QChart& chart, const TolerableSeries& search, const RunCaption& caption);

}  // namespace lumaq
