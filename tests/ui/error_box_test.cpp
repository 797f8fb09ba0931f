// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The catch-all: the text and caption of the error box, the real message box, what a failing
// handler leaves behind, and the application title.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <new>
#include <stdexcept>
#include <string>

#include "qt_test_main.h"
#include "ui/app_title.h"
#include "ui/error_box.h"

namespace lumaq {

// Each test swaps the error box for a recorder in init and restores the real one in cleanup, so
// failures land in boxes_ instead of opening a window. Only the last test drops the recorder to
// see the real box.
class ErrorBoxTest : public QObject {
  Q_OBJECT

 private:
  // One recorded error box: the caption and the text that were passed to the shower, kept in the
  // order they were shown.
  struct Box {
    QString caption;
    QString text;
  };
  QList<Box> boxes_;

 private slots:
  void init() {
    boxes_.clear();
    // The lambda captures this, so cleanup must clear the shower before the test object goes away.
    // An empty function passed to SetErrorBoxShower brings back the real message box.
    SetErrorBoxShower([this](const QString& caption, const QString& text) {
      boxes_.append({caption, text});
    });
  }
  void cleanup() { SetErrorBoxShower({}); }

  // The rows pin down the title rule: take the name after the last slash, cut it at the first dot,
  // raise the first character and lower the rest. For example, "/opt/lumaq.bin.exe" gives "lumaq",
  // then "Lumaq". A leading dot or an empty path gives an empty title.
  void ApplicationTitleFromExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("windows name") << "C:/PROGRAMS/LUMAQ.EXE"
                                  << "Lumaq";
    QTest::newRow("plain") << "/usr/bin/lumaq"
                           << "Lumaq";
    QTest::newRow("first dot cuts") << "/opt/lumaq.bin.exe"
                                    << "Lumaq";
    QTest::newRow("first character raised") << "./lUMAQ"
                                            << "Lumaq";
    QTest::newRow("underscores kept") << "build/Lumaq_UI_Test"
                                      << "Lumaq_ui_test";
    QTest::newRow("starts with a dot") << "/tmp/.lumaq"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void ApplicationTitleFromExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  // A full stop is added only when the message does not already end in one. An empty message stays
  // empty.
  void FailureShowsMessageWithFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("file not found") << "File not found"
                                    << "File not found.";
    QTest::newRow("already ends in a full stop") << "Already ends."
                                                 << "Already ends.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("progress bar range") << "TProgressBar property out of range"
                                        << "TProgressBar property out of range.";
  }
  void FailureShowsMessageWithFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    RunHandler([&] { throw std::runtime_error(message.toStdString()); });
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, shown);
    // The caption is the title derived from this test's own executable path. It is checked both
    // through ApplicationTitle and against its expected literal.
    QCOMPARE(boxes_[0].caption, ApplicationTitle(QCoreApplication::arguments().first()));
    QCOMPARE(boxes_[0].caption, QString("Lumaq_error_box_test"));
  }

  // A failed allocation anywhere shows "Out of memory.", never the name of an exception, in a
  // handler or outside any.
  void AllocationFailureShowsOutOfMemory() {
    // Each of the three failures below must give exactly one box with the same text.
    RunHandler([] { throw std::bad_alloc(); });
    // The reserve asks for more than max_size, which the standard library reports by throwing. The
    // test expects that to be shown as "Out of memory." too.
    RunHandler([] { std::string().reserve(std::string().max_size() + 1); });
    class Failing : public QObject {
     public:
      bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::bad_alloc();
        return QObject::event(event);
      }
    } failing;
    // This failure escapes an event sent outside RunHandler, so only the application object can
    // catch it.
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    QCOMPARE(boxes_.size(), 3);
    for (const Box& box : boxes_) QCOMPARE(box.text, QString("Out of memory."));
  }

  void FailingHandlerKeepsWhatItChangedAndSkipsTheRest() {
    int done = 0;
    // done ends at 1: the handler's change before the throw stays, and nothing after the throw
    // runs.
    RunHandler([&] {
      done = 1;
      throw std::runtime_error("File access denied");
      done = 2;  // never reached
    });
    QCOMPARE(done, 1);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QString("File access denied."));
  }

  void HandlerWithoutFailureShowsNoBox() {
    bool ran = false;
    RunHandler([&] { ran = true; });
    QVERIFY(ran);
    QVERIFY(boxes_.isEmpty());
  }

  void FailureReleasesTheMouseGrab() {
    QWidget window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The grab is taken just before the failing handler. This proves that the failure, not the
    // window, releases it.
    window.grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), &window);
    RunHandler([] { throw std::runtime_error("Disk full"); });
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(boxes_.size(), 1);
  }

  // The failure escaping an event outside any handler is caught by the application object.
  void ApplicationCatchesFailureEscapingAnEvent() {
    class Failing : public QObject {
     public:
      bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Invalid filename");
        return QObject::event(event);
      }
    } failing;
    QEvent event(QEvent::User);
    // sendEvent returns normally despite the throw, which shows the failure was caught before
    // reaching the test.
    QCoreApplication::sendEvent(&failing, &event);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QString("Invalid filename."));
  }

  // The real box: modal, the stop icon, one OK button, the title as caption.
  void MessageBoxIsModalCriticalWithOneOkButton() {
    // With no shower set, ShowFailure opens a real QMessageBox.
    SetErrorBoxShower({});
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    // ShowFailure blocks until the box closes, so this zero-delay timer fires inside the box's
    // modal loop. It copies the box's properties and clicks OK to end that loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = true;
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->buttons();
      modality = box->windowModality();
      format = box->textFormat();
      // Either the window was disabled by the modal box, or the box is the active modal widget.
      QVERIFY(!window.isEnabled() || QApplication::activeModalWidget() == box);
      box->button(QMessageBox::Ok)->click();
    });
    // After 5000 ms the watchdog closes any modal widget, so a box the single shot missed cannot
    // hang the test. In that case seen stays false and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog.start(5000);
    ShowFailure("File not found");
    QVERIFY(seen);
    QCOMPARE(caption, QString("Lumaq_error_box_test"));
    QCOMPARE(text, QString("File not found."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(format, Qt::PlainText);
  }
};

}  // namespace lumaq

LUMAQ_QTEST_MAIN(lumaq::ErrorBoxTest)
#include "error_box_test.moc"
