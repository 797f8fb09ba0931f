// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace lumaq {

std::optional<QString> RunLumaqFileDialog(QWidget* parent, FileDialog dialog,
                                          const QString& fileName) {
  const bool save = dialog == FileDialog::SaveLumaqFileDialog;
  QFileDialog box(parent);
  box.setObjectName(save ? "SaveLumaqFileDialog" : "OpenLumaqFileDialog");
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(QFileDialog::AnyFile);
  // Saving without an extension is allowed, so the open dialog reaches such files too.
  if (save)
    box.setNameFilter("Lumaq Files (*.lmq)");
  else
    box.setNameFilters({"Lumaq Files (*.lmq)", "All files (*)"});
  // Large enough that the name, size, type and date columns are not cut.
  box.resize(box.sizeHint().expandedTo(QSize(760, 480)));
  box.setOption(QFileDialog::DontConfirmOverwrite, true);
  box.setDefaultSuffix(QString());
  box.setWindowModality(Qt::ApplicationModal);
  if (!fileName.isEmpty()) box.selectFile(fileName);
  for (;;) {
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = box.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // A confirmed pattern such as the offered "*.lmq" names no file: rather than create a file
    // called "*.lmq", the dialog opens again in the folder the pattern was typed for.
    const QFileInfo chosen(files.first());
    if (!chosen.fileName().contains(u'*') && !chosen.fileName().contains(u'?'))
      return files.first();
    box.setDirectory(chosen.absolutePath());
    box.selectFile(chosen.fileName());
  }
}

std::optional<QString> RunSaveFileDialog(QWidget* parent, const QString& title,
                                         const QString& filter, const QString& fileName) {
  QFileDialog box(parent, title);
  box.setObjectName("SaveFileDialog");
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setFileMode(QFileDialog::AnyFile);
  box.setNameFilters({filter, "All files (*)"});
  box.resize(box.sizeHint().expandedTo(QSize(760, 480)));
  box.setWindowModality(Qt::ApplicationModal);
  if (!fileName.isEmpty()) box.selectFile(fileName);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().first();
}

}  // namespace lumaq
