#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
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
#include <limits>  // std::numeric_limits

#include "model/decimal_separator.h"
#include "model/reset.h"
#include "model/run_driver.h"
#include "model/window_title.h"
#include "params/param_commands.h"
#include "ui/bevel.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/notes_window.h"
#include "ui/picture.h"
#include "ui/run_stopper.h"
#include "ui/text_bytes.h"
#include "ui/val_grid.h"
#include "ui/window_placement.h"

namespace lumaq {

namespace {

constexpr QSize kClientSize{632, 384};
constexpr int kTipMilliseconds = 2500;

// The stored widths are those of the texts in the face the window was drawn with. Where the
// nearest face here is wider, it is condensed until the text fits its stored width again, so
// the sentences still read around the input boxes and stay inside the window.
void FitLabelFont(QLabel* label, int width) {
  QFont font = label->font();
  int stretch = 100;
  while (stretch > 50 && QFontMetrics(font).horizontalAdvance(label->text()) > width) {
    stretch -= 2;
    font.setStretch(stretch);
  }
  label->setFont(font);
}

const char* StartText(Control control) { return FactsOf(control).start_text; }

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const char* text,
                  const QFont& font, const char* tip = nullptr) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  label->setFont(font);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  FitLabelFont(label, geometry.width());
  label->resize(std::max(geometry.width(), label->sizeHint().width()),
                std::max(geometry.height(), label->sizeHint().height()));
  if (tip) {
    label->setToolTip(QString::fromLatin1(tip));
    label->setToolTipDuration(kTipMilliseconds);
  }
  return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, QRect geometry, const char* text,
                   bool readOnly, const char* tip = nullptr) {
  auto* box = new QLineEdit(QString::fromLatin1(text), parent);
  box->setObjectName(name);
  box->setFont(SansFont(10));
  box->setGeometry(geometry);
  box->setReadOnly(readOnly);
  box->setMaxLength(std::numeric_limits<int>::max());  // no length limit
  // Output boxes can be clicked into, selected and copied, but Tab passes them by.
  box->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
  box->setCursorPosition(0);
  if (tip) {
    box->setToolTip(QString::fromLatin1(tip));
    box->setToolTipDuration(kTipMilliseconds);
  }
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const char* text,
                        const char* tip = nullptr) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  // Enter presses the focused button, as Space does.
  button->setAutoDefault(true);
  if (tip) {
    button->setToolTip(QString::fromLatin1(tip));
    button->setToolTipDuration(kTipMilliseconds);
  }
  return button;
}

}  // namespace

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

