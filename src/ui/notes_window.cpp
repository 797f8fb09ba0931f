// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/notes_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "model/window_title.h"
#include "ui/fonts.h"
#include "ui/notes_text.h"
#include "ui/picture.h"
#include "ui/window_placement.h"

namespace lumaq {

namespace {

constexpr QSize kClientSize{631, 385};

QString NotesText() {
  QStringList lines;
  for (const char* line : NotesLines()) lines << QString::fromLatin1(line);
  return lines.join(u'\n');
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("AboutForm");
  setWindowTitle(kStartTitle);
  setWindowIcon(LumaqIcon());
  setFont(SansFont(10));

  NotesMemo = new QPlainTextEdit(this);
  NotesMemo->setObjectName("NotesMemo");
  NotesMemo->setPlainText(NotesText());
  NotesMemo->setReadOnly(true);
  // The caret moves and the text is selected and copied, but nothing can be typed.
  NotesMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  NotesMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  NotesMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  NotesMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  NotesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  NotesMemo->setFrameStyle(QFrame::Box | QFrame::Plain);  // flat, a single line
  NotesMemo->setLineWidth(1);
  NotesMemo->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  NotesMemo->setContextMenuPolicy(Qt::DefaultContextMenu);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(NotesMemo);
  resize(kClientSize);
}

void TAboutForm::showEvent(QShowEvent* event) {
  // Centred the first time; later showings keep the place and size it had when hidden.
  if (!shown_before_) {
    shown_before_ = true;
    CenterOnScreenWithFrame(this);
  }
  QWidget::showEvent(event);
}

}  // namespace lumaq
