// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fonts.h"

#include <QStringList>

namespace lumaq {

QFont SansFont(int pointSize, bool bold) {
  QFont font;
  // Qt tries these families in order and takes the first one the system has; the style hint picks
  // a sans face when none of them is installed.
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo",
                    "Nimbus Sans", "Helvetica", "Arial"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

// Builds the face the same way as SansFont, but with serif families and no bold choice.
QFont SerifFont(int pointSize) {
  QFont font;
  font.setFamilies({"Times New Roman", "Liberation Serif", "Tinos", "Nimbus Roman", "Times"});
  font.setStyleHint(QFont::Serif);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace lumaq