void TMf::BuildControls() {
  ClientScroll = new QScrollArea(this);
  ClientScroll->setObjectName("ClientScroll");
  ClientScroll->setFrameShape(QFrame::NoFrame);
  ClientScroll->setFocusPolicy(Qt::NoFocus);
  ClientScroll->setWidgetResizable(false);
  ClientScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ClientScroll);

  Client = new QWidget;
  Client->setObjectName("Client");
  Client->setFixedSize(kClientSize);
  QWidget* c = Client;

  const QFont pt10 = SansFont(10);
  const QFont pt9 = SansFont(9);
  const QFont pt10bold = SansFont(10, true);

  // Bevels first: they lie beneath everything else.
  Bevel2 = new Bevel(Bevel::Shape::Etched, c);
  Bevel2->setObjectName("Bevel2");
  Bevel2->setGeometry(120, 152, 497, 73);
  Bevel1 = new Bevel(Bevel::Shape::Sunken, c);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setGeometry(120, 240, 497, 132);

  // Table area.
  Label7 = MakeLabel(c, "Label7", {16, 6, 62, 16}, "FEMALES", pt10);
  Label13 = MakeLabel(
      c, "Label13", {216, 10, 385, 13},
      "Load or enter values in the table. Clicking on the table resets year counter to zero.", pt9);
  Label3 = MakeLabel(c, "Label3", {16, 27, 60, 16}, "Age class", pt10, "Year starts at birthday");
  Label4 = MakeLabel(c, "Label4", {16, 47, 96, 16}, "Natural mortality", pt10,
                     "% risk to one decimal place. Young up to age 1 also die.");
  Label5 = MakeLabel(
      c, "Label5", {16, 67, 94, 16}, "Added mortality", pt10,
      "% risks are used to derive overall risk, which is less than the sum of the two risks");
  Label6 = MakeLabel(c, "Label6", {16, 87, 98, 16}, "Births of females", pt10,
                     "% chance of a female calf");
  Label8 = MakeLabel(c, "Label8", {16, 107, 96, 16}, "N at start of year", pt10,
                     "All numbers relate to females only");
  ValGrid = new lumaq::ValGrid(c);
  ValGrid->setObjectName("ValGrid");
  ValGrid->setGeometry(120, 24, 497, 104);
  BCfracLabel = MakeLabel(c, "BCfracLabel", {219, 128, 182, 13}, StartText(Control::BCfracLabel),
                          pt9, "= % of the sum of risks * number in each year class");

  // Run block. The input boxes lie over the blank stretches of the sentences around them.
  Label9 = MakeLabel(
      c, "Label9", {128, 169, 135, 16}, "Run for                 year(s)", pt10,
      "if Trials (below) is set to 1 you can step through the simulation 1 or more years at a "
      "time");
  Runsbox = MakeBox(c, "Runsbox", {176, 165, 41, 24}, StartText(Control::Runsbox), false);
  Label21 = MakeLabel(c, "Label21", {147, 192, 111, 16}, "Run                 trial(s)", pt10,
                      "The same starting population is used in each trial, and shown at the end");
  NofTrialsBox =
      MakeBox(c, "NofTrialsBox", {176, 189, 41, 24}, StartText(Control::NofTrialsBox), false);
  StartBtn = MakeButton(c, "StartBtn", {312, 168, 73, 25}, StartText(Control::StartBtn));
  StartBtn->setFont(SansFont(8));
  {
    QPalette black = StartBtn->palette();
    black.setColor(QPalette::ButtonText, Qt::black);
    StartBtn->setPalette(black);
  }
  ProgressBar1 = new QProgressBar(c);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(280, 200, 137, 17);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setFocusPolicy(Qt::NoFocus);
  LoadBtn = MakeButton(c, "LoadBtn", {440, 160, 73, 25}, "Load values",
                       "Loads values for all parameters from an  *.lmq file");
  SaveBtn = MakeButton(c, "SaveBtn", {440, 192, 73, 25}, "Save values",
                       "Saves start parameters to an *.lmq file");
  InfoBtn = MakeButton(c, "InfoBtn", {528, 160, 73, 25}, "Notes");
  CloseBtn = MakeButton(c, "CloseBtn", {528, 192, 73, 25}, "Exit");

  // Results block.
  Label1 = MakeLabel(c, "Label1", {128, 248, 163, 16}, "Changes   -  in last year", pt10bold);
  Label16 = MakeLabel(c, "Label16", {400, 248, 153, 16}, "- in all trial sequences", pt10bold);
  Label2 = MakeLabel(c, "Label2", {128, 274, 182, 16}, "Total of females at start of year", pt10);
  OldPopBox = MakeBox(c, "OldPopBox", {320, 272, 57, 24}, StartText(Control::OldPopBox), true);
  Label10 = MakeLabel(c, "Label10", {128, 300, 180, 16}, "Total of females at end of year", pt10);
  NewPopBox = MakeBox(c, "NewPopBox", {320, 296, 57, 24}, StartText(Control::NewPopBox), true);
  Label11 = MakeLabel(c, "Label11", {128, 324, 108, 16}, "Growth in last year", pt10);
  YearGrowthBox =
      MakeBox(c, "YearGrowthBox", {320, 320, 57, 24}, StartText(Control::YearGrowthBox), true);
  Label12 = MakeLabel(c, "Label12", {128, 348, 181, 16}, "Growth since start of sequence", pt10,
                      "shown for single trial sequences only");
  OverallGrowthBox = MakeBox(c, "OverallGrowthBox", {320, 344, 57, 24},
                             StartText(Control::OverallGrowthBox), true);
  TrialsRunLbl =
      MakeLabel(c, "TrialsRunLbl", {400, 275, 70, 16}, StartText(Control::TrialsRunLbl), pt10);
  Label15 = MakeLabel(c, "Label15", {400, 310, 98, 16}, "Annual % growth", pt10);
  Label19 = MakeLabel(c, "Label19", {509, 300, 34, 16}, "mean", pt10,
                      "This is the 'compound interest' rate");
  MeanAnnGrowthBox =
      MakeBox(c, "MeanAnnGrowthBox", {552, 296, 57, 24}, StartText(Control::MeanAnnGrowthBox), true,
              "Mean of all years since RUN started. ");
  Label14 = MakeLabel(c, "Label14", {488, 324, 55, 16}, "variance ", pt10,
                      "of % growth for each year run");
  Varbox = MakeBox(c, "Varbox", {552, 320, 57, 24}, StartText(Control::Varbox), true,
                   "Mean of all years since RUN started. ");
  ExtinctLbl = MakeLabel(c, "ExtinctLbl", {400, 348, 63, 16}, "Extinctions", pt10);
  ExtinctionsBox =
      MakeBox(c, "ExtinctionsBox", {552, 344, 57, 24}, StartText(Control::ExtinctionsBox), true,
              "Female population reached zero");

  // Left column: the picture button and the credits it reveals while a mouse button is held.
  ByLbl1 = MakeLabel(c, "ByLbl1", {25, 192, 67, 27}, StartText(Control::ByLbl1), SerifFont(18));
  ByLbl2 = MakeLabel(c, "ByLbl2", {26, 224, 63, 13}, StartText(Control::ByLbl2), font());
  Bylbl3 = MakeLabel(c, "Bylbl3", {22, 240, 70, 13}, StartText(Control::Bylbl3), font());
  BitBtn1 = MakeButton(c, "BitBtn1", {8, 264, 97, 49}, "");
  BitBtn1->setAutoDefault(false);  // Space and Enter on the picture button show nothing
  BitBtn1->setIcon(QIcon(SelkarnPicture()));
  BitBtn1->setIconSize({86, 40});

  // The input boxes lie over their sentences.
  Runsbox->raise();
  NofTrialsBox->raise();

  // The controls the model reaches, found by their names once; hidden as they start.
  for (const ControlFacts& facts : kControls) {
    QWidget* widget = Client->findChild<QWidget*>(facts.name);
    control_widgets_[static_cast<std::size_t>(facts.control)] = widget;
    if (widget && !facts.starts_visible) widget->hide();
  }

  ClientScroll->setWidget(Client);
  // The focus order; output boxes and the progress bar are no tab stops.
  QWidget::setTabOrder(ValGrid, Runsbox);
  QWidget::setTabOrder(Runsbox, NofTrialsBox);
  QWidget::setTabOrder(NofTrialsBox, StartBtn);
  QWidget::setTabOrder(StartBtn, LoadBtn);
  QWidget::setTabOrder(LoadBtn, SaveBtn);
  QWidget::setTabOrder(SaveBtn, CloseBtn);
  QWidget::setTabOrder(CloseBtn, BitBtn1);
  QWidget::setTabOrder(BitBtn1, InfoBtn);
  // The table holds the focus when the window is first activated.
  ValGrid->setFocus(Qt::OtherFocusReason);
}

