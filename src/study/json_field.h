// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A value of a JSON file this program wrote, read back only through checks: a field of the
// wrong type or out of its range is refused with its place ("results[0].extinctions: not a
// whole number"), so that nothing in a file is trusted.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "study/json_keys.h"

namespace lumaq {

// A field that is not as this program writes it.
struct EField {
  std::string path;  // "scenarios[0].results[0].extinctions"
  std::string problem;
};

// A value with where it sits. It refers to the parsed document, which must outlive it.
class JsonField {
 public:
  JsonField(const nlohmann::json& json, std::string path) : json_(json), path_(std::move(path)) {}

  // The value under `key`; throws EField when this is no object or has no such key.
  JsonField operator[](const char* key) const;
  bool Has(const char* key) const { return json_.is_object() && json_.contains(key); }
  // The items of a list.
  std::vector<JsonField> Items() const;
  bool IsNull() const { return json_.is_null(); }
  std::int64_t Whole(std::int64_t min, std::int64_t max) const;
  double Real(double min, double max) const;
  std::optional<double> OptionalReal(double min, double max) const;
  std::string Text() const;
  std::vector<std::string> Texts() const;
  const nlohmann::json& json() const { return json_; }
  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void Refuse(const std::string& problem) const { throw EField{path_, problem}; }
  [[noreturn]] void RefuseRange(std::int64_t min, std::int64_t max) const;

  const nlohmann::json& json_;
  std::string path_;
};

// Reads the keys of the table that have a reader into `value`, in the table's order.
template <typename T, typename Keys>
void ReadJson(const JsonField& object, const Keys& keys, T& value) {
  for (const JsonKey<T>& key : keys) {
    if (!key.read || (key.optional && !object.Has(key.name))) continue;
    key.read(object[key.name], value);
  }
}

}  // namespace lumaq
