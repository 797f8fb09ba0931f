// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chart_render.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>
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

// QSvgGenerator gives the picture's size in millimetres at 72 dots an inch and each font
// without a fallback: the root gets its size in pixels, as the viewBox's units, and every
// font-family a generic family after it, for a viewer without the font.
QByteArray SvgInPixels(const QByteArray& svg, QSize size) {
  std::string text = svg.toStdString();
  const std::size_t root = text.find("<svg");
  const std::size_t root_end = text.find('>', root);
  if (root != std::string::npos && root_end != std::string::npos) {
    const std::string sized = std::regex_replace(
        text.substr(root, root_end - root), std::regex(R"(\bwidth="[^"]*"\s+height="[^"]*")"),
        "width=\"" + std::to_string(size.width()) + "\" height=\"" + std::to_string(size.height()) +
            "\"");
    text.replace(root, root_end - root, sized);
  }
  text = std::regex_replace(text, std::regex(R"re(font-family="([^"',]*)")re"),
                            "font-family=\"'$1', sans-serif\"");
  return QByteArray::fromStdString(text);
}

}  // namespace

static_assert(ChartFileSize{}.width == chart_style::kFileSize.width() &&
              ChartFileSize{}.height == chart_style::kFileSize.height());

QByteArray RenderChart(QChart& chart, ChartFormat format, const ChartFileSize& size,
                       const QString& title) {
  return RenderChart(chart, format, QSize(size.width, size.height), title, size.dpi);
}

QByteArray RenderChart(QChart& chart, ChartFormat format, QSize size, const QString& title,
                       std::optional<int> dpi) {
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
    buffer.close();
    return SvgInPixels(bytes, size);
  } else if (format == ChartFormat::kPdf) {
    // Vector, one page the chart's size at 96 dots an inch, as the SVG's pixels.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setPageSize(
        QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, {}, QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(title);
    pdf.setCreator("Lumaq");
    QPainter painter(&pdf);
    WithChartInScene(chart, size, [&](QGraphicsScene& scene, QRectF source, QRectF target) {
      scene.render(&painter, target, source);
    });
    painter.end();
  } else {
    const ChartFileSize file{size.width(), size.height(), dpi};
    QImage image(QSize(file.PngWidth(), file.PngHeight()), QImage::Format_ARGB32_Premultiplied);
    if (dpi) {
      const int dots_per_metre = static_cast<int>(std::lround(*dpi / 0.0254));
      image.setDotsPerMeterX(dots_per_metre);
      image.setDotsPerMeterY(dots_per_metre);
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    WithChartInScene(chart, size, [&](QGraphicsScene& scene, QRectF source, QRectF) {
      // The layout of `size`, scaled to the image's pixels.
      scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), source);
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
