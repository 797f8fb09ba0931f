// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the main window, made from one table (in main_window_widgets.cpp) of what each
// is, its name, where it stands, its text, its face, its tip, its keys and its place in the tab
// order. The controls the model reaches take their names and start texts from the table of the
// controls.
#pragma once

#include <QSize>

#include <functional>

class QKeySequence;
class QPushButton;
class QWidget;

namespace lumaq {

// The names of the widgets the window reaches that the model does not.
inline constexpr const char kGridName[] = "ValGrid";
inline constexpr const char kLoadButtonName[] = "LoadBtn";
inline constexpr const char kSaveButtonName[] = "SaveBtn";
inline constexpr const char kNotesButtonName[] = "InfoBtn";
inline constexpr const char kExitButtonName[] = "CloseBtn";
inline constexpr const char kPictureButtonName[] = "BitBtn1";

// The size of the client area that holds the widgets.
inline constexpr QSize kClientSize{632, 384};

// How long a tip of the main window stays, in milliseconds.
inline constexpr int kTipMilliseconds = 2500;

// Makes the widgets of the table in `client`, each over those made before it, sets the tab
// order and hides the controls that start hidden. For each button with keys, calls bind_key
// with the button and its keys.
void MakeMainWindowWidgets(QWidget* client,
                           const std::function<void(QPushButton*, const QKeySequence&)>& bind_key);

}  // namespace lumaq
