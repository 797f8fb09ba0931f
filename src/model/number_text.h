// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: every number read from a control or shown in one passes through here.
//
// The parsers never fail: a malformed text gives the value read up to its first bad character,
// unsigned and unscaled. Only ParseReal can fault, with EOverflow, when its value leaves the
// extended range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/extended.h"  // Extended, EMathError and its kinds

namespace lumaq {

// Decimal ("12", "-5", "+7") or "$" hexadecimal; 32-bit wrap-around as the rules say.
std::int32_t ParseInteger(std::string_view text);

// Decimal with optional "." fraction and "E" exponent, computed in extended; "." is the only
// separator accepted. Throws EOverflow when the mantissa or the scaled value overflows.
Extended ParseReal(std::string_view text);

// Plain decimal digits with a leading "-" for negatives.
std::string FormatInteger(std::int32_t value);

// General format with 3 significant digits ("12.3", "1.23E4", "0.000123", "INF", "NAN"),
// written with DecimalSeparator() (decimal_separator.h). Halves round away from zero on the
// 18-digit decimal form.
std::string FormatGeneral3(Extended value);

// Nearest integer, ties to even. Throws EInvalidOp for infinities, NaNs and results outside
// the 32-bit range.
std::int32_t RoundEven(Extended value);

}  // namespace lumaq
