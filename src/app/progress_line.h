// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line lumaq-batch shows on a terminal while a run lasts:
//   lumaq-batch: press 1 of 2, trial 350 of 1000, year 12 of 100, 120 trials/s, about 14 s left
// It appears once the run has lasted a second, is redrawn in place (carriage return) at most
// four times a second and is wiped at the end, so a quick run shows nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/run_observer.h"

namespace lumaq {

class ProgressLine : public RunObserver {
 public:
  using Write = std::function<void(const std::string&)>;
  using Seconds = std::function<double()>;  // a steady clock

  // presses: how many presses the run makes, for the time left.
  ProgressLine(Write write, std::uint32_t presses, Seconds seconds = SteadySeconds);

  // Wipes the line if one was drawn.
  void Finish();

  void PressStarted(const PressStart& press) override;
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override;
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override;

  static double SteadySeconds();

 private:
  void Update();

  Write write_;
  Seconds seconds_;
  std::uint32_t presses_;
  std::uint32_t press_ = 0;
  std::int32_t trials_ = 0, years_ = 0;
  std::int32_t trial_ = 0, year_ = 0;
  std::int64_t trials_done_ = 0;  // over all presses
  double start_ = 0, last_drawn_ = 0;
  bool drawn_ = false;
  std::uint32_t years_unchecked_ = 0;
};

}  // namespace lumaq
