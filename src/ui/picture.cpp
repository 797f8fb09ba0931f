// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture.h"

namespace lumaq {

QPixmap FacePicture(const QImage& picture) {
  if (picture.isNull()) return {};
  // Converting to ARGB32 gives each pixel one 32-bit QRgb, so a scan line can be read as an array
  // of QRgb and compared whole against the key colour.
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // The bottom-left pixel is the key: every pixel of exactly that colour, inside the drawing as
  // well as around it, turns transparent.
  const QRgb face = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == face) line[x] = qRgba(0, 0, 0, 0);
  }
  return QPixmap::fromImage(image);
}

QPixmap SelkarnPicture() { return FacePicture(QImage(":/lumaq/images/selkarn.png")); }

QIcon LumaqIcon() { return QIcon(":/lumaq/images/lumaq.png"); }

}  // namespace lumaq
