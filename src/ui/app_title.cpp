// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app_title.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lumaq {

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // A Windows name such as LUMAQ.EXE keeps its capital; a lower-case Unix name gets one.
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ApplicationTitle() {
  const QStringList arguments = QCoreApplication::arguments();
  return ApplicationTitle(arguments.isEmpty() ? QString() : arguments.first());
}

}  // namespace lumaq