void TMf::WireEvents() {
  auto wire = [this](QPushButton* button, void (TMf::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
  };
  wire(StartBtn, &TMf::StartBtnClick);
  wire(LoadBtn, &TMf::LoadBtnClick);
  wire(SaveBtn, &TMf::SaveBtnClick);
  wire(InfoBtn, &TMf::InfoBtnClick);
  wire(CloseBtn, &TMf::CloseBtnClick);
  auto reset = [this] { RunHandler([this] { ValGridExit(); }); };
  connect(ValGrid, &lumaq::ValGrid::Click, this, reset);
  connect(ValGrid, &lumaq::ValGrid::Exit, this, reset);
  BitBtn1->installEventFilter(this);
  // Keys no rule of the table or its editor uses, so a keyboard alone reaches the buttons.
  AddShortcut(StartBtn, QKeySequence(Qt::Key_F5));
  AddShortcut(LoadBtn, QKeySequence(Qt::CTRL | Qt::Key_O));
  AddShortcut(SaveBtn, QKeySequence(Qt::CTRL | Qt::Key_S));
  AddShortcut(InfoBtn, QKeySequence(Qt::Key_F1));
}

void TMf::AddShortcut(QPushButton* button, const QKeySequence& keys) {
  auto* shortcut = new QShortcut(keys, this);
  shortcut->setObjectName(button->objectName() + "Shortcut");
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this, button] { PressByKey(button); });
  const QString key = "(" + keys.toString(QKeySequence::NativeText) + ")";
  button->setToolTip(button->toolTip().isEmpty() ? key : button->toolTip() + " " + key);
  button->setToolTipDuration(kTipMilliseconds);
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
  // with it and gives the program one task-bar entry.
  winId();
  notes_->winId();
  notes_->windowHandle()->setTransientParent(windowHandle());
}

