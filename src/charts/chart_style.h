// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look of every chart, in one place: colours that people with any common colour-vision
// deficiency can tell apart (the Okabe-Ito palette), fonts, line widths and the picture size.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QAbstractAxis;
class QChart;

namespace lumaq::chart_style {

// Okabe-Ito colours.
inline const QColor kBlack{0x00, 0x00, 0x00};
inline const QColor kOrange{0xE6, 0x9F, 0x00};
inline const QColor kSkyBlue{0x56, 0xB4, 0xE9};
inline const QColor kGreen{0x00, 0x9E, 0x73};
inline const QColor kYellow{0xF0, 0xE4, 0x42};
inline const QColor kBlue{0x00, 0x72, 0xB2};
inline const QColor kVermillion{0xD5, 0x5E, 0x00};
inline const QColor kPurple{0xCC, 0x79, 0xA7};
inline const QColor kGrey{0x70, 0x70, 0x70};

// The size of a chart file, in pixels (PNG) or user units (SVG).
inline constexpr QSize kFileSize{1000, 620};

// `color` with the given opacity, for bands drawn over each other.
QColor Translucent(const QColor& color, double alpha);

QFont TitleFont();
QFont LabelFont();
QFont AxisTitleFont();

// Gives `chart` the common look: white background, no animation, the title font, the legend at
// the bottom. Call it before adding series.
void ApplyChartStyle(QChart& chart);
// Gives `axis` the common fonts and grid, and `title` as its title.
void StyleAxis(QAbstractAxis& axis, const QString& title);

}  // namespace lumaq::chart_style
