// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every widget of the main window as it is built: name, class, place, text, face, tip, focus,
// stacking and tab order, and the keys. The window is checked against a dump kept here, so no
// control moves, changes its text or face, or loses its tip unnoticed.
//
// Labels size themselves to their texts and condense their face where the nearest face is
// wider, so their sizes and stretch depend on the faces the machine has. The dump records them
// as drawn in the face it names below; on a machine that draws another face, they are left out
// of the comparison and the test says so.
#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>

#include "qt_test_main.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

namespace lumaq {

namespace {

// The face the label sizes below were recorded in.
constexpr const char* kRecordedFace = "Nimbus Sans [urw]";

// Picks the shown text by the first class that matches, so a QPushButton falls to the
// QAbstractButton branch. A progress bar gives its range and value, so a fresh bar reads
// "0..100=0". Any other widget, such as a scroll area or bevel, gives "-".
QString Text(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* box = qobject_cast<const QLineEdit*>(widget)) return box->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* bar = qobject_cast<const QProgressBar*>(widget))
    return QString("%1..%2=%3").arg(bar->minimum()).arg(bar->maximum()).arg(bar->value());
  return "-";
}

// Takes the first entry of families(), or family() when that list is empty. Bold and italic appear
// only when set, so a plain 10pt face reads "MS Sans Serif 10pt s0 h0". The s number is the
// stretch, where 0 means none was set, and h is the style hint as an int.
QString Face(const QFont& font) {
  return QString("%1 %2pt%3%4 s%5 h%6")
      .arg(font.families().value(0, font.family()))
      .arg(font.pointSize())
      .arg(font.bold() ? " bold" : "")
      .arg(font.italic() ? " italic" : "")
      .arg(font.stretch())
      .arg(int(font.styleHint()));
}

// One line per widget, in the order of the tree (a parent before its children, children in
// stacking order from the bottom).
QStringList Dump(const TMf& mf) {
  // The window's own line comes first and carries its title and face. Every later line is compared
  // by position, so all of them must come out in a fixed order.
  QStringList lines;
  lines << QString("window %1 %2x%3 [%4] %5")
               .arg(mf.objectName())
               .arg(mf.width())
               .arg(mf.height())
               .arg(mf.windowTitle())
               .arg(Face(mf.font()));
  // findChildren searches the whole tree, not only direct children. It therefore reaches the
  // scroll area's own viewport, containers and scroll bars, and the line edit inside ValGrid. An
  // added or removed widget shifts every later line.
  for (const QWidget* widget : mf.findChildren<QWidget*>()) {
    // geometry() is relative to the parent widget, so the @x,y in each line is a position inside
    // the parent named after "in".
    const QRect g = widget->geometry();
    // An unnamed widget or parent is written as "?". The focus number is the Qt::FocusPolicy as an
    // int: 11 is StrongFocus, 2 ClickFocus and 0 NoFocus. Visibility is asked relative to the
    // parent because the test never shows the window. That makes "hidden" mean the widget's own
    // setting, not whether the window is on screen.
    QString line = QString("%1 %2 in %3 @%4,%5 %6x%7 [%8] %9 focus%10%11%12")
                       .arg(widget->objectName().isEmpty() ? "?" : widget->objectName())
                       .arg(widget->metaObject()->className())
                       .arg(widget->parentWidget()->objectName().isEmpty()
                                ? "?"
                                : widget->parentWidget()->objectName())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(g.width())
                       .arg(g.height())
                       .arg(Text(widget))
                       .arg(Face(widget->font()))
                       .arg(int(widget->focusPolicy()))
                       .arg(widget->isVisibleTo(widget->parentWidget()) ? "" : " hidden")
                       .arg(widget->isEnabled() ? "" : " disabled");
    // Line edits add their maximum length and a read-only mark. The dump's max2147483647 is the
    // largest int.
    if (auto* box = qobject_cast<const QLineEdit*>(widget))
      line += QString(" max%1%2").arg(box->maxLength()).arg(box->isReadOnly() ? " readonly" : "");
    // The alignment is the flag value as an int, so 33 is AlignLeft (1) plus AlignVCenter (32).
    // Format 0 is Qt::PlainText, and wrap is written as 0 or 1.
    if (auto* label = qobject_cast<const QLabel*>(widget))
      line += QString(" align%1 format%2 wrap%3")
                  .arg(int(label->alignment()))
                  .arg(int(label->textFormat()))
                  .arg(label->wordWrap());
    // The caption colour is the ButtonText palette entry as 32-bit ARGB in base 16. For example,
    // ff000000 is opaque black. Icon size is recorded even when there is no icon, which shows as
    // icon0 16x16.
    if (auto* button = qobject_cast<const QPushButton*>(widget))
      line += QString(" auto%1 icon%2 %3x%4 caption#%5")
                  .arg(button->autoDefault())
                  .arg(!button->icon().isNull())
                  .arg(button->iconSize().width())
                  .arg(button->iconSize().height())
                  .arg(button->palette().color(QPalette::ButtonText).rgba(), 8, 16);
    // A tip is written only when one is set, together with its display time in ms, so a control
    // whose tip disappears loses this suffix.
    if (!widget->toolTip().isEmpty())
      line += QString(" tip(%1ms)[%2]").arg(widget->toolTipDuration()).arg(widget->toolTip());
    lines << line;
  }
  // The focus chain from the window round to it again: the tab order.
  QStringList chain;
  // The walk starts at the widget after the window and stops on reaching the window again, or on a
  // null link. Unnamed widgets, such as the scroll bars and ValGrid's inner edit, are left out of
  // the chain but still advance the walk.
  for (const QWidget* w = mf.nextInFocusChain(); w && w != &mf; w = w->nextInFocusChain())
    if (!w->objectName().isEmpty()) chain << w->objectName();
  lines << "focus chain " + chain.join(' ');
  // PortableText writes keys the same way on any platform and locale, for example "Ctrl+O".
  // Context 1 is Qt::WindowShortcut.
  for (const QShortcut* shortcut : mf.findChildren<QShortcut*>())
    lines << QString("key %1 %2 context%3")
                 .arg(shortcut->objectName())
                 .arg(shortcut->key().toString(QKeySequence::PortableText))
                 .arg(int(shortcut->context()));
  return lines;
}

