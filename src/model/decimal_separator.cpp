// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <langinfo.h>  // nl_langinfo_l, RADIXCHAR
#include <locale.h>    // newlocale, freelocale

#include "model/decimal_separator.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMAQ_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMAQ_LEAK_CHECKER 1
#endif

#ifdef LUMAQ_LEAK_CHECKER
// glibc's newlocale keeps its copy of LOCPATH for good when that variable is set (a few bytes
// a call, never reachable again); the leak checker of sanitized builds is told to let it be.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }
#endif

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
  // A point beyond ASCII (such as U+066B, two bytes in UTF-8) has no one-byte form: its first
  // byte alone would write a broken character into every number shown.
  const unsigned char first = radix != nullptr ? static_cast<unsigned char>(radix[0]) : 0;
  freelocale(user);
  return first != 0 && first < 0x80 ? static_cast<char>(first) : '.';
}

}  // namespace lumaq
