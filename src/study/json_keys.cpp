// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/json_keys.h"

#include "study/json_text.h"

namespace lumaq {

// Every member but the first is preceded by a separator chosen by that member's own new_line flag.
// Names are escaped here; values are already JSON text and go in as given. With kJsonFile, each
// member starts its own line two blanks in, and the text ends with a newline after the brace.
std::string JoinJsonMembers(const JsonMembers& members, const JsonLayout& layout) {
  std::string out(layout.open);
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i) out += members[i].new_line ? layout.line_separator : layout.separator;
    out += JsonString(members[i].name) + ": " + members[i].value;
  }
  return out += layout.close;
}

std::string JoinJsonList(const std::vector<std::string>& items, const JsonLayout& layout) {
  // An empty list is "[]" whatever the layout, so a multi-line layout never writes an opening and
  // closing with nothing between them.
  if (items.empty()) return "[]";
  std::string out(layout.open);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += layout.separator;
    out += items[i];
  }
  return out += layout.close;
}

std::string JsonReal(const std::optional<double>& value) {
  return value ? PlainNumber(*value) : "null";
}

std::string JsonWhole(std::int64_t value) { return std::to_string(value); }

std::string JsonWhole(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  for (const std::string& text : texts) items.push_back(JsonString(text));
  return JoinJsonList(items);
}

}  // namespace lumaq
