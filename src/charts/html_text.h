// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Texts for the HTML report: escaping of every outside text and numbers that never depend on
// the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumaq {

// `text` with &, <, >, " and ' replaced by entities, safe in element content and in quoted
// attribute values.
std::string HtmlEscape(std::string_view text);

// `value` with exactly `decimals` digits after a "." (never ","); "-0.000" is shown as "0.000".
std::string FixedText(double value, int decimals);

// The shortest text that reads back as exactly `value` ("0.1", "1e-07"), for data attributes
// that a reader or a test can compare with the summary JSON.
std::string ExactText(double value);

// `value` grouped by thousands with "," (1,000,000).
std::string GroupedInteger(long long value);

}  // namespace lumaq
