// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "model/decimal_separator.h"
#include "model/reset.h"
#include "model/run_driver.h"
#include "model/window_title.h"
#include "params/param_commands.h"
#include "study/observer_list.h"
#include "ui/charts_window.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/main_window_widgets.h"
#include "ui/notes_window.h"
#include "ui/picture.h"
#include "ui/run_stopper.h"
#include "ui/text_bytes.h"
#include "ui/val_grid.h"
#include "ui/window_placement.h"

namespace lumaq {

TMf::TMf(QWidget* parent) : QWidget(parent) {
  setObjectName("Mf");
  setWindowTitle(kStartTitle);
  setWindowIcon(LumaqIcon());
  setFont(SansFont(8));
  BuildControls();
  WireEvents();
  resize(kClientSize);
  RunHandler([this] { FormCreate(); });
}

TMf::~TMf() = default;

void TMf::BuildControls() {
  client_scroll_ = new QScrollArea(this);
  client_scroll_->setObjectName("ClientScroll");
  client_scroll_->setFrameShape(QFrame::NoFrame);
  client_scroll_->setFocusPolicy(Qt::NoFocus);
  client_scroll_->setWidgetResizable(false);
  client_scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(client_scroll_);

  client_ = new QWidget;
  client_->setObjectName("Client");
  client_->setFixedSize(kClientSize);
  MakeMainWindowWidgets(client_, [this](QPushButton* button, const QKeySequence& keys) {
    AddShortcut(button, keys);
  });
  grid_ = client_->findChild<lumaq::ValGrid*>(kGridName);
  picture_button_ = client_->findChild<QPushButton*>(kPictureButtonName);
  progress_bar_ = client_->findChild<QProgressBar*>(ControlName(Control::ProgressBar1));
  // Run's caption stays black, "RUNNING" included.
  QPushButton* run = Button(ControlName(Control::StartBtn));
  QPalette black = run->palette();
  black.setColor(QPalette::ButtonText, Qt::black);
  run->setPalette(black);

  // The controls the model reaches, found by their names once.
  for (const ControlFacts& facts : kControls)
    control_widgets_[static_cast<std::size_t>(facts.control)] =
        client_->findChild<QWidget*>(facts.name);

  client_scroll_->setWidget(client_);
  // The table holds the focus when the window is first activated.
  grid_->setFocus(Qt::OtherFocusReason);
}

QPushButton* TMf::Button(const char* name) const { return client_->findChild<QPushButton*>(name); }

void TMf::WireEvents() {
  auto wire = [this](const char* button, void (TMf::*handler)()) {
    connect(Button(button), &QPushButton::clicked, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
  };
  wire(ControlName(Control::StartBtn), &TMf::StartBtnClick);
  wire(kLoadButtonName, &TMf::LoadBtnClick);
  wire(kSaveButtonName, &TMf::SaveBtnClick);
  wire(kNotesButtonName, &TMf::InfoBtnClick);
  wire(kExitButtonName, &TMf::CloseBtnClick);
  auto reset = [this] { RunHandler([this] { ValGridExit(); }); };
  connect(grid_, &lumaq::ValGrid::Click, this, reset);
  connect(grid_, &lumaq::ValGrid::Exit, this, reset);
  picture_button_->installEventFilter(this);
  // F6 moves no focus: the charts window comes forward and the table stays as it was.
  auto* charts_key = new QShortcut(QKeySequence(Qt::Key_F6), this);
  charts_key->setObjectName("ChartsShortcut");
  charts_key->setContext(Qt::WindowShortcut);
  connect(charts_key, &QShortcut::activated, this, [this] { ShowCharts(); });
}

void TMf::AddShortcut(QPushButton* button, const QKeySequence& keys) {
  // Keys no rule of the table or its editor uses, so a keyboard alone reaches the buttons.
  auto* shortcut = new QShortcut(keys, this);
  shortcut->setObjectName(button->objectName() + "Shortcut");
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this, button] { PressByKey(button); });
}

void TMf::PressByKey(QPushButton* button) {
  // As a click: the focus moves to the button first (the table's exit event and reset), and
  // when that fails and the error box was shown, the press ends there.
  const int failures = FailuresShown();
  button->setFocus(Qt::ShortcutFocusReason);
  if (FailuresShown() != failures || !button->isEnabled() || !button->isVisible()) return;
  button->click();
}

