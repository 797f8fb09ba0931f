// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one catch-all of the program: every event handler runs inside RunHandler.
//
// A failure ends the handler at once; what it had changed stays changed. Any mouse grab is
// released, and a modal critical box shows the message (a "." added by the usual rule) with
// the application title as caption and one OK button. Then the program goes on.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace lumaq {

// Shows the error box; tests replace it to capture the box instead of waiting on it.
using ErrorBoxShower = std::function<void(const QString& caption, const QString& text)>;

// Replaces the shower; an empty function restores the modal message box.
void SetErrorBoxShower(ErrorBoxShower shower);

// Reports a failure's message as the catch-all does.
void ShowFailure(const std::string& message);

// How many failures have been reported since the program started.
int FailuresShown();

// Runs the handler; a std::exception escaping it is reported by ShowFailure and goes no further.
void RunHandler(const std::function<void()>& handler);

}  // namespace lumaq
