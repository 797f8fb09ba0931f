// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save dialogs of the parameter files.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "model/window_surface.h"

class QWidget;

namespace lumaq {

// Shows the dialog modally, offering the name it returned last; the full path of the confirmed
// file, or nullopt when the user cancels. Tests replace it with scripted answers.
using FileDialogRunner =
    std::function<std::optional<QString>(FileDialog dialog, const QString& fileName)>;

// The platform's file dialog for "Lumaq Files (*.lmq)": the open dialog accepts the name of a
// file that does not exist (the load then fails), the save dialog replaces a file without
// asking, and no extension is added to a name typed without one. A confirmed name with a
// wildcard ("*.lmq") opens the dialog again in its folder instead of naming a file.
std::optional<QString> RunLumaqFileDialog(QWidget* parent, FileDialog dialog,
                                          const QString& fileName);

// Shows a save dialog for other files than the parameter files (the charts window's report and
// data): titled `title`, offering `fileName`, files shown by `filter` ("Web pages (*.html)").
// The platform's dialog asks before replacing a file. The full path of the confirmed file, or
// nullopt when the user cancels. Tests replace it with scripted answers.
using SaveDialogRunner = std::function<std::optional<QString>(
    const QString& title, const QString& filter, const QString& fileName)>;

// The platform's dialog of a SaveDialogRunner.
std::optional<QString> RunSaveFileDialog(QWidget* parent, const QString& title,
                                         const QString& filter, const QString& fileName);

}  // namespace lumaq