// The line with the parts that follow from the machine's faces left out: a label's size and
// every face's stretch.
QString WithoutMetrics(QString line) {
  // The pattern is compiled once and reused across calls. It masks the stretch of every face on
  // the line, the window's own included, so " s88 h" becomes " s~ h".
  static const QRegularExpression stretch(" s\\d+ h");
  line.replace(stretch, " s~ h");
  // The pattern is anchored at the start and needs QLabel as the second word, so only label lines
  // lose their size. Name, parent and position stay compared. For example, "Label7 QLabel in
  // Client @16,6 62x18" becomes "Label7 QLabel in Client @16,6 ~x~".
  static const QRegularExpression label_size("^(\\S+ QLabel in \\S+ @-?\\d+,-?\\d+) \\d+x\\d+");
  line.replace(label_size, "\\1 ~x~");
  return line;
}

// The window as built, recorded once: update only together with a deliberate change of the
// window.
const char* const kExpected[] = {
    "window Mf 632x384 [Selkarn population growth ()] MS Sans Serif 8pt s0 h0",
    "ClientScroll QScrollArea in Mf @0,0 100x30 [-] MS Sans Serif 8pt s0 h0 focus0",
    "qt_scrollarea_viewport QWidget in ClientScroll @1,1 98x28 [-] MS Sans Serif 8pt s0 h0 focus0",
    "Client QWidget in qt_scrollarea_viewport @0,0 632x384 [-] MS Sans Serif 8pt s0 h0 focus0",
    "Bevel2 lumaq::Bevel in Client @120,152 497x73 [-] MS Sans Serif 8pt s0 h0 focus0",
    "Bevel1 lumaq::Bevel in Client @120,240 497x132 [-] MS Sans Serif 8pt s0 h0 focus0",
    "Label7 QLabel in Client @16,6 62x18 [FEMALES] MS Sans Serif 10pt s0 h0 focus0 align33 format0 "
    "wrap0",
    "Label13 QLabel in Client @216,10 385x17 [Load or enter values in the table. Clicking on the "
    "table resets year counter to zero.] MS Sans Serif 9pt s88 h0 focus0 align33 format0 wrap0",
    "Label3 QLabel in Client @16,27 60x18 [Age class] MS Sans Serif 10pt s0 h0 focus0 align33 "
    "format0 wrap0 tip(2500ms)[Year starts at birthday]",
    "Label4 QLabel in Client @16,47 96x18 [Natural mortality] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0 tip(2500ms)[% risk to one decimal place. Young up to age 1 also die.]",
    "Label5 QLabel in Client @16,67 94x18 [Added mortality] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0 tip(2500ms)[% risks are used to derive overall risk, which is less than "
    "the sum of the two risks]",
    "Label6 QLabel in Client @16,87 98x18 [Births of females] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0 tip(2500ms)[% chance of a female calf]",
    "Label8 QLabel in Client @16,107 97x18 [N at start of year] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0 tip(2500ms)[All numbers relate to females only]",
    "ValGrid lumaq::ValGrid in Client @120,24 497x104 [-] MS Sans Serif 8pt s0 h0 focus11",
    "? QLineEdit in ValGrid @0,0 100x30 [] MS Sans Serif 8pt s0 h0 focus11 hidden max2147483647",
    "BCfracLabel QLabel in Client @219,128 182x17 [Added mortality as % of total mortality =] MS "
    "Sans Serif 9pt s86 h0 focus0 align33 format0 wrap0 tip(2500ms)[= % of the sum of risks * "
    "number in each year class]",
    "Label9 QLabel in Client @128,169 135x18 [Run for                 year(s)] MS Sans Serif 10pt "
    "s92 h0 focus0 align33 format0 wrap0 tip(2500ms)[if Trials (below) is set to 1 you can step "
    "through the simulation 1 or more years at a time]",
    "Label21 QLabel in Client @147,192 112x18 [Run                 trial(s)] MS Sans Serif 10pt "
    "s92 h0 focus0 align33 format0 wrap0 tip(2500ms)[The same starting population is used in each "
    "trial, and shown at the end]",
    "StartBtn QPushButton in Client @312,168 73x25 [Run] MS Sans Serif 8pt s0 h0 focus11 auto1 "
    "icon0 16x16 caption#ff000000 tip(2500ms)[F5 runs; F6 shows the charts of the last run]",
    "ProgressBar1 QProgressBar in Client @280,200 137x17 [0..100=0] MS Sans Serif 8pt s0 h0 focus0 "
    "hidden",
    "LoadBtn QPushButton in Client @440,160 73x25 [Load values] MS Sans Serif 8pt s0 h0 focus11 "
    "auto1 icon0 16x16 caption#ff000000 tip(2500ms)[Loads values for all parameters from an  *.lmq "
    "file (Ctrl+O)]",
    "SaveBtn QPushButton in Client @440,192 73x25 [Save values] MS Sans Serif 8pt s0 h0 focus11 "
    "auto1 icon0 16x16 caption#ff000000 tip(2500ms)[Saves start parameters to an *.lmq file "
    "(Ctrl+S)]",
    "InfoBtn QPushButton in Client @528,160 73x25 [Notes] MS Sans Serif 8pt s0 h0 focus11 auto1 "
    "icon0 16x16 caption#ff000000 tip(2500ms)[(F1)]",
    "CloseBtn QPushButton in Client @528,192 73x25 [Exit] MS Sans Serif 8pt s0 h0 focus11 auto1 "
    "icon0 16x16 caption#ff000000",
    "Label1 QLabel in Client @128,248 163x18 [Changes   -  in last year] MS Sans Serif 10pt bold "
    "s0 h0 focus0 align33 format0 wrap0",
    "Label16 QLabel in Client @400,248 153x18 [- in all trial sequences] MS Sans Serif 10pt bold "
    "s0 h0 focus0 align33 format0 wrap0",
    "Label2 QLabel in Client @128,274 182x18 [Total of females at start of year] MS Sans Serif "
    "10pt s0 h0 focus0 align33 format0 wrap0",
    "OldPopBox QLineEdit in Client @320,272 57x24 [0] MS Sans Serif 10pt s0 h0 focus2 "
    "max2147483647 readonly",
    "Label10 QLabel in Client @128,300 180x18 [Total of females at end of year] MS Sans Serif 10pt "
    "s0 h0 focus0 align33 format0 wrap0",
    "NewPopBox QLineEdit in Client @320,296 57x24 [##] MS Sans Serif 10pt s0 h0 focus2 "
    "max2147483647 readonly",
    "Label11 QLabel in Client @128,324 110x18 [Growth in last year] MS Sans Serif 10pt s0 h0 "
    "focus0 align33 format0 wrap0",
    "YearGrowthBox QLineEdit in Client @320,320 57x24 [##] MS Sans Serif 10pt s0 h0 focus2 "
    "max2147483647 readonly",
    "Label12 QLabel in Client @128,348 181x18 [Growth since start of sequence] MS Sans Serif 10pt "
    "s0 h0 focus0 align33 format0 wrap0 tip(2500ms)[shown for single trial sequences only]",
    "OverallGrowthBox QLineEdit in Client @320,344 57x24 [##] MS Sans Serif 10pt s0 h0 focus2 "
    "max2147483647 readonly",
    "TrialsRunLbl QLabel in Client @400,275 74x18 [No trials run.] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0",
    "Label15 QLabel in Client @400,310 99x18 [Annual % growth] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0",
    "Label19 QLabel in Client @509,300 34x18 [mean] MS Sans Serif 10pt s0 h0 focus0 align33 "
    "format0 wrap0 tip(2500ms)[This is the 'compound interest' rate]",
    "MeanAnnGrowthBox QLineEdit in Client @552,296 57x24 [##] MS Sans Serif 10pt s0 h0 focus2 "
    "max2147483647 readonly tip(2500ms)[Mean of all years since RUN started. ]",
    "Label14 QLabel in Client @488,324 55x18 [variance ] MS Sans Serif 10pt s0 h0 focus0 align33 "
    "format0 wrap0 tip(2500ms)[of % growth for each year run]",
    "Varbox QLineEdit in Client @552,320 57x24 [##] MS Sans Serif 10pt s0 h0 focus2 max2147483647 "
    "readonly tip(2500ms)[Mean of all years since RUN started. ]",
    "ExtinctLbl QLabel in Client @400,348 63x18 [Extinctions] MS Sans Serif 10pt s0 h0 focus0 "
    "align33 format0 wrap0",
    "ExtinctionsBox QLineEdit in Client @552,344 57x24 [##] MS Sans Serif 10pt s0 h0 focus2 "
    "max2147483647 readonly tip(2500ms)[Female population reached zero]",
    "ByLbl1 QLabel in Client @25,192 67x33 [Lumaq] Times New Roman 18pt s98 h1 focus0 hidden "
    "align33 format0 wrap0",
    "ByLbl2 QLabel in Client @26,224 65x16 [for Win 95 by] MS Sans Serif 8pt s98 h0 focus0 hidden "
    "align33 format0 wrap0",
    "Bylbl3 QLabel in Client @22,240 70x16 [R. Halloran] MS Sans Serif 8pt s0 h0 focus0 hidden "
    "align33 format0 wrap0",
    "BitBtn1 QPushButton in Client @8,264 97x49 [] MS Sans Serif 8pt s0 h0 focus11 auto0 icon1 "
    "86x40 caption#ff000000",
    "Runsbox QLineEdit in Client @176,165 41x24 [1] MS Sans Serif 10pt s0 h0 focus11 max2147483647",
    "NofTrialsBox QLineEdit in Client @176,189 41x24 [1] MS Sans Serif 10pt s0 h0 focus11 "
    "max2147483647",
    "qt_scrollarea_hcontainer QWidget in ClientScroll @0,0 100x30 [-] MS Sans Serif 8pt s0 h0 "
    "focus0 hidden",
    "? QScrollBar in qt_scrollarea_hcontainer @0,0 100x30 [-] MS Sans Serif 8pt s0 h0 focus0",
    "qt_scrollarea_vcontainer QWidget in ClientScroll @0,0 100x30 [-] MS Sans Serif 8pt s0 h0 "
    "focus0 hidden",
    "? QScrollBar in qt_scrollarea_vcontainer @0,0 100x30 [-] MS Sans Serif 8pt s0 h0 focus0",
    "focus chain ClientScroll qt_scrollarea_viewport qt_scrollarea_hcontainer "
    "qt_scrollarea_vcontainer Client Bevel2 Bevel1 Label7 Label13 Label3 Label4 Label5 Label6 "
    "Label8 ValGrid Runsbox NofTrialsBox StartBtn LoadBtn SaveBtn CloseBtn BitBtn1 InfoBtn "
    "BCfracLabel Label9 Label21 ProgressBar1 Label1 Label16 Label2 OldPopBox Label10 NewPopBox "
    "Label11 YearGrowthBox Label12 OverallGrowthBox TrialsRunLbl Label15 Label19 MeanAnnGrowthBox "
    "Label14 Varbox ExtinctLbl ExtinctionsBox ByLbl1 ByLbl2 Bylbl3",
    "key StartBtnShortcut F5 context1",
    "key LoadBtnShortcut Ctrl+O context1",
    "key SaveBtnShortcut Ctrl+S context1",
    "key InfoBtnShortcut F1 context1",
    "key ChartsShortcut F6 context1",
};

}  // namespace

