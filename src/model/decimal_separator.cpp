#include <langinfo.h>  // nl_langinfo_l, RADIXCHAR
#include <locale.h>    // newlocale, freelocale

#include "model/number_text.h"

namespace lumaq {

namespace {

// Written at start-up and when the regional settings change, read by FormatGeneral3; both on
// the one thread of the window.
char g_decimal_separator = '.';

}  // namespace

char DecimalSeparator() { return g_decimal_separator; }

void SetDecimalSeparator(char separator) { g_decimal_separator = separator; }

char DecimalSeparatorFromLocale() {
  // A locale object of its own, so the process's global locale stays as it is.
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  const char separator = radix != nullptr && radix[0] != '\0' ? radix[0] : '.';
  freelocale(user);
  return separator;
}

}  // namespace lumaq
