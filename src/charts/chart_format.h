// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of picture a file name asks for. No Qt: the command line is checked with it before
// anything is drawn.
#pragma once

#include <optional>
#include <string>

namespace lumaq {

enum class ChartFormat { kSvg, kPng, kPdf };

// The format a file name asks for by its extension, ".svg", ".png" or ".pdf" in any case;
// nullopt for any other name.
std::optional<ChartFormat> ChartFormatForPath(const std::string& path);

// Whether the name ends in ".html" or ".htm", in any case.
bool IsHtmlPath(const std::string& path);

// How big a chart file is drawn: its layout in pixels at 96 dots an inch (SVG user units, the
// PDF page at 96 dots an inch) and, for PNG, the dots an inch its pixels are drawn at; a PNG of
// 1000 x 620 at 192 dots an inch has 2000 x 1240 pixels and the same layout, twice as sharp.
struct ChartFileSize {
  int width = 1000;  // chart_style::kFileSize
  int height = 620;
  std::optional<int> dpi;  // none: 96, and the PNG as the charts have always been drawn

  // The pixels of a PNG: the layout scaled by dpi / 96, rounded.
  int PngWidth() const;
  int PngHeight() const;
};

// The layout's sides allowed, in pixels, and the largest side of a PNG.
inline constexpr int kChartSideMin = 200;
inline constexpr int kChartSideMax = 10000;
inline constexpr int kPngSideMax = 20000;
inline constexpr int kDpiMin = 24;
inline constexpr int kDpiMax = 1200;

}  // namespace lumaq