void TMf::SetNotesWindow(TAboutForm* notes) {
  notes_ = notes;
  if (!notes_) return;
  // The notes belong to this window: the window manager keeps them above it, minimizes them
  // with it and gives the program one task-bar entry. Window managers learn this only of a
  // dialog (WM_TRANSIENT_FOR); the notes keep the buttons of a window.
  if (notes_->windowType() != Qt::Dialog && !notes_->isVisible())
    notes_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  winId();
  notes_->winId();
  notes_->windowHandle()->setTransientParent(windowHandle());
}

void TMf::ShowCharts() {
  if (!charts_) {
    charts_ = std::make_unique<ChartsWindow>(last_run_);
    // F5 there presses Run here, exactly as a click would.
    charts_->SetMainWindow(this, [this] { PressByKey(Button(ControlName(Control::StartBtn))); });
    // Like the notes: kept above this window, minimized with it, no task-bar entry of its own.
    winId();
    charts_->winId();
    charts_->windowHandle()->setTransientParent(windowHandle());
  }
  charts_->show();
  charts_->raise();
  charts_->activateWindow();
}

void TMf::LoadFile(const QString& path) {
  // Like a press, the focus change comes first, and a failure in it ends the command.
  const int failures = FailuresShown();
  Button(kLoadButtonName)->setFocus(Qt::OtherFocusReason);
  if (FailuresShown() != failures) return;
  open_file_name_ = QFileInfo(path).absoluteFilePath();
  open_name_confirmed_ = true;
  RunHandler([this] { LoadBtnClick(); });
  open_name_confirmed_ = false;
}

void TMf::SetFileDialogRunner(FileDialogRunner runner) { dialog_runner_ = std::move(runner); }

void TMf::SetClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock(MillisecondsSinceMidnightUtc);
}

// Handlers.

void TMf::FormCreate() {
  InitTable(*this);
  ResetFromTable(state_, *this);
}

void TMf::ValGridExit() { lumaq::ValGridExit(state_, *this); }

void TMf::StartBtnClick() {
  // Only Escape and a request to close this window are taken while the run lasts; a close
  // request ends the program once the run has ended, also when it failed.
  RunStopper stopper(this);
  // The charts window's record of the press: the table and file it starts from.
  const TableTexts table = TableTextsOf(*this);
  // The table stands for the file it was loaded from while the title names it.
  const std::string file = DialogFileName(FileDialog::OpenLumaqFileDialog);
  last_run_.SetContext(table, title_file_ == file ? file : std::string());
  ObserverList observers;
  observers.Add(&stopper);
  observers.Add(&last_run_);
  try {
    lumaq::StartBtnClick(state_, *this, clock_, &observers);
  } catch (...) {
    if (stopper.CloseRequested()) CloseBtnClick();
    throw;
  }
  if (charts_) charts_->Refresh();
  if (stopper.CloseRequested()) CloseBtnClick();
}

void TMf::LoadBtnClick() { lumaq::LoadBtnClick(state_, *this); }

void TMf::SaveBtnClick() { lumaq::SaveBtnClick(*this); }

void TMf::InfoBtnClick() {
  // A second press while the notes are visible neither moves them nor brings them forward.
  if (!notes_ || notes_->isVisible()) return;
  notes_->show();
  notes_->raise();
  notes_->activateWindow();
}

void TMf::CloseBtnClick() {
  // Queued behind the events already waiting; nothing is saved or asked.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

void TMf::BitBtn1MouseDown() {
  for (Control credit : {Control::ByLbl1, Control::ByLbl2, Control::Bylbl3})
    SetVisible(credit, true);
}

void TMf::BitBtn1MouseUp() {
  for (Control credit : {Control::ByLbl1, Control::ByLbl2, Control::Bylbl3})
    SetVisible(credit, false);
}

// Events of the window and of the picture button.

bool TMf::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_button_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:  // the second press of a double click
        RunHandler([this] { BitBtn1MouseDown(); });
        break;
      case QEvent::MouseButtonRelease: {
        // The left button's release counts wherever the pointer is; another button's only
        // over the picture button, so the credits stay when it is let go elsewhere.
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton ||
            picture_button_->rect().contains(release->position().toPoint()))
          RunHandler([this] { BitBtn1MouseUp(); });
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TMf::showEvent(QShowEvent* event) {
  if (!shown_before_) {
    shown_before_ = true;
    CenterOnScreenWithFrame(this);
  }
  QWidget::showEvent(event);
}

void TMf::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program, the notes window with it.
  event->accept();
  CloseBtnClick();
}

