// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window is put when it is first shown.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace lumaq {

// The top-left corner that centres a window of the given outer size on the screen: each edge
// at (screen - window) / 2, the remainder dropped, and never less than the screen's edge.
QPoint CenteredPosition(const QSize& outerSize, const QRect& screen);

// Moves the window to the centre of its whole screen (not only the free working area).
void CenterOnScreen(QWidget* window);

// Centres the window now and once more when the window manager's frame around it becomes
// known, so the outer window, frame included, ends up centred.
void CenterOnScreenWithFrame(QWidget* window);

}  // namespace lumaq
