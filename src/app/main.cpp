// The program entry: the floating-point environment, the decimal separator of the user's
// locale, the application with its catch-all, the main window (which fills the table and
// resets the model as it is created), then the notes window, hidden, then the event loop.
#include <clocale>  // setlocale

#include "model/extended.h"
#include "model/number_text.h"
#include "ui/lumaq_application.h"
#include "ui/main_window.h"
#include "ui/notes_window.h"

int main(int argc, char* argv[]) {
  lumaq::InitFloatingPoint();
  lumaq::LumaqApplication app(argc, argv);
  // The application sets the C library's locale from the environment; the number texts only
  // take the decimal separator from it.
  lumaq::SetDecimalSeparator(lumaq::DecimalSeparatorFromLocale());
  std::setlocale(LC_NUMERIC, "C");
  lumaq::TMf mf;
  lumaq::TAboutForm about_form;
  mf.SetNotesWindow(&about_form);
  mf.show();
  return app.exec();
}
