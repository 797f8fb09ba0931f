// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/json_text.h"

#include "model/utf8_text.h"

namespace lumaq {

namespace {

void AppendEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  // Validity is checked once for the whole text. A single invalid sequence makes every byte from
  // 0x80 up be escaped, while a valid text keeps its multibyte sequences byte for byte.
  const bool utf8 = IsValidUtf8(bytes);
  std::string out = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Control bytes that have no short escape, such as 0x01, go through AppendEscape.
        if (byte < 0x20 || (byte >= 0x80 && !utf8))
          AppendEscape(out, byte);
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace lumaq
