// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The images the program shows: the picture of the picture button and the window icon.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace lumaq {

// The picture with every pixel of the colour of its bottom-left pixel made transparent, so
// that the button's face colour shows there.
QPixmap FacePicture(const QImage& picture);

// The Selkarn drawing for the picture button, 86 x 40, with its white transparent.
QPixmap SelkarnPicture();

// The program's icon, 32 x 32.
QIcon LumaqIcon();

}  // namespace lumaq
