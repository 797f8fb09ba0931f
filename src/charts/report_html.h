// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study report: one self-contained HTML page (inline CSS and SVG, no script, nothing
// fetched from elsewhere) that reads well on a wide screen, a phone and paper.
#pragma once

#include <string>

#include "charts/report_data.h"

namespace lumaq {

// The whole page for `report`. Every text from outside (file names, cell texts, sweep values,
// arguments) is escaped; every number shown carries its exact value in a data-value attribute.
std::string ReportHtml(const ReportData& report);

}  // namespace lumaq
