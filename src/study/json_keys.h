// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of each JSON object this program writes, one table per type that writing and
// reading both go through: each key with the text of its value (numbers as PlainNumber gives
// them, the layout as the files have always had it, so their bytes stay) and, where the
// program reads the key back, how its value is read and checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/plain_number.h"

namespace lumaq {

class JsonField;  // json_field.h

template <typename T>
struct JsonKey {
  const char* name = "";
  // The value's JSON text.
  std::string (*write)(const T&) = nullptr;
  // Whether the key is written; null: always.
  bool (*present)(const T&) = nullptr;
  // Reads the value into the object; null where the program never reads the key back.
  void (*read)(const JsonField&, T&) = nullptr;
  // On reading, a key that older files lack, or that is written only sometimes: left as it is
  // when absent.
  bool optional = false;
  // Whether the key opens a line of its own, in layouts that set some keys on new lines.
  bool new_line = false;
};

// How the items of an object or a list are joined. An item of a key that opens a line follows
// `line_separator` rather than `separator`.
struct JsonLayout {
  std::string_view open, separator, close;
  std::string_view line_separator = separator;
};

// {"a": 1, "b": 2} and [1, 2].
inline constexpr JsonLayout kJsonObject{"{", ", ", "}"};
inline constexpr JsonLayout kJsonList{"[", ", ", "]"};
// A file's object: its keys one a line, two blanks in.
inline constexpr JsonLayout kJsonFile{"{\n  ", ",\n  ", "\n}\n"};

// An object's "key": value texts in order.
struct JsonMember {
  std::string_view name;
  std::string value;
  bool new_line = false;
};
using JsonMembers = std::vector<JsonMember>;

// The members of `value` by the table `keys`, after those already in `members`.
template <typename T, typename Keys>
void AddJsonMembers(JsonMembers& members, const T& value, const Keys& keys) {
  for (const JsonKey<T>& key : keys)
    if (!key.present || key.present(value))
      members.push_back({key.name, key.write(value), key.new_line});
}

// The members as an object.
std::string JoinJsonMembers(const JsonMembers& members, const JsonLayout& layout = kJsonObject);

// `value` as an object with the keys of the table.
template <typename T, typename Keys>
std::string WriteJson(const T& value, const Keys& keys, const JsonLayout& layout = kJsonObject) {
  JsonMembers members;
  AddJsonMembers(members, value, keys);
  return JoinJsonMembers(members, layout);
}

// The texts as a list; "[]" when there is none.
std::string JoinJsonList(const std::vector<std::string>& items,
                         const JsonLayout& layout = kJsonList);

// The items as a list, each written by `write`.
template <typename Items, typename Write>
std::string WriteJsonList(const Items& items, Write write, const JsonLayout& layout = kJsonList) {
  std::vector<std::string> texts;
  for (const auto& item : items) texts.push_back(write(item));
  return JoinJsonList(texts, layout);
}

// The number texts of the files: PlainNumber, and null for what is not there.
std::string JsonReal(const std::optional<double>& value);
std::string JsonWhole(std::int64_t value);
std::string JsonWhole(const std::optional<std::int64_t>& value);
// The texts as a list of JSON strings on one line.
std::string JsonStrings(const std::vector<std::string>& texts);

}  // namespace lumaq
