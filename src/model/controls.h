// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The controls the model writes or reads: one table of what each one is, which the window,
// the in-memory surface and lumaq-batch's summary all read.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace lumaq {

// The controls the logic writes or reads, by their names in the window.
enum class Control {
  Runsbox,
  NofTrialsBox,
  StartBtn,
  OldPopBox,
  NewPopBox,
  YearGrowthBox,
  OverallGrowthBox,
  MeanAnnGrowthBox,
  Varbox,
  ExtinctionsBox,
  TrialsRunLbl,
  BCfracLabel,
  ProgressBar1,
  ByLbl1,
  ByLbl2,
  Bylbl3,
};

struct ControlFacts {
  Control control;
  const char* name;        // its name in the window ("OldPopBox")
  const char* start_text;  // its text when the window has just been created
  bool starts_visible;
  // The label of its text in lumaq-batch's readable summary; nullptr when it has none there.
  const char* summary_label;
};

// Every Control, in the order of the enum.
inline constexpr auto kControls = std::to_array<ControlFacts>({
    {Control::Runsbox, "Runsbox", "1", true, nullptr},
    {Control::NofTrialsBox, "NofTrialsBox", "1", true, nullptr},
    {Control::StartBtn, "StartBtn", "Run", true, nullptr},
    {Control::OldPopBox, "OldPopBox", "##", true, "Total of females at start of year"},
    {Control::NewPopBox, "NewPopBox", "##", true, "Total of females at end of year"},
    {Control::YearGrowthBox, "YearGrowthBox", "##", true, "Growth in last year"},
    {Control::OverallGrowthBox, "OverallGrowthBox", "##", true, "Growth since start of sequence"},
    {Control::MeanAnnGrowthBox, "MeanAnnGrowthBox", "##", true, "Annual % growth, mean"},
    {Control::Varbox, "Varbox", "##", true, "Annual % growth, variance"},
    {Control::ExtinctionsBox, "ExtinctionsBox", "##", true, "Extinctions"},
    {Control::TrialsRunLbl, "TrialsRunLbl", "No trials run", true, "Trials run"},
    {Control::BCfracLabel, "BCfracLabel", "Added mortality as % of total mortality =", true,
     nullptr},
    {Control::ProgressBar1, "ProgressBar1", "", false, nullptr},
    {Control::ByLbl1, "ByLbl1", "Lumaq", false, nullptr},
    {Control::ByLbl2, "ByLbl2", "for Win 95 by", false, nullptr},
    {Control::Bylbl3, "Bylbl3", "R. Halloran", false, nullptr},
});

// The row of kControls that describes the control.
constexpr const ControlFacts& FactsOf(Control control) {
  return kControls[static_cast<std::size_t>(control)];
}

// The control's name as the window knows it ("OldPopBox").
constexpr const char* ControlName(Control control) { return FactsOf(control).name; }

// The facts of the control with that name, or nullptr for a name that is no Control.
const ControlFacts* FindControl(std::string_view name);

}  // namespace lumaq
