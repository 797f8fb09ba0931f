// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress_line.h"

#include <chrono>
#include <cmath>

namespace lumaq {

namespace {

constexpr double kFirstAfter = 1.0;    // seconds of run before the line appears
constexpr double kRedrawAfter = 0.25;  // seconds between two drawings
// The clock is read once a trial, and every this many years within a long trial.
constexpr std::uint32_t kYearsPerCheck = 4096;

}  // namespace

// Seconds since the steady clock's epoch; only differences between two readings mean anything, as
// Update uses them.
double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(Write write, std::uint32_t presses, Seconds seconds)
    : write_(std::move(write)), seconds_(std::move(seconds)), presses_(presses) {}

void ProgressLine::PressStarted(const PressStart& press) {
  // The start is taken at the first press only, so the elapsed time and the rate cover every press
  // of the run, not just the current one.
  if (press_ == 0) start_ = seconds_();
  ++press_;
  trials_ = press.trials;
  years_ = press.years;
  trial_ = 1;
  year_ = 0;
}

void ProgressLine::YearEnded(std::int32_t trial, std::int32_t year, const ModelState&) {
  trial_ = trial;
  year_ = year;
  // Counts the years since the clock was last read; after 4096 of them Update runs, so a long
  // trial still redraws without reading the clock every year.
  if (++years_unchecked_ >= kYearsPerCheck) {
    years_unchecked_ = 0;
    Update();
  }
}

void ProgressLine::TrialEnded(std::int32_t trial, std::int32_t, TrialEnd) {
  trial_ = trial;
  ++trials_done_;
  // Restarted at each trial end, which reads the clock itself.
  years_unchecked_ = 0;
  Update();
}

void ProgressLine::Update() {
  const double now = seconds_();
  const double elapsed = now - start_;
  // Nothing is drawn in the run's first second, nor within a quarter second of the last drawing.
  if (elapsed < kFirstAfter || (drawn_ && now - last_drawn_ < kRedrawAfter)) return;
  std::string line = "lumaq-batch: press " + std::to_string(press_) + " of " +
                     std::to_string(presses_) + ", trial " + std::to_string(trial_) + " of " +
                     std::to_string(trials_) + ", year " + std::to_string(year_) + " of " +
                     std::to_string(years_);
  if (trials_done_ > 0 && elapsed > 0) {
    const double rate = static_cast<double>(trials_done_) / elapsed;
    const double all = static_cast<double>(presses_) * static_cast<double>(trials_);
    // The total assumes every press has the current press's trial count. Example: 2 presses of
    // 1000 trials, 350 done after 3 s: rate 116.7, all 2000, left 1650 / 116.7 = 14.1, shown as 15
    // s.
    const double left = std::max(0.0, (all - static_cast<double>(trials_done_)) / rate);
    line += ", " + std::to_string(static_cast<long long>(std::llround(rate))) +
            " trials/s, about " + std::to_string(static_cast<long long>(std::ceil(left))) +
            " s left";
  }
  // The carriage return goes back to the line's start and ESC [K erases what is left of the former
  // line, so a shorter line leaves no stale characters.
  write_("\r" + line + "\033[K");
  drawn_ = true;
  last_drawn_ = now;
}

void ProgressLine::Finish() {
  // drawn_ is cleared, so a second Finish writes nothing.
  if (drawn_) write_("\r\033[K");
  drawn_ = false;
}

}  // namespace lumaq
