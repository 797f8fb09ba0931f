// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chart_style.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QPen>

namespace lumaq::chart_style {

namespace {

// Sizes in pixels, so the layout, the PNG and the SVG agree whatever the resolution.
QFont SansFont(int pixel_size, bool bold) {
  QFont font("DejaVu Sans");
  // If DejaVu Sans is not installed, the sans-serif style hint lets Qt's font matching fall back
  // to another sans-serif face rather than an arbitrary one.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

}  // namespace

QColor Translucent(const QColor& color, double alpha) {
  QColor c = color;
  // The colour is taken by value, so the shared palette constants keep full opacity; `alpha` runs
  // from 0 (clear) to 1 (opaque), e.g. 0.25 gives a quarter-opaque copy.
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

QFont TitleFont() { return SansFont(18, true); }
QFont LabelFont() { return SansFont(14, false); }
QFont AxisTitleFont() { return SansFont(15, false); }

void ApplyChartStyle(QChart& chart) {
  // No animation, so a chart drawn off-screen straight after it is filled is drawn in its final
  // state.
  chart.setAnimationOptions(QChart::NoAnimation);
  // Setting a theme resets the chart's colours and fonts, so it has to come before the background,
  // title and legend settings that follow.
  chart.setTheme(QChart::ChartThemeLight);
  chart.setBackgroundBrush(Qt::white);
  chart.setBackgroundRoundness(0);
  chart.setDropShadowEnabled(false);
  chart.setTitleFont(TitleFont());
  chart.setTitleBrush(kBlack);
  chart.legend()->setAlignment(Qt::AlignBottom);
  chart.legend()->setFont(LabelFont());
  chart.legend()->setLabelColor(kBlack);
  chart.setMargins(QMargins(12, 8, 18, 8));
}

void StyleAxis(QAbstractAxis& axis, const QString& title) {
  axis.setTitleText(title);
  axis.setTitleFont(AxisTitleFont());
  axis.setTitleBrush(kBlack);
  axis.setLabelsFont(LabelFont());
  axis.setLabelsColor(kBlack);
  axis.setLinePen(QPen(kGrey, 1));
  axis.setGridLinePen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
  axis.setMinorGridLineVisible(false);
}

}  // namespace lumaq::chart_style
