// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whoever wants to follow a run year by year: the recorder of a study, a chart, a progress line.
// The run driver takes an optional observer and tells it what happens; with none it costs one
// test of a null pointer per year. An observer only reads: it never changes the model, the draws
// or the texts of the window.
#pragma once

#include <cstdint>

#include "model/model_state.h"

namespace lumaq {

// Why a trial stopped.
enum class TrialEnd {
  Extinct,       // a year ended with no females
  PassedCap,     // a year ended with more than 1,000,000 females
  AllYearsDone,  // every year of the press was simulated
};

// A press of Run as it starts.
struct PressStart {
  std::uint32_t seed = 0;   // the seed the generator starts from (read from the clock)
  std::int32_t trials = 0;  // as read from the trials box
  std::int32_t years = 0;   // per trial, as read from the years box
  // A press of one trial that starts where the press before it, also of one trial, ended (no
  // reset or load between): its trial goes on with that press's trial, as the year counter
  // does.
  bool steps_on = false;
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // A press of Run starts simulating. Not called when Years is 0 or below (Run then does
  // nothing) nor when the trials are refused.
  virtual void PressStarted(const PressStart& press) { (void)press; }
  // Trial `trial` (from 1) starts from m.Pop[0..15]: its year 0.
  virtual void TrialStarted(std::int32_t trial, const ModelState& m) { (void)trial, (void)m; }
  // Year `year` (from 1, counted within the trial) of trial `trial` has ended: m.Pop[0..15]
  // holds its classes and m.NewTotal their sum.
  virtual void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) {
    (void)trial, (void)year, (void)m;
  }
  // Trial `trial` ended after `years` years (its last YearEnded), for the reason given.
  virtual void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) {
    (void)trial, (void)years, (void)why;
  }
  // The window has just shown the mean and variance of the yearly growth from m's sums
  // (YearlyGrowthStatistics(m) gives them at full precision): after the trial of a one-trial
  // press, after the last trial of a press of several (not when a stop left no trial complete).
  virtual void RunStatsShown(const ModelState& m) { (void)m; }
  // A stop came before trial `trial` of a press of several ended: the trial is dropped, as
  // though it had never started. Its TrialStarted and YearEnded calls count for nothing, it
  // gets no TrialEnded, and the model and the window are back where the trials before it left
  // them. Called before PressStopped.
  virtual void TrialDropped(std::int32_t trial) { (void)trial; }
  // A stop cut the press short: from here on it counts as a press of `trials` trials of `years`
  // years, all complete. With several trials the trial under way when the stop came was dropped
  // (TrialDropped); `trials` are the trials completed before it and `years` those the press
  // asked for. With one trial it ended (TrialEnded, AllYearsDone) after `years` years. Called
  // before PressEnded; not called when the stop came after the press's last year.
  virtual void PressStopped(std::int32_t trials, std::int32_t years) { (void)trials, (void)years; }
  // Every trial of the press has ended and the window shows the results. A press that fails
  // throws instead and this is not called.
  virtual void PressEnded() {}

  // The chance to look for a request to stop (a window lets its events through here): once at
  // the end of each year, after YearEnded and right before StopRequested.
  virtual void Poll() {}
  // Whether the user asked to stop after the current year: asked once at the end of each year,
  // after Poll. Only answers; the first yes ends the press.
  virtual bool StopRequested() { return false; }
};

}  // namespace lumaq