// A Qt Test class: each private slot runs as one test case.
class MainWindowWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // The window is built but never shown. The dump therefore holds sizes and visibility as set up
  // by construction, before any show or resize events.
  void EveryWidgetAsRecorded() {
    TMf mf;
    const QStringList actual = Dump(mf);
    // QFontInfo reports the family the machine actually resolves for the 10pt sans face, not the
    // one requested. That resolved family decides whether label sizes and stretches are compared.
    const QString face = QFontInfo(SansFont(10)).family();
    const bool same_face = face == kRecordedFace;
    if (!same_face)
      qInfo(
          "This machine draws the window in %s, not %s: label sizes and face stretches are "
          "not compared.",
          qPrintable(face), kRecordedFace);
    QStringList expected;
    for (const char* line : kExpected) expected << QString::fromUtf8(line);
    // The count mismatch is noted here, but the loop still runs over the shared prefix. That way
    // every differing line is reported, not only the first.
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
      // On a machine with another face, both sides are masked the same way before comparing. A
      // label that moved or changed its text still fails, while one that only grew or shrank
      // passes.
      const QString want = same_face ? expected[i] : WithoutMetrics(expected[i]);
      const QString got = same_face ? actual[i] : WithoutMetrics(actual[i]);
      if (want != got) {
        // Each differing line is printed with its index and both forms. On another face these are
        // the masked forms that were actually compared.
        qWarning("line %d differs:\n  expected %s\n  actual   %s", int(i), qPrintable(want),
                 qPrintable(got));
        same = false;
      }
    }
    // The full unmasked dump is printed on failure, or on request through the environment
    // variable. After a deliberate change to the window, its lines can then replace kExpected. On
    // another face, though, they carry that machine's label sizes.
    if (!same || qEnvironmentVariableIsSet("LUMAQ_PRINT_WIDGETS")) {
      qInfo("The window's widgets (%d lines):", int(actual.size()));
      for (const QString& line : actual) qInfo().noquote() << line;
    }
    // Comparing the counts first makes a missing or extra widget fail with both counts shown. The
    // check on same then fails for any line that differed.
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(same);
  }
};

}  // namespace lumaq

// MainWindowWidgetsTest declares Q_OBJECT inside this source file, so the moc output included
// after this line supplies its meta-object. Without that output the private slots would not be
// found as test cases.
LUMAQ_QTEST_MAIN(lumaq::MainWindowWidgetsTest)
#include "main_window_widgets_test.moc"
