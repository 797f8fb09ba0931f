// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Series of many more points than a picture has pixels, cut to what the picture can show. A run
// of a million years would otherwise draw a million points per line: hundreds of megabytes of
// SVG for the same picture.
#pragma once

#include <cstddef>
#include <vector>

namespace lumaq {

// At most this many points per line or band edge; fewer are drawn as they are.
inline constexpr std::size_t kMaxPlotPoints = 4000;

struct PlotLine {
  std::vector<double> xs;
  std::vector<double> ys;
};

struct PlotBand {
  std::vector<double> xs;
  std::vector<double> low;
  std::vector<double> high;
};

// The points of a line, `xs` rising. Up to `max_points` points come back as they are; more are
// split into max_points / 4 runs of equal count, and each run keeps its first, lowest, highest
// and last point in their order, so the line passes through every extreme and covers the same
// pixels.
PlotLine ThinLine(const std::vector<double>& xs, const std::vector<double>& ys,
                  std::size_t max_points = kMaxPlotPoints);

// A band between `low` and `high`, `xs` rising. Up to `max_points` points come back as they are;
// more are split into max_points / 2 runs, each drawn from its first to its last x between the
// run's lowest low and highest high: never narrower than the band it stands for.
PlotBand ThinBand(const std::vector<double>& xs, const std::vector<double>& low,
                  const std::vector<double>& high, std::size_t max_points = kMaxPlotPoints);

// Marks at the rising positions `xs`: up to `max_marks` as they are; more are split into
// max_marks runs of equal count, each kept as its first mark.
std::vector<double> ThinMarks(const std::vector<double>& xs, std::size_t max_marks);

}  // namespace lumaq
