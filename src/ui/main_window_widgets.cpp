// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window_widgets.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>

#include <algorithm>
#include <array>
#include <limits>  // std::numeric_limits
#include <map>
#include <string_view>

#include "model/controls.h"
#include "model/table_rows.h"
#include "ui/bevel.h"
#include "ui/fonts.h"
#include "ui/picture.h"
#include "ui/val_grid.h"

namespace lumaq {

namespace {

enum class WidgetKind {
  Label,          // a sentence, sized to its text and never below its stored size
  InputBox,       // a box the user types into; a tab stop
  OutputBox,      // a read-only box the program writes; clicked into, selected, copied
  Button,         // Enter and Space press it when it has the focus
  PictureButton,  // the Selkarn drawing; Enter and Space do nothing on it
  ProgressBar,    // no text, no focus
  EtchedBevel,    // a frame beneath the labels
  SunkenBevel,
  Table,  // the parameter table
};

enum class Face {
  Inherited,  // the window's face, not set on the widget itself
  Sans8,
  Sans9,
  Sans10,
  Sans10Bold,
  Serif18,
};

struct WidgetRow {
  WidgetKind kind;
  const char* name;  // its object name
  QRect geometry;    // its place in the client area, as stored
  const char* text;  // its start text; nullptr for one without text
  Face face;
  const char* tip = nullptr;   // its tip; nullptr for none
  const char* keys = nullptr;  // the keys that press it, in portable text; nullptr for none
  int tab = 0;                 // its place in the tab order, from 1; 0 when it has none there
};

// The row of a control the model reaches: its name and start text are the control's.
constexpr WidgetRow ControlRow(Control control, WidgetKind kind, QRect geometry, Face face,
                               const char* tip = nullptr, const char* keys = nullptr, int tab = 0) {
  return {kind, ControlName(control), geometry, FactsOf(control).start_text, face, tip, keys, tab};
}

using enum WidgetKind;

// Every widget of the client area in the order they are made: each lies over those before it.
constexpr std::array kWidgets = {
    // Bevels first: they lie beneath everything else.
    WidgetRow{EtchedBevel, "Bevel2", {120, 152, 497, 73}, nullptr, Face::Inherited},
    WidgetRow{SunkenBevel, "Bevel1", {120, 240, 497, 132}, nullptr, Face::Inherited},

    // Table area.
    WidgetRow{Label, "Label7", {16, 6, 62, 16}, "FEMALES", Face::Sans10},
    WidgetRow{Label,
              "Label13",
              {216, 10, 385, 13},
              "Load or enter values in the table. Clicking on the table resets year counter to "
              "zero.",
              Face::Sans9},
    WidgetRow{Label,
              "Label3",
              {16, 27, 60, 16},
              kTableRows[0].label,
              Face::Sans10,
              "Year starts at birthday"},
    WidgetRow{Label,
              "Label4",
              {16, 47, 96, 16},
              kTableRows[1].label,
              Face::Sans10,
              "% risk to one decimal place. Young up to age 1 also die."},
    WidgetRow{Label,
              "Label5",
              {16, 67, 94, 16},
              kTableRows[2].label,
              Face::Sans10,
              "% risks are used to derive overall risk, which is less than the sum of the two "
              "risks"},
    WidgetRow{Label,
              "Label6",
              {16, 87, 98, 16},
              kTableRows[3].label,
              Face::Sans10,
              "% chance of a female calf"},
    WidgetRow{Label,
              "Label8",
              {16, 107, 96, 16},
              kTableRows[4].label,
              Face::Sans10,
              "All numbers relate to females only"},
    WidgetRow{Table, kGridName, {120, 24, 497, 104}, nullptr, Face::Inherited, nullptr, nullptr, 1},
    ControlRow(Control::BCfracLabel, Label, {219, 128, 182, 13}, Face::Sans9,
               "= % of the sum of risks * number in each year class"),

    // Run block; its input boxes come last, over the blank stretches of these sentences.
    WidgetRow{Label,
              "Label9",
              {128, 169, 135, 16},
              "Run for                 year(s)",
              Face::Sans10,
              "if Trials (below) is set to 1 you can step through the simulation 1 or more years "
              "at a time"},
    WidgetRow{Label,
              "Label21",
              {147, 192, 111, 16},
              "Run                 trial(s)",
              Face::Sans10,
              "The same starting population is used in each trial, and shown at the end"},
    ControlRow(Control::StartBtn, Button, {312, 168, 73, 25}, Face::Sans8,
               "F5 runs; F6 shows the charts of the last run", "F5", 4),
    ControlRow(Control::ProgressBar1, ProgressBar, {280, 200, 137, 17}, Face::Inherited),
    WidgetRow{Button,
              kLoadButtonName,
              {440, 160, 73, 25},
              "Load values",
              Face::Inherited,
              "Loads values for all parameters from an  *.lmq file",
              "Ctrl+O",
              5},
    WidgetRow{Button,
              kSaveButtonName,
              {440, 192, 73, 25},
              "Save values",
              Face::Inherited,
              "Saves start parameters to an *.lmq file",
              "Ctrl+S",
              6},
    WidgetRow{
        Button, kNotesButtonName, {528, 160, 73, 25}, "Notes", Face::Inherited, nullptr, "F1", 9},
    WidgetRow{
        Button, kExitButtonName, {528, 192, 73, 25}, "Exit", Face::Inherited, nullptr, nullptr, 7},

    // Results block.
    WidgetRow{Label, "Label1", {128, 248, 163, 16}, "Changes   -  in last year", Face::Sans10Bold},
    WidgetRow{Label, "Label16", {400, 248, 153, 16}, "- in all trial sequences", Face::Sans10Bold},
    WidgetRow{
        Label, "Label2", {128, 274, 182, 16}, "Total of females at start of year", Face::Sans10},
    ControlRow(Control::OldPopBox, OutputBox, {320, 272, 57, 24}, Face::Sans10),
    WidgetRow{
        Label, "Label10", {128, 300, 180, 16}, "Total of females at end of year", Face::Sans10},
    ControlRow(Control::NewPopBox, OutputBox, {320, 296, 57, 24}, Face::Sans10),
    WidgetRow{Label, "Label11", {128, 324, 108, 16}, "Growth in last year", Face::Sans10},
    ControlRow(Control::YearGrowthBox, OutputBox, {320, 320, 57, 24}, Face::Sans10),
    WidgetRow{Label,
              "Label12",
              {128, 348, 181, 16},
              "Growth since start of sequence",
              Face::Sans10,
              "shown for single trial sequences only"},
    ControlRow(Control::OverallGrowthBox, OutputBox, {320, 344, 57, 24}, Face::Sans10),
    ControlRow(Control::TrialsRunLbl, Label, {400, 275, 70, 16}, Face::Sans10),
    WidgetRow{Label, "Label15", {400, 310, 98, 16}, "Annual % growth", Face::Sans10},
    WidgetRow{Label,
              "Label19",
              {509, 300, 34, 16},
              "mean",
              Face::Sans10,
              "This is the 'compound interest' rate"},
    ControlRow(Control::MeanAnnGrowthBox, OutputBox, {552, 296, 57, 24}, Face::Sans10,
               "Mean of all years since RUN started. "),
    WidgetRow{Label,
              "Label14",
              {488, 324, 55, 16},
              "variance ",
              Face::Sans10,
              "of % growth for each year run"},
    ControlRow(Control::Varbox, OutputBox, {552, 320, 57, 24}, Face::Sans10,
               "Mean of all years since RUN started. "),
    WidgetRow{Label, "ExtinctLbl", {400, 348, 63, 16}, "Extinctions", Face::Sans10},
    ControlRow(Control::ExtinctionsBox, OutputBox, {552, 344, 57, 24}, Face::Sans10,
               "Female population reached zero"),

    // Left column: the picture button and the credits it reveals while a mouse button is held.
    ControlRow(Control::ByLbl1, Label, {25, 192, 67, 27}, Face::Serif18),
    ControlRow(Control::ByLbl2, Label, {26, 224, 63, 13}, Face::Sans8),
    ControlRow(Control::Bylbl3, Label, {22, 240, 70, 13}, Face::Sans8),
    WidgetRow{PictureButton,
              kPictureButtonName,
              {8, 264, 97, 49},
              "",
              Face::Inherited,
              nullptr,
              nullptr,
              8},

    // The input boxes of the run block, over their sentences.
    ControlRow(Control::Runsbox, InputBox, {176, 165, 41, 24}, Face::Sans10, nullptr, nullptr, 2),
    ControlRow(Control::NofTrialsBox, InputBox, {176, 189, 41, 24}, Face::Sans10, nullptr, nullptr,
               3),
};

// Each control the model reaches stands in the table exactly once.
constexpr bool EachControlOnce() {
  for (const ControlFacts& facts : kControls) {
    int rows = 0;
    for (const WidgetRow& row : kWidgets) rows += std::string_view(row.name) == facts.name;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(EachControlOnce());

// The tab places run 1, 2, 3... without a gap or a place taken twice.
constexpr bool TabPlacesRunFromOne() {
  int stops = 0;
  for (const WidgetRow& row : kWidgets) stops += row.tab > 0;
  for (int place = 1; place <= stops; ++place) {
    int rows = 0;
    for (const WidgetRow& row : kWidgets) rows += row.tab == place;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(TabPlacesRunFromOne());

QFont FontOf(Face face) {
  switch (face) {
    case Face::Sans8:
      return SansFont(8);
    case Face::Sans9:
      return SansFont(9);
    case Face::Sans10:
      return SansFont(10);
    case Face::Sans10Bold:
      return SansFont(10, true);
    case Face::Serif18:
      return SerifFont(18);
    case Face::Inherited:
      break;
  }
  return {};
}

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

QWidget* MakeLabel(QWidget* parent, const WidgetRow& row) {
  auto* label = new QLabel(QString::fromLatin1(row.text), parent);
  label->setFont(FontOf(row.face));
  label->setGeometry(row.geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  FitLabelFont(label, row.geometry.width());
  label->resize(std::max(row.geometry.width(), label->sizeHint().width()),
                std::max(row.geometry.height(), label->sizeHint().height()));
  return label;
}

QWidget* MakeBox(QWidget* parent, const WidgetRow& row) {
  const bool read_only = row.kind == WidgetKind::OutputBox;
  auto* box = new QLineEdit(QString::fromLatin1(row.text), parent);
  box->setFont(FontOf(row.face));
  box->setGeometry(row.geometry);
  box->setReadOnly(read_only);
  box->setMaxLength(std::numeric_limits<int>::max());  // no length limit
  // Output boxes can be clicked into, selected and copied, but Tab passes them by.
  box->setFocusPolicy(read_only ? Qt::ClickFocus : Qt::StrongFocus);
  box->setCursorPosition(0);
  return box;
}

QWidget* MakeButton(QWidget* parent, const WidgetRow& row) {
  auto* button = new QPushButton(QString::fromLatin1(row.text), parent);
  button->setGeometry(row.geometry);
  if (row.face != Face::Inherited) button->setFont(FontOf(row.face));
  if (row.kind == WidgetKind::PictureButton) {
    button->setAutoDefault(false);  // Space and Enter on the picture button show nothing
    button->setIcon(QIcon(SelkarnPicture()));
    button->setIconSize({86, 40});
  } else {
    button->setAutoDefault(true);  // Enter presses the focused button, as Space does
  }
  return button;
}

QWidget* MakeProgressBar(QWidget* parent, const WidgetRow& row) {
  auto* bar = new QProgressBar(parent);
  bar->setGeometry(row.geometry);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}

QWidget* Placed(QWidget* widget, const WidgetRow& row) {
  widget->setGeometry(row.geometry);
  return widget;
}

QWidget* MakeWidget(QWidget* parent, const WidgetRow& row) {
  switch (row.kind) {
    case WidgetKind::Label:
      return MakeLabel(parent, row);
    case WidgetKind::InputBox:
    case WidgetKind::OutputBox:
      return MakeBox(parent, row);
    case WidgetKind::Button:
    case WidgetKind::PictureButton:
      return MakeButton(parent, row);
    case WidgetKind::ProgressBar:
      return MakeProgressBar(parent, row);
    case WidgetKind::EtchedBevel:
      return Placed(new Bevel(Bevel::Shape::Etched, parent), row);
    case WidgetKind::SunkenBevel:
      return Placed(new Bevel(Bevel::Shape::Sunken, parent), row);
    case WidgetKind::Table:
      return Placed(new ValGrid(parent), row);
  }
  return nullptr;
}

}  // namespace

void MakeMainWindowWidgets(QWidget* client,
                           const std::function<void(QPushButton*, const QKeySequence&)>& bind_key) {
  std::map<int, QWidget*> tab_stops;
  for (const WidgetRow& row : kWidgets) {
    QWidget* widget = MakeWidget(client, row);
    widget->setObjectName(row.name);
    QString tip = row.tip ? QString::fromLatin1(row.tip) : QString();
    if (row.keys) {
      // The keys follow the tip's text, as "(F5)", unless the tip names them already.
      const QKeySequence keys(QString::fromLatin1(row.keys), QKeySequence::PortableText);
      const QString named = "(" + keys.toString(QKeySequence::NativeText) + ")";
      if (!tip.contains(keys.toString(QKeySequence::NativeText)))
        tip = tip.isEmpty() ? named : tip + " " + named;
      bind_key(static_cast<QPushButton*>(widget), keys);
    }
    if (!tip.isEmpty()) {
      widget->setToolTip(tip);
      widget->setToolTipDuration(kTipMilliseconds);
    }
    if (row.tab > 0) tab_stops[row.tab] = widget;
  }
  // The controls the model reaches that start hidden.
  for (const ControlFacts& facts : kControls)
    if (!facts.starts_visible)
      if (QWidget* widget = client->findChild<QWidget*>(facts.name)) widget->hide();
  // The focus order; output boxes and the progress bar are no tab stops.
  QWidget* previous = nullptr;
  for (const auto& [place, widget] : tab_stops) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace lumaq
