// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the model are byte strings; the controls hold them as UTF-8, like the table.
#pragma once

#include <QString>

#include <string>

namespace lumaq {

inline QString FromBytes(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace lumaq
