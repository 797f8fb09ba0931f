// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: --help, --version and bad arguments answered without a window (nor a
// display); then the floating-point
// environment, the decimal separator of the user's locale, the application with its catch-all,
// the main window (which fills the table and resets the model as it is created), the notes
// window, hidden, the parameter file given on the command line, and the event loop.
#include <QFile>

#include <clocale>  // setlocale
#include <cstdio>
#include <string>
#include <vector>

#include "app/lumaq_options.h"
#include "app/print_text.h"
#include "model/decimal_separator.h"
#include "model/draw_counter_choice.h"
#include "model/extended.h"
#include "ui/lumaq_application.h"
#include "ui/main_window.h"
#include "ui/notes_window.h"

namespace {

using lumaq::Print;

// --help and --version: their text on standard output, flushed; 1 when it could not be written.
int Answer(const std::string& text) {
  Print(stdout, text);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

lumaq::LumaqCommand ParseArguments(int argc, char* argv[]) {
  return lumaq::ParseLumaqArguments(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace

int main(int argc, char* argv[]) {
  using Action = lumaq::LumaqCommand::Action;
  // Before the application object, so that these work without a display (which Qt would
  // need before it could take out its own options).
  const lumaq::LumaqCommand early = lumaq::ParseLumaqArguments(
      lumaq::WithoutQtOptions(std::vector<std::string>(argv + 1, argv + argc)));
  if (early.action == Action::kHelp) return Answer(lumaq::LumaqHelp());
  if (early.action == Action::kVersion) return Answer(lumaq::LumaqVersion());
  if (early.action == Action::kUsageError) {
    Print(stderr, "lumaq: " + early.error + "\n" + lumaq::LumaqUsage());
    return 2;
  }

  // A counter forced by LUMAQ_COUNTER that cannot run here: no window rather than runs counted
  // otherwise than asked.
  if (const std::string& refusal = lumaq::CounterChoiceOfEnvironment().Refusal; !refusal.empty()) {
    Print(stderr, "lumaq: " + refusal + "\n");
    return 2;
  }
  lumaq::InitFloatingPoint();
  lumaq::LumaqApplication app(argc, argv);
  const lumaq::LumaqCommand command = ParseArguments(argc, argv);
  if (command.action == Action::kHelp) return Answer(lumaq::LumaqHelp());
  if (command.action == Action::kVersion) return Answer(lumaq::LumaqVersion());
  if (command.action == Action::kUsageError) {
    Print(stderr, "lumaq: " + command.error + "\n" + lumaq::LumaqUsage());
    return 2;
  }
  // The application sets the C library's locale from the environment; the number texts only
  // take the decimal separator from it.
  lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
  std::setlocale(LC_NUMERIC, "C");
  lumaq::TMf mf;
  lumaq::TAboutForm about_form;
  mf.SetNotesWindow(&about_form);
  mf.show();
  if (!command.file.empty()) mf.LoadFile(QFile::decodeName(command.file.c_str()));
  return app.exec();
}
