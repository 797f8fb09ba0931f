// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/tolerable_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumaq {

namespace {

// The value as the cells will hold it: rounded to six decimals.
double Rounded(double value) { return std::round(value * 1e6) / 1e6; }

bool AtMost(const RiskEvaluation& e, double max_risk) {
  // k / n <= P, without the last bit of a division deciding.
  return static_cast<long double>(e.events) <= static_cast<long double>(max_risk) * e.trials;
}

}  // namespace

std::string ValueText(double value, char separator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", Rounded(value));
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

// The ends are evaluated together in one call, and ends[0] and ends[1] are low and high in that
// order. When exactly one end is at most P, the bracket runs from that end to the other.
TolerableAnswer SearchTolerable(const TolerableQuestion& question, const RiskEvaluator& evaluate) {
  TolerableAnswer answer;
  const std::vector<RiskEvaluation> ends =
      evaluate({Rounded(question.low), Rounded(question.high)});
  answer.evaluations = ends;
  const bool low_safe = AtMost(ends[0], question.max_risk);
  const bool high_safe = AtMost(ends[1], question.max_risk);
  if (low_safe && high_safe) {
    answer.outcome = TolerableOutcome::kBelowThroughout;
  } else if (!low_safe && !high_safe) {
    answer.outcome = TolerableOutcome::kAboveThroughout;
  } else {
    // The low end is safe and the high end is not, so the risk rises as the value grows.
    answer.rising = low_safe;
    RiskEvaluation safe = low_safe ? ends[0] : ends[1];
    RiskEvaluation unsafe = low_safe ? ends[1] : ends[0];
    // For 1 or 2 values at once the depth stays 1. For 3 the test 3 <= 3 gives depth 2, and 7 then
    // fails it. For 7 the depth becomes 3.
    int depth = 1;  // levels of halving run at once: 2^depth - 1 values
    while ((std::size_t{2} << depth) - 1 <= question.points_at_once) ++depth;
    // Midpoints are rounded the same way everywhere, so std::find below can match them exactly.
    const auto middle = [](double a, double b) { return Rounded(a + (b - a) / 2); };
    while (std::fabs(unsafe.value - safe.value) > question.tolerance) {
      // Every midpoint the next `depth` halvings could reach from the bracket.
      std::vector<double> ahead;
      // Gathers midpoints depth-first: the midpoint first, then the halves on both sides. With
      // safe 0, unsafe 100 and depth 2 this gives 50, 25, 75. A branch stops when the midpoint
      // equals an end or the bracket is within the tolerance.
      const auto reach = [&](auto& self, double a, double b, int levels) -> void {
        const double m = middle(a, b);
        if (levels == 0 || m == a || m == b || std::fabs(b - a) <= question.tolerance) return;
        ahead.push_back(m);
        self(self, a, m, levels - 1);
        self(self, m, b, levels - 1);
      };
      reach(reach, safe.value, unsafe.value, depth);
      if (ahead.empty()) break;  // the bracket is as narrow as six decimals allow
      const std::vector<RiskEvaluation> got = evaluate(ahead);
      // Replays the halvings one at a time against the precomputed results. Only midpoints the
      // search actually reaches are recorded, so the path does not depend on points_at_once.
      for (int level = 0; level < depth; ++level) {
        const double m = middle(safe.value, unsafe.value);
        const auto at = std::find(ahead.begin(), ahead.end(), m);
        if (at == ahead.end() || std::fabs(unsafe.value - safe.value) <= question.tolerance) break;
        const RiskEvaluation& e = got[static_cast<std::size_t>(at - ahead.begin())];
        answer.evaluations.push_back(e);
        (AtMost(e, question.max_risk) ? safe : unsafe) = e;
      }
    }
    answer.value = safe.value;
    answer.beyond = unsafe.value;
  }

  // A stable sort keeps search order among evaluations with equal values.
  std::vector<RiskEvaluation> sorted = answer.evaluations;
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const RiskEvaluation& a, const RiskEvaluation& b) { return a.value < b.value; });
  bool rises = false, falls = false;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].risk.estimate > sorted[i - 1].risk.estimate) rises = true;
    if (sorted[i].risk.estimate < sorted[i - 1].risk.estimate) falls = true;
  }
  // With kFound, one step against `rising` breaks monotonicity. Otherwise steps in both directions
  // are needed to break it.
  answer.monotone = answer.outcome == TolerableOutcome::kFound ? !(answer.rising ? falls : rises)
                                                               : !(rises && falls);
  // Over values in sorted order, uncertain_low is set by the first interval that holds P and
  // uncertain_high by the last.
  for (const RiskEvaluation& e : sorted) {
    if (e.risk.ci95_low <= question.max_risk && question.max_risk <= e.risk.ci95_high) {
      if (!answer.uncertain_low) answer.uncertain_low = e.value;
      answer.uncertain_high = e.value;
    }
  }
  return answer;
}

}  // namespace lumaq
