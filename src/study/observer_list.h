// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Several observers of one run, told in the order they were added.
#pragma once

#include <vector>

#include "model/run_observer.h"

namespace lumaq {

class ObserverList : public RunObserver {
 public:
  // The observer must outlive the run; nullptr is ignored.
  void Add(RunObserver* observer) {
    if (observer) observers_.push_back(observer);
  }
  bool Empty() const { return observers_.empty(); }

  void PressStarted(const PressStart& press) override {
    for (RunObserver* o : observers_) o->PressStarted(press);
  }
  void TrialStarted(std::int32_t trial, const ModelState& m) override {
    for (RunObserver* o : observers_) o->TrialStarted(trial, m);
  }
  void YearEnded(std::int32_t trial, std::int32_t year, const ModelState& m) override {
    for (RunObserver* o : observers_) o->YearEnded(trial, year, m);
  }
  void TrialEnded(std::int32_t trial, std::int32_t years, TrialEnd why) override {
    for (RunObserver* o : observers_) o->TrialEnded(trial, years, why);
  }
  void RunStatsShown(const ModelState& m) override {
    for (RunObserver* o : observers_) o->RunStatsShown(m);
  }
  void TrialDropped(std::int32_t trial) override {
    for (RunObserver* o : observers_) o->TrialDropped(trial);
  }
  void PressStopped(std::int32_t trials, std::int32_t years) override {
    for (RunObserver* o : observers_) o->PressStopped(trials, years);
  }
  void PressEnded() override {
    for (RunObserver* o : observers_) o->PressEnded();
  }
  void Poll() override {
    for (RunObserver* o : observers_) o->Poll();
  }
  // Asks every observer (each watches for its own reason to stop) and stops when any said yes.
  bool StopRequested() override {
    bool stop = false;
    for (RunObserver* o : observers_) stop = o->StopRequested() || stop;
    return stop;
  }

 private:
  std::vector<RunObserver*> observers_;
};

}  // namespace lumaq
