// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `lumaq FILE.lmq`: the window loads the file as it opens exactly as a press of "Load values"
// that confirms the file would, failures included. Each case loads one file both ways, in two
// windows, and compares everything the user sees, then presses Run in both and compares again.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "model/window_surface.h"
#include "qt_test_main.h"
#include "ui/error_box.h"
#include "ui/main_window.h"
#include "window_child.h"

namespace lumaq {

namespace {

// What the user sees of the window, and what the next load would offer.
QStringList Snapshot(TMf& mf, const QStringList& boxes) {
  QStringList seen = boxes;
  seen << "title: " + mf.windowTitle();
  for (int row = 0; row <= 4; ++row) {
    QString line;
    for (int column = 0; column <= 16; ++column)
      line += QString::fromStdString(mf.Cell(column, row)) + "|";
    seen << line;
  }
  for (Control control :
       {Control::OldPopBox, Control::NewPopBox, Control::YearGrowthBox, Control::OverallGrowthBox,
        Control::MeanAnnGrowthBox, Control::Varbox, Control::ExtinctionsBox, Control::TrialsRunLbl,
        Control::BCfracLabel, Control::StartBtn})
    seen << QString(ControlName(control)) + ": " + QString::fromStdString(mf.Text(control));
  seen << "open dialog: " +
              QString::fromStdString(mf.DialogFileName(FileDialog::OpenLumaqFileDialog));
  seen << "start total: " + QString::number(mf.State().StartTotal);
  QWidget* focus = mf.focusWidget();
  seen << "focus: " + (focus ? focus->objectName() : QString("none"));
  return seen;
}

QByteArray Lines(const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace

class OpenAtStartTest : public QObject {
  Q_OBJECT

 private:
  QStringList boxes_;

 private slots:
  void init() {
    boxes_.clear();
    SetErrorBoxShower([this](const QString&, const QString& text) { boxes_ << text; });
  }
  void cleanup() { SetErrorBoxShower({}); }

  void SameAsLoadValues_data() {
    QTest::addColumn<QString>("name");      // as given on the command line, in the folder
    QTest::addColumn<QByteArray>("bytes");  // the file's content; empty for no file
    QTest::addColumn<QStringList>("expected_boxes");
    QList<QByteArray> table;
    for (int n = 1; n <= 64; ++n) table << (n <= 48 ? "2.5" : QByteArray::number(n - 40));
    QTest::newRow("a table") << "start.lmq" << Lines(table) << QStringList();
    QTest::newRow("full path") << "FULL" << Lines(table) << QStringList();
    QTest::newRow("through a subfolder") << "sub/../start.lmq" << Lines(table) << QStringList();
    QTest::newRow("ten lines, the rest read empty")
        << "short.lmq" << Lines(table.mid(40, 10)) << QStringList();
    QTest::newRow("texts kept as they stand")
        << "odd.lmq" << Lines({" 7", ">10k ", "x", "", "1e3"}) << QStringList();
    QTest::newRow("missing") << "missing.lmq" << QByteArray() << QStringList{"File not found."};
    QTest::newRow("a folder on the path is missing")
        << "nowhere/start.lmq" << QByteArray() << QStringList{"Invalid filename."};
  }

  void SameAsLoadValues() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected_boxes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString file_name = name == "FULL" ? dir.filePath("start.lmq") : name;
    const QString full_path = QDir::cleanPath(QDir(dir.path()).absoluteFilePath(file_name));
    if (!bytes.isEmpty()) {
      QFile file(full_path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(bytes), bytes.size());
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    // The press: the window up and active, then "Load values", confirming the file.
    TMf pressed;
    pressed.SetClock([] { return 4242u; });
    pressed.SetFileDialogRunner([&](FileDialog, const QString&) { return full_path; });
    pressed.show();
    QVERIFY(QTest::qWaitForWindowActive(&pressed));
    QTest::mouseClick(Button(pressed, "LoadBtn"), Qt::LeftButton);
    const QStringList after_press = Snapshot(pressed, boxes_);
    boxes_.clear();

    // The command line: shown, then loaded at once, as the program's entry does.
    TMf started;
    started.SetClock([] { return 4242u; });
    started.SetFileDialogRunner([](FileDialog, const QString&) -> std::optional<QString> {
      qFatal("the command line opened a dialog");
    });
    started.show();
    started.LoadFile(file_name);
    QVERIFY(started.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&started));
    const QStringList after_start = Snapshot(started, boxes_);
    boxes_.clear();
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(after_start, after_press);
    QCOMPARE(after_start.mid(0, expected_boxes.size()), expected_boxes);
    if (expected_boxes.isEmpty())
      QCOMPARE(started.windowTitle(), "Selkarn population growth (" + full_path + ")");

    // Run afterwards: neither window resets from the table first, both step from the file.
    for (TMf* mf : {&pressed, &started}) {
      Box(*mf, "NofTrialsBox")->setText("1");
      Box(*mf, "Runsbox")->setText("2");
      mf->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(mf));
      QTest::mouseClick(Button(*mf, "StartBtn"), Qt::LeftButton);
    }
    QCOMPARE(Snapshot(started, {}), Snapshot(pressed, {}));
    QCOMPARE(boxes_.size(), 0);
  }

  // A file the program is started with is offered again by the open dialog, as after a press.
  void OpenDialogOffersTheFileNext() {
    QTemporaryDir dir;
    const QString path = dir.filePath("again.lmq");
    TMf mf;
    QStringList offered;
    mf.SetFileDialogRunner([&](FileDialog, const QString& name) -> std::optional<QString> {
      offered << name;
      return std::nullopt;
    });
    mf.show();
    mf.LoadFile(path);
    QCOMPARE(boxes_, QStringList{"File not found."});
    QVERIFY(offered.isEmpty());
    QTest::mouseClick(Button(mf, "LoadBtn"), Qt::LeftButton);
    QCOMPARE(offered, QStringList{path});
  }
};

}  // namespace lumaq

LUMAQ_QTEST_MAIN(lumaq::OpenAtStartTest)
#include "open_at_start_test.moc"
