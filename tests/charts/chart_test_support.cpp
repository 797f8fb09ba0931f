// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_test_support.h"

#include "charts/chart_render.h"

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QXYSeries>
#include <QXmlStreamReader>
#include <cstdlib>

namespace lumaq::testing {

// Helpers for chart tests that read what a Qt chart holds, the texts and element counts of its
// rendered SVG, and the pixels of a rendered image. LegendEntries renders the chart once before
// reading its markers, so it needs a working GUI environment. AxisOf and SvgTexts report problems
// as non-fatal gtest failures and still return a value. KeepForViewing writes bytes only when an
// environment variable names a folder.
QStringList LegendEntries(QChart& chart) {
  // The markers are made visible when the chart is first laid out: draw it once.
  RenderChart(chart, ChartFormat::kSvg);
  QStringList out;
  for (QLegendMarker* marker : chart.legend()->markers())
    if (marker->isVisible()) out << marker->label();
  return out;
}

QAbstractSeries* SeriesNamed(QChart& chart, const QString& name) {
  for (QAbstractSeries* s : chart.series())
    if (s->name() == name) return s;
  return nullptr;
}

std::vector<QPointF> PointsOf(QAbstractSeries* series) {
  std::vector<QPointF> out;
  // A series that is not an XY series, such as a bar series or null, gives an empty vector.
  if (auto* xy = qobject_cast<QXYSeries*>(series))
    for (const QPointF& p : xy->points()) out.push_back(p);
  return out;
}

QStringList AxisLabels(QAbstractAxis* axis) {
  if (auto* categories = qobject_cast<QCategoryAxis*>(axis)) return categories->categoriesLabels();
  return {};
}

QAbstractAxis* AxisOf(QChart& chart, Qt::Orientation orientation) {
  const auto axes = chart.axes(orientation);
  // A wrong count fails the test but goes on: value(0) gives null when there is no axis and the
  // first one when there are several.
  EXPECT_EQ(axes.size(), 1);
  return axes.value(0);
}

QStringList SvgTexts(const QByteArray& svg) {
  QStringList texts;
  QXmlStreamReader xml(svg);
  // Depth counts nested text elements, so only the outermost start clears the buffer and only its
  // end appends. Characters of any child element inside it join the same entry.
  int depth = 0;
  QString current;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"text") {
      if (depth++ == 0) current.clear();
    } else if (xml.isEndElement() && xml.name() == u"text") {
      if (--depth == 0) texts.append(current);
    } else if (xml.isCharacters() && depth > 0) {
      current += xml.text();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                               << xml.lineNumber();
  return texts;
}

int SvgElementCount(const QByteArray& svg, const QString& name) {
  QXmlStreamReader xml(svg);
  int count = 0;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name) ++count;
  return count;
}

int PixelsNear(const QImage& image, const QColor& color, int tolerance) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance &&
          std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++count;
    }
  return count;
}

double InkShare(const QImage& image) {
  const int total = image.width() * image.height();
  // A pixel within 3 per channel of white counts as blank. For example, 90 near-white pixels out
  // of 100 give 0.1, and an empty image gives 0 rather than dividing by zero.
  return total ? 1.0 - static_cast<double>(PixelsNear(image, Qt::white, 3)) / total : 0;
}

void KeepForViewing(const std::string& name, const QByteArray& bytes) {
  const char* folder = std::getenv("LUMAQ_KEEP_CHARTS");
  if (!folder) return;
  QFile file(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(name));
  // A file that fails to open is skipped without any error.
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace lumaq::testing
