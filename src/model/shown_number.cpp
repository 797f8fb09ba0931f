// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/shown_number.h"

#include "model/number_text.h"

namespace lumaq {

// A kInteger, and any form outside the three listed, leaves the switch and is written as the bare
// integer. Only kGrowthPercent reads real.
std::string ShownNumber::Text() const {
  switch (form) {
    case Form::kYearCounter:
      return " " + FormatInteger(integer);
    case Form::kGrowthPercent:
      return FormatGeneral3(real) + "%";
    case Form::kInteger:
      break;
  }
  return FormatInteger(integer);
}

}  // namespace lumaq
