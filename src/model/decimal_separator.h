// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator that FormatGeneral3 writes: the user's regional setting, read at
// start-up and again when the settings change.
#pragma once

namespace lumaq {

// The separator written now ("." until set).
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The first character of the user's LC_NUMERIC decimal point, or "." when it can't be read or
// is no ASCII character. The process's global locale is left as it is.
char DecimalSeparatorFromLocale();

// Sets the separator for its lifetime and puts the former one back when it ends, however the
// scope is left (a failed test check included).
class ScopedDecimalSeparator {
 public:
  explicit ScopedDecimalSeparator(char separator) : former_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~ScopedDecimalSeparator() { SetDecimalSeparator(former_); }
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

 private:
  char former_;
};

}  // namespace lumaq
