// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a chart off-screen into the bytes of an SVG or PNG file.
#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>
#include <string>

#include "charts/chart_format.h"
#include "charts/chart_style.h"

class QChart;

namespace lumaq {

// The chart drawn at `size` as a whole SVG document (titled `title`, `size` its width and height
// in pixels, every font with a generic fallback), a PDF page or a PNG image. A PNG with `dpi`
// has the same layout drawn at dpi / 96 times the pixels, and dpi recorded in the file; without
// it, `size` pixels. The chart may be shown in a view at the same time; it is drawn at `size`
// and given back its former geometry. Needs a QApplication.
QByteArray RenderChart(QChart& chart, ChartFormat format, QSize size = chart_style::kFileSize,
                       const QString& title = {}, std::optional<int> dpi = std::nullopt);

// The same at the size a command line asked for.
QByteArray RenderChart(QChart& chart, ChartFormat format, const ChartFileSize& size,
                       const QString& title = {});

// The chart drawn as an <svg> element to put inside an HTML page: no XML prologue, no fixed
// width or height (it scales with the page), labelled `label` (plain text) for screen readers.
std::string RenderInlineSvg(QChart& chart, const std::string& label,
                            QSize size = chart_style::kFileSize);

}  // namespace lumaq
