// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Leslie analysis written out: readable for a terminal, and as a JSON object for the
// summary.
#pragma once

#include <string>

#include "study/leslie_analysis.h"

namespace lumaq {

// Several lines: lambda, r, R0, generation time, the added mortality that stops growth, the
// projection matrix and one line per class with its rates, stable share, reproductive value,
// sensitivities and elasticities. "." as the decimal point; "none" for what is undefined.
std::string AnalysisText(const LifeRates& rates, const LeslieAnalysis& analysis);

// {"lambda": .., "r": .., "R0": .., "generation_time": .., "stable_age_distribution": [16],
// "reproductive_values": [16], "sensitivities": {"survival": [16], "birth": [16]},
// "elasticities": {..}, "stopping_added_mortality": .., "projection_matrix": [16 rows]}.
// Undefined values are null; numbers are exact (PlainNumber). One line, no final newline.
std::string AnalysisJson(const LeslieAnalysis& analysis);

class JsonField;  // json_field.h

// The analysis read back from that object, checked: the figures a sweep's table takes of it,
// "lambda" and "stopping_added_mortality"; the rest left as constructed.
LeslieAnalysis ReadAnalysis(const JsonField& analysis);

}  // namespace lumaq
