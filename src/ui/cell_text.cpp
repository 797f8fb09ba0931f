// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cell_text.h"

#include <QByteArrayView>

#include "model/utf8_text.h"

namespace lumaq {

QString CellDisplayText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Latin-1 gives each byte one character, so bytes that are not valid UTF-8 still show without
  // loss.
  return IsValidUtf8(bytes) ? QString::fromUtf8(view) : QString::fromLatin1(view);
}

std::string CellBytesAfterEdit(const std::string& original, const QString& edited) {
  // An unedited Latin-1 cell keeps its bytes: a lone 0xE9 shows as "é", whose UTF-8 would write C3
  // A9 instead.
  if (edited == CellDisplayText(original)) return original;
  return edited.toStdString();
}

}  // namespace lumaq