void TMf::FollowMinimize(QWidget* window, bool& hidden_by_minimize) {
  if (window && isMinimized() && window->isVisible()) {
    hidden_by_minimize = true;
    window->hide();
  } else if (window && !isMinimized() && hidden_by_minimize) {
    hidden_by_minimize = false;
    window->show();
  }
}

void TMf::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::LocaleChange:
      SetDecimalSeparator(DecimalSeparatorFromLocale());
      break;
    case QEvent::WindowStateChange:
      // The notes and charts windows go with the main window when it is minimized and come
      // back with it.
      FollowMinimize(notes_, notes_hidden_by_minimize_);
      FollowMinimize(charts_.get(), charts_hidden_by_minimize_);
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

// WindowSurface.

std::string TMf::Cell(int column, int row) const { return grid_->Cell(column, row); }

void TMf::SetCell(int column, int row, const std::string& text) {
  grid_->SetCell(column, row, text);
}

QWidget* TMf::ControlWidget(Control control) const {
  return control_widgets_[static_cast<std::size_t>(control)];
}

std::string TMf::Text(Control control) const {
  QWidget* widget = ControlWidget(control);
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return ToBytes(box->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return ToBytes(label->text());
  if (auto* button = qobject_cast<QPushButton*>(widget)) return ToBytes(button->text());
  return {};
}

void TMf::SetText(Control control, const std::string& text) {
  const QString value = FromBytes(text);
  QWidget* widget = ControlWidget(control);
  if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    // Setting the text it already shows keeps the caret and the selection.
    if (box->text() != value) {
      box->setText(value);
      box->setCursorPosition(0);
    }
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text() != value) {
      label->setText(value);
      label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    if (button->text() != value) {
      button->setText(value);
      // The run keeps the event loop waiting: "RUNNING" must show now, not after the run.
      if (button->isVisible()) button->repaint();
    }
  }
}

void TMf::SetTitle(const std::string& title) {
  setWindowTitle(FromBytes(title));
  title_file_.reset();
}

void TMf::SetTitleFile(const std::string& file_name) {
  SetTitle(TitleWithFile(file_name));
  title_file_ = file_name;
}

void TMf::SetVisible(Control control, bool visible) {
  QWidget* widget = ControlWidget(control);
  if (!widget || widget->isVisibleTo(client_) == visible) return;
  widget->setVisible(visible);
  if (control == Control::ProgressBar1 && widget->isVisible()) widget->repaint();
}

void TMf::SetProgressMaximum(std::int32_t maximum) {
  CheckProgressMaximum(maximum);
  progress_maximum_ = maximum;
  // A range of 0 to 0 would make the bar a busy indicator: show it empty instead.
  progress_bar_->setRange(0, std::max(maximum, 1));
  progress_bar_->setValue(std::clamp(progress_position_, 0, maximum));
}

void TMf::SetProgressPosition(std::int32_t position) {
  progress_position_ = position;
  // The bar paints itself at once when its fill changes, and only then: a run of many short
  // trials is not slowed by a paint per trial.
  progress_bar_->setValue(std::clamp(position, 0, progress_maximum_));
}

void TMf::Repaint(Control control) {
  QWidget* widget = ControlWidget(control);
  if (widget && widget->isVisible()) widget->repaint();
}

bool TMf::RunDialog(FileDialog dialog) {
  QString& name = dialog == FileDialog::OpenLumaqFileDialog ? open_file_name_ : save_file_name_;
  if (dialog == FileDialog::OpenLumaqFileDialog && open_name_confirmed_) {
    open_name_confirmed_ = false;
    return true;
  }
  const std::optional<QString> chosen =
      dialog_runner_ ? dialog_runner_(dialog, name) : RunLumaqFileDialog(this, dialog, name);
  if (!chosen) return false;
  name = *chosen;
  return true;
}

std::string TMf::DialogFileName(FileDialog dialog) const {
  const QString& name =
      dialog == FileDialog::OpenLumaqFileDialog ? open_file_name_ : save_file_name_;
  return QFile::encodeName(name).toStdString();
}

}  // namespace lumaq