void TMf::LoadFile(const QString& path) {
  // Like a press, the focus change comes first, and a failure in it ends the command.
  const int failures = FailuresShown();
  LoadBtn->setFocus(Qt::OtherFocusReason);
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
  try {
    lumaq::StartBtnClick(state_, *this, clock_, &stopper);
  } catch (...) {
    if (stopper.CloseRequested()) CloseBtnClick();
    throw;
  }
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
  if (watched == BitBtn1) {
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
            BitBtn1->rect().contains(release->position().toPoint()))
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

void TMf::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::LocaleChange:
      SetDecimalSeparator(DecimalSeparatorFromLocale());
      break;
    case QEvent::WindowStateChange:
      // The notes window goes with the main window when it is minimized and comes back with it.
      if (notes_ && isMinimized() && notes_->isVisible()) {
        notes_hidden_by_minimize_ = true;
        notes_->hide();
      } else if (notes_ && !isMinimized() && notes_hidden_by_minimize_) {
        notes_hidden_by_minimize_ = false;
        notes_->show();
      }
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

// WindowSurface.

std::string TMf::Cell(int column, int row) const { return ValGrid->Cell(column, row); }

void TMf::SetCell(int column, int row, const std::string& text) {
  ValGrid->SetCell(column, row, text);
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

void TMf::SetTitle(const std::string& title) { setWindowTitle(FromBytes(title)); }

void TMf::SetVisible(Control control, bool visible) {
  QWidget* widget = ControlWidget(control);
  if (!widget || widget->isVisibleTo(Client) == visible) return;
  widget->setVisible(visible);
  if (control == Control::ProgressBar1 && widget->isVisible()) widget->repaint();
}

void TMf::SetProgressMaximum(std::int32_t maximum) {
  CheckProgressMaximum(maximum);
  progress_maximum_ = maximum;
  // A range of 0 to 0 would make the bar a busy indicator: show it empty instead.
  ProgressBar1->setRange(0, std::max(maximum, 1));
  ProgressBar1->setValue(std::clamp(progress_position_, 0, maximum));
}

void TMf::SetProgressPosition(std::int32_t position) {
  progress_position_ = position;
  // The bar paints itself at once when its fill changes, and only then: a run of many short
  // trials is not slowed by a paint per trial.
  ProgressBar1->setValue(std::clamp(position, 0, progress_maximum_));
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
