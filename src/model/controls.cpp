// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/controls.h"

namespace lumaq {

namespace {

// The table's rows stand in the order of the enum, so FactsOf can index it.
constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < kControls.size(); ++i)
    if (static_cast<std::size_t>(kControls[i].control) != i) return false;
  return true;
}
static_assert(RowsFollowTheEnum());
static_assert(kControls.size() == static_cast<std::size_t>(Control::Bylbl3) + 1);

}  // namespace

const ControlFacts* FindControl(std::string_view name) {
  for (const ControlFacts& facts : kControls)
    if (name == facts.name) return &facts;
  return nullptr;
}

}  // namespace lumaq
