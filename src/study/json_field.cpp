// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/json_field.h"

#include "study/plain_number.h"

namespace lumaq {

// A key under the root gets no dot, so "results" stays "results", while "extinctions" under
// "results[0]" becomes "results[0].extinctions". A missing key is reported with the child's path;
// a field that is not an object is reported with its own path.
JsonField JsonField::operator[](const char* key) const {
  if (!json_.is_object()) Refuse("not an object");
  const auto found = json_.find(key);
  const std::string path = path_.empty() ? key : path_ + "." + key;
  if (found == json_.end()) throw EField{path, "missing"};
  return JsonField(*found, path);
}

// Each item's path adds its index in brackets, so the third item of "results" is "results[2]". The
// items refer into the same parsed document.
std::vector<JsonField> JsonField::Items() const {
  if (!json_.is_array()) Refuse("not a list");
  std::vector<JsonField> items;
  for (std::size_t i = 0; i < json_.size(); ++i)
    items.emplace_back(json_[i], path_ + "[" + std::to_string(i) + "]");
  return items;
}

// Only JSON integers pass this check: a value written as 2.0 is a float to the parser and is
// refused, even when it is in range.
std::int64_t JsonField::Whole(std::int64_t min, std::int64_t max) const {
  if (!json_.is_number_integer()) Refuse("not a whole number");
  // Unsigned values past the signed range read as out of range, never wrapped.
  if (json_.is_number_unsigned() && json_.get<std::uint64_t>() > std::uint64_t(max))
    RefuseRange(min, max);
  const std::int64_t value = json_.get<std::int64_t>();
  if (value < min || value > max) RefuseRange(min, max);
  return value;
}

double JsonField::Real(double min, double max) const {
  if (!json_.is_number()) Refuse("not a number");
  const double value = json_.get<double>();
  // The negated test also refuses NaN, which fails every comparison. Integers pass the check above
  // and are read as doubles.
  if (!(value >= min && value <= max))
    Refuse("out of range (" + PlainNumber(min) + " to " + PlainNumber(max) + ")");
  return value;
}

std::optional<double> JsonField::OptionalReal(double min, double max) const {
  if (IsNull()) return std::nullopt;
  return Real(min, max);
}

std::string JsonField::Text() const {
  if (!json_.is_string()) Refuse("not a text");
  return json_.get<std::string>();
}

// Stops at the first item that is not a string and reports it with that item's path, e.g.
// "names[2]: not a text".
std::vector<std::string> JsonField::Texts() const {
  std::vector<std::string> texts;
  for (const JsonField& item : Items()) texts.push_back(item.Text());
  return texts;
}

void JsonField::RefuseRange(std::int64_t min, std::int64_t max) const {
  Refuse("out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
}

}  // namespace lumaq
