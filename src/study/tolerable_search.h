// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the value of a table parameter at which a risk reaches a given probability:
// "how much added mortality can the population take, with at most P % risk of dying out within
// Y years?". Every evaluation is a run with the same seeds (common random numbers), so the
// estimated risk changes only through the parameter. The search brackets the crossing between
// a value whose estimated risk is at most P and one whose risk exceeds it, and halves the
// bracket until it is no wider than the tolerance. With spare cores it runs the midpoints of
// the next halvings ahead, all that the next levels could need; the search takes the same path,
// and so gives the same answer, however many run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "study/run_summary.h"

namespace lumaq {

// One evaluation: the value typed into the cells, and the risk its run gave.
struct RiskEvaluation {
  double value = 0;
  std::string text;         // as typed into the cells
  std::int64_t events = 0;  // trials that died out (or fell below the threshold)
  std::int64_t trials = 0;  // trials that ended
  Probability risk;         // events / trials with its 95 % Wilson interval
};

// Runs the given values (side by side as it can) and returns one evaluation per value, in
// their order.
using RiskEvaluator = std::function<std::vector<RiskEvaluation>(const std::vector<double>&)>;

struct TolerableQuestion {
  double max_risk = 0;  // P as a fraction, 0 .. 1
  double low = 0, high = 100;
  double tolerance = 0.1;  // the widest final bracket, in the parameter's units
  // Values that may run at once: the next halvings are run ahead as deep as this allows
  // (1 or 2: one midpoint at a time; 3 to 6: two levels, 3 values; 7 to 14: three levels).
  std::size_t points_at_once = 1;
};

enum class TolerableOutcome {
  kFound,            // the risk crosses P between the ends of the range
  kBelowThroughout,  // the risk stays at or below P over the whole range
  kAboveThroughout,  // the risk exceeds P over the whole range
};

struct TolerableAnswer {
  TolerableOutcome outcome = TolerableOutcome::kFound;
  // With kFound: whether the risk rises with the value (it falls otherwise).
  bool rising = true;
  // With kFound: the value nearest the crossing whose estimated risk is at most P (`value`),
  // and the value beyond it, no farther than the tolerance, whose risk exceeds P.
  std::optional<double> value;
  std::optional<double> beyond;
  // The least and the greatest evaluated value whose 95 % interval of the risk holds P; none
  // when no interval does.
  std::optional<double> uncertain_low, uncertain_high;
  // False when, the evaluations sorted by value, the estimated risk moves against the
  // direction somewhere (with kFound: against `rising`; otherwise either way).
  bool monotone = true;
  // The evaluations the search used, in the order it used them: the two ends, then the
  // midpoints it halved at (values run ahead that it did not need are left out).
  std::vector<RiskEvaluation> evaluations;
};

// The value's text for the cells: at most six decimals, trailing zeros dropped, with
// `separator` as the decimal point ("2.5", "0.333333", "12").
std::string ValueText(double value, char separator);

// The search. The evaluator is called with the two ends first, then with up to
// points_at_once values at a time; each value is rounded to six decimals, as ValueText writes
// it.
TolerableAnswer SearchTolerable(const TolerableQuestion& question, const RiskEvaluator& evaluate);

}  // namespace lumaq
