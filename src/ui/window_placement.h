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

// Where a window of outer size `wanted` goes beside the main window's outer frame `main`, within
// `screen`: on the side (left or right, else below or above) with the most room, narrowed to
// that room but not below `minimum`; when no side has the room, at the edge or corner of the
// screen where it covers the main window least. The result is the window's outer frame.
QRect PlaceBeside(const QRect& main, QSize wanted, const QSize& minimum, const QRect& screen);

// Puts the window beside `main` as PlaceBeside says, in the screen's free area, once more when
// the window manager's frame around it becomes known.
void PlaceBesideWithFrame(QWidget* window, const QWidget* main, const QSize& minimum);

}  // namespace lumaq
