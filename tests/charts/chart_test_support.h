// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the chart tests: what a drawn SVG says and how a PNG looks.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

namespace lumaq::testing {

// The texts of an SVG document's <text> elements, in order, each joined from its pieces;
// fails the test (and returns what it read so far) when the document does not parse.
QStringList SvgTexts(const QByteArray& svg);
// How many elements named `name` the SVG holds.
int SvgElementCount(const QByteArray& svg, const QString& name);
// The number of pixels within `tolerance` (per channel) of `color`.
int PixelsNear(const QImage& image, const QColor& color, int tolerance = 30);
// The share of pixels that are not white.
double InkShare(const QImage& image);
// With LUMAQ_KEEP_CHARTS=FOLDER set, keeps `bytes` as FOLDER/name to be looked at.
void KeepForViewing(const std::string& name, const QByteArray& bytes);

}  // namespace lumaq::testing
