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

// The chart drawn at `size` as a whole SVG document (titled `title`) or PNG image. The chart may
// be shown in a view at the same time; it is drawn at `size` and given back its former geometry.
// Needs a QApplication.
QByteArray RenderChart(QChart& chart, ChartFormat format, QSize size = chart_style::kFileSize,
                       const QString& title = {});

// The chart drawn as an <svg> element to put inside an HTML page: no XML prologue, no fixed
// width or height (it scales with the page), labelled `label` (plain text) for screen readers.
std::string RenderInlineSvg(QChart& chart, const std::string& label,
                            QSize size = chart_style::kFileSize);

}  // namespace lumaq
