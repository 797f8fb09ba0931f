// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chart_render.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <regex>

#include "charts/html_text.h"

namespace lumaq {

namespace {

// Calls draw(painter, target) with the chart laid out at `size` in a scene of its own, or in
// the scene it already belongs to.
template <typename Draw>
void WithChartInScene(QChart& chart, QSize size, Draw draw) {
  const QRectF former = chart.geometry();
  QGraphicsScene own_scene;
  QGraphicsScene* scene = chart.scene();
  if (!scene) {
    scene = &own_scene;
    own_scene.addItem(&chart);
  }
  const QRectF target(QPointF(0, 0), QSizeF(size));
  chart.setGeometry(QRectF(chart.pos(), QSizeF(size)));
  // Lays out the axes, labels and legend at the new size before anything is drawn.
  QApplication::processEvents();
  draw(*scene, chart.mapRectToScene(QRectF(QPointF(0, 0), QSizeF(size))), target);
  if (scene == &own_scene)
    own_scene.removeItem(&chart);
  else
    chart.setGeometry(former);
}

}  // namespace

QByteArray RenderChart(QChart& chart, ChartFormat format, QSize size, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == ChartFormat::kSvg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setDescription("Drawn by Lumaq");
    QPainter painter(&svg);
    WithChartInScene(chart, size, [&](QGraphicsScene& scene, QRectF source, QRectF target) {
      scene.render(&painter, target, source);
    });
    painter.end();
  } else {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    WithChartInScene(chart, size, [&](QGraphicsScene& scene, QRectF source, QRectF target) {
      scene.render(&painter, target, source);
    });
    painter.end();
    image.save(&buffer, "PNG");
  }
  return bytes;
}

}  // namespace lumaq

namespace lumaq {

std::string RenderInlineSvg(QChart& chart, const std::string& label, QSize size) {
  const QByteArray bytes = RenderChart(chart, ChartFormat::kSvg, size);
  std::string svg(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  svg.erase(0, svg.find("<svg"));
  const auto end = svg.find('>');
  std::string root = svg.substr(0, end);
  // The page sizes the picture; its viewBox keeps the proportions.
  root = std::regex_replace(root, std::regex(R"(\s(width|height)="[^"]*")"), "");
  root += " role=\"img\" aria-label=\"" + HtmlEscape(label) + "\"";
  return root + svg.substr(end);
}

}  // namespace lumaq
