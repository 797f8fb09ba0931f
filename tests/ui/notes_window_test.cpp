// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The notes window: its 56 lines, the text area's behaviour, placement and hiding.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>

#include <set>
#include <string>

#include "qt_test_main.h"
#include "ui/notes_text.h"
#include "ui/notes_window.h"
#include "ui/window_placement.h"

namespace lumaq {

// Each private slot is a Qt Test case, run in declaration order by qExec; each builds its own
// TAboutForm, so no window state carries from one case to the next.
class NotesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Line numbers count from 1, as the text is read.
  void LinesAreExact() {
    const auto& lines = NotesLines();
    QCOMPARE(lines.size(), std::size_t{56});
    // Membership is checked both ways for all 56 numbers, so an unlisted empty line fails just as
    // a listed line with text does.
    const std::set<int> empty = {1, 3, 5, 8, 9, 11, 20, 21, 23, 33, 36, 39, 42, 46, 52, 55};
    // Only non-empty lines can end in a space, so this set and the empty set share no number.
    const std::set<int> trailing_blank = {6,  15, 18, 24, 26, 27, 28, 29, 31, 34,
                                          37, 40, 43, 44, 47, 48, 49, 50, 53};
    for (int n = 1; n <= 56; ++n) {
      const std::string line = lines[n - 1];
      QVERIFY2(empty.count(n) == (line.empty() ? 1u : 0u), qPrintable(QString::number(n)));
      const bool ends_blank = !line.empty() && line.back() == ' ';
      QVERIFY2(trailing_blank.count(n) == (ends_blank ? 1u : 0u), qPrintable(QString::number(n)));
    }
    QCOMPARE(std::string(lines[1]), std::string(53, ' ') + "Selkarn Population Growth Model");
    QCOMPARE(std::string(lines[3]), std::string("AIM"));
    QCOMPARE(std::string(lines[12]),
             std::string("A number in each age class is set, and in each year the simulation is "
                         "run each individual survives or"));
    QCOMPARE(std::string(lines[52]),
             std::string("UNINSTALL    Delete LUMAQ.EXE and any *.lmq files. Nothing else is "
                         "generated or modified on your "));
    QCOMPARE(std::string(lines[53]), std::string("computer!"));
    // Only the fixed prefix is compared; the following check demands just that some text comes
    // after it.
    QVERIFY(std::string(lines[55]).starts_with("COMMENTS ... are very welcome. Email to "));
    QVERIFY(std::string(lines[55]).size() >
            std::string("COMMENTS ... are very welcome. Email to ").size());
  }

  void WindowShowsTheLinesReadOnly() {
    TAboutForm form;
    QCOMPARE(form.objectName(), QString("AboutForm"));
    QCOMPARE(form.windowTitle(), QString("Selkarn population change"));
    QCOMPARE(form.size(), QSize(631, 385));
    QVERIFY(!form.isVisible());
    QPlainTextEdit* memo = form.NotesMemo;
    QCOMPARE(memo->objectName(), QString("NotesMemo"));
    QCOMPARE(memo->document()->blockCount(), 56);
    for (int n = 0; n < 56; ++n)
      QCOMPARE(memo->document()->findBlockByNumber(n).text(), QString::fromLatin1(NotesLines()[n]));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->focusPolicy(), Qt::ClickFocus);  // no tab stop
  }

  void TypingChangesNothingAndCopyWorks() {
    TAboutForm form;
    form.show();
    // The window must be active, not just exposed, so that setFocus takes effect before the keys
    // are sent.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPlainTextEdit* memo = form.NotesMemo;
    const QString before = memo->toPlainText();
    memo->setFocus();
    QTest::keyClicks(memo, "xyz");
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->toPlainText(), before);
    // Select line 4 ("AIM") with the keyboard and copy it.
    QTextCursor cursor(memo->document()->findBlockByNumber(3));
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("AIM"));
  }

  void ClosingHidesAndShowingAgainKeepsPlaceSizeAndScroll() {
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setGeometry(30, 40, 400, 300);
    // The short wait lets the resize be processed, so the scroll bar's range reflects the 400 x
    // 300 size before it is read.
    QTest::qWait(20);
    QScrollBar* bar = form.NotesMemo->verticalScrollBar();
    // A maximum above 10 keeps setValue(10) from being clamped, so the later comparison shows the
    // scroll was kept.
    QVERIFY(bar->maximum() > 10);
    bar->setValue(10);
    const QRect where = form.geometry();
    // close() must only hide: the same object is shown again and must come back with the same
    // geometry and scroll.
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.geometry(), where);
    QCOMPARE(bar->value(), 10);
  }

  void NarrowWindowWrapsWithoutHorizontalBar() {
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int lines_wide = form.NotesMemo->document()->lineCount();
    form.resize(250, 300);
    QTRY_VERIFY(form.NotesMemo->document()->size().height() > 0);
    QVERIFY(!form.NotesMemo->horizontalScrollBar()->isVisible());
    // QTRY_ retries because layout after a resize is deferred; more laid-out lines at width 250
    // than before shows the text wrapped.
    QTRY_VERIFY(form.NotesMemo->document()->lineCount() > lines_wide);
    QCOMPARE(form.NotesMemo->geometry(), form.rect());  // fills the window
  }

  void FirstShowingIsCentred() {
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->geometry();
    // frameGeometry includes the window frame, so the outer frame is what gets centred.
    QCOMPARE(form.frameGeometry().topLeft(), CenteredPosition(form.frameGeometry().size(), screen));
  }

  void CentredPosition_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("position");
    // (640 - 640) / 2 = 0 and (480 - 411) / 2 = 34.5, taken as 34.
    QTest::newRow("640 x 480 screen") << QSize(640, 411) << QRect(0, 0, 640, 480) << QPoint(0, 34);
    QTest::newRow("remainder dropped")
        << QSize(639, 412) << QRect(0, 0, 1024, 768) << QPoint(192, 178);
    QTest::newRow("narrower screen: left at 0")
        << QSize(640, 411) << QRect(0, 0, 600, 800) << QPoint(0, 194);
    QTest::newRow("lower screen: top at 0")
        << QSize(640, 411) << QRect(0, 0, 800, 400) << QPoint(80, 0);
    QTest::newRow("second screen")
        << QSize(640, 411) << QRect(1920, 0, 1280, 1024) << QPoint(2240, 306);
  }
  void CentredPosition() {
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, position);
    QCOMPARE(CenteredPosition(window, screen), position);
  }
};

}  // namespace lumaq

LUMAQ_QTEST_MAIN(lumaq::NotesWindowTest)
#include "notes_window_test.moc"
