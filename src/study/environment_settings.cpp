// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/environment_settings.h"

#include <charconv>
#include <map>
#include <utility>

#include "model/table_rows.h"
#include "study/plain_number.h"

namespace lumaq {

namespace {

// A plain decimal number ("5", "2.5", "-0.3" where negatives are allowed), nothing else: no
// exponent, no blank, no locale.
std::optional<long double> PlainDecimal(std::string_view text, bool negative_allowed) {
  // Skips one leading minus only where it is allowed; every other character must then be a digit
  // or the first point, so "1.2.3", "2e3" and " 5" fail, and "." or a lone "-" fail for having no
  // digit.
  std::size_t i = 0;
  if (negative_allowed && !text.empty() && text[0] == '-') i = 1;
  bool digits = false, point = false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9')
      digits = true;
    else if (text[j] == '.' && !point)
      point = true;
    else
      return std::nullopt;
  }
  // Only texts of at most 40 characters reach from_chars, and the conversion must consume the
  // whole text or the result is none.
  if (!digits || text.size() > 40) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Wraps the offending text in double quotes for the error messages.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Indexes kTableRows directly, so `row` must be a valid index of that table.
const char* RateRowName(int row) { return kTableRows[static_cast<std::size_t>(row)].setting; }

// Splits at the first '=': the part before is read as table cells, the rest as the SD, so
// "natural:0-14=3" gives the natural row's classes and an SD of 3 points.
VaryTerm ParseVaryTerm(std::string_view term) {
  const std::size_t equals = term.find('=');
  if (equals == std::string_view::npos)
    throw ESettingSpec("expected ROW:CLASSES=SD, not " + Quoted(term));
  VaryTerm out;
  out.cells = ParseTableCells(term.substr(0, equals));
  // Row 4 cannot vary; the message quotes only the text before the first ':'.
  if (out.cells.row == 4)
    throw ESettingSpec("the row of a variation is natural, added or births, not " +
                       Quoted(term.substr(0, term.find(':'))));
  out.sd_text = std::string(term.substr(equals + 1));
  // Negatives are refused here; the SD is kept both as typed, for captions, and as a number.
  const auto sd = PlainDecimal(out.sd_text, false);
  if (!sd || *sd > 100)
    throw ESettingSpec("the SD is a number of percentage points from 0 to 100, not " +
                       Quoted(out.sd_text));
  out.sd = *sd;
  return out;
}

// Needs exactly two colons: "4:0.7:0.3" splits into 4, 0.7 and 0.3, while "4:0.7" and
// "4:0.7:0.3:1" are refused; an empty part fails for having no digit.
CatastropheTerm ParseCatastropheTerm(std::string_view term) {
  CatastropheTerm out;
  out.text = std::string(term);
  const std::size_t first = term.find(':');
  const std::size_t second = first == std::string_view::npos ? first : term.find(':', first + 1);
  if (second == std::string_view::npos || term.find(':', second + 1) != std::string_view::npos)
    throw ESettingSpec("expected PROB:SURVIVAL:BIRTHS, not " + Quoted(term));
  const std::string_view prob = term.substr(0, first);
  const std::string_view survival = term.substr(first + 1, second - first - 1);
  const std::string_view births = term.substr(second + 1);
  const auto p = PlainDecimal(prob, false);
  if (!p || *p > 100) throw ESettingSpec("PROB is a percentage from 0 to 100, not " + Quoted(prob));
  const auto s = PlainDecimal(survival, false);
  if (!s || *s > 1) throw ESettingSpec("SURVIVAL is a factor from 0 to 1, not " + Quoted(survival));
  const auto b = PlainDecimal(births, false);
  if (!b || *b > 1) throw ESettingSpec("BIRTHS is a factor from 0 to 1, not " + Quoted(births));
  // PROB becomes a fraction, so 4 is stored as 0.04; the two factors are kept as given.
  out.probability = *p / 100;
  out.survival = *s;
  out.births = *b;
  return out;
}

// The only reader here that accepts a leading minus: "-0.4" passes, "-1.5" fails the range.
long double ParseCorrelation(std::string_view text) {
  const auto r = PlainDecimal(text, true);
  if (!r || *r < -1 || *r > 1)
    throw ESettingSpec("a correlation from -1 to 1, not " + Quoted(text));
  return *r;
}

// At most 10 characters are examined, and 10 digits fit in int64, so "9999999999" is refused by
// the range check instead of wrapping; a non-digit clears `digits` while the loop still runs.
std::int64_t ParseCeiling(std::string_view text) {
  std::int64_t value = 0;
  bool digits = !text.empty() && text.size() <= 10;
  for (char c : text.substr(0, 10)) {
    if (c < '0' || c > '9') digits = false;
    value = value * 10 + (c - '0');
  }
  if (!digits || value < 1 || value > 2147483647)
    throw ESettingSpec("K is a whole number from 1 to 2147483647, not " + Quoted(text));
  return value;
}

// Joins the parts with "; ": the varied terms in given order, then one part per catastrophe type,
// then the ceiling.
std::string EnvironmentCaption(const Environment& e) {
  std::vector<std::string> parts;
  if (!e.vary.empty()) {
    std::string part = "varied ";
    for (std::size_t i = 0; i < e.vary.size(); ++i)
      part += (i ? ", " : "") + e.vary[i].cells.name + " SD " + e.vary[i].sd_text;
    if (e.correlation_text) part += ", correlation " + *e.correlation_text;
    parts.push_back(part);
  }
  for (const CatastropheTerm& type : e.catastrophes) {
    // Splits the text as typed instead of printing the parsed numbers, so "4:0.7:0.3" shows 4, 0.7
    // and 0.3 exactly; parsing already checked the two colons.
    const std::size_t first = type.text.find(':');
    const std::size_t second = type.text.find(':', first + 1);
    parts.push_back("catastrophe " + type.text.substr(0, first) + " % a year (survival \u00d7 " +
                    type.text.substr(first + 1, second - first - 1) + ", births \u00d7 " +
                    type.text.substr(second + 1) + ")");
  }
  if (e.ceiling) parts.push_back("ceiling " + std::to_string(*e.ceiling));
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "; " : "") + parts[i];
  return out;
}

void AddToEnvironment(const TableSetting& setting, Environment& environment) {
  const std::string& text = setting.text;
  // A setting of the table does not touch the years and adds nothing.
  switch (setting.cells.kind) {
    case SettingKind::kTable:
      return;
    case SettingKind::kVary: {
      // The setting's name carries a "vary:" prefix; stripping it and appending "=" and the value
      // rebuilds the --vary form, so both paths share ParseVaryTerm.
      constexpr std::string_view kVary = "vary:";
      environment.vary.push_back(
          ParseVaryTerm(setting.cells.name.substr(kVary.size()) + "=" + text));
      return;
    }
    case SettingKind::kCorrelation:
      // Correlation and ceiling replace any earlier value, while vary and catastrophe terms
      // accumulate.
      environment.correlation = ParseCorrelation(text);
      environment.correlation_text = text;
      return;
    case SettingKind::kCatastrophe:
      environment.catastrophes.push_back(ParseCatastropheTerm(text));
      return;
    case SettingKind::kCeiling:
      environment.ceiling = ParseCeiling(text);
      return;
  }
}

// `base` is taken by value, so the caller's Environment is left unchanged.
Environment EnvironmentWith(Environment base, const std::vector<TableSetting>& settings) {
  for (const TableSetting& setting : settings) AddToEnvironment(setting, base);
  return base;
}

std::vector<VariedCell> VariedCells(const Environment& environment, const ModelState& m) {
  // Row and class to the term that sets it last.
  std::map<std::pair<int, int>, const VaryTerm*> last;
  // Later terms overwrite a cell's entry, so the last term naming a cell wins, and std::map yields
  // row, then class, order; classes stop below kAgeClasses - 1 whatever range a term gives.
  for (const VaryTerm& term : environment.vary)
    for (int a = term.cells.first_class; a <= term.cells.last_class && a < kAgeClasses - 1; ++a)
      last[{term.cells.row, a}] = &term;
  std::vector<VariedCell> cells;
  for (const auto& [where, term] : last) {
    // Skipped only after winning, so a later SD of 0 cancels an earlier variation of the same
    // cell.
    if (term->sd == 0) continue;
    VariedCell cell;
    cell.row = where.first;
    cell.age_class = where.second;
    const int a = cell.age_class;
    // Births use the next class's chance per mille: a BirthChance[a + 1] of 250 gives a mean of
    // 0.25.
    cell.mean = cell.row == 1   ? static_cast<long double>(m.NaturalMort[a])
                : cell.row == 2 ? static_cast<long double>(m.AddedMort[a])
                                : m.BirthChance[a + 1] / 1000.0L;
    // Points to a fraction: an SD of 3 becomes 0.03.
    cell.sd = term->sd / 100;
    const auto shape = BetaShapeOf(cell.mean, cell.sd);
    if (!shape) {
      const std::string name = std::string(RateRowName(cell.row)) + ":" + std::to_string(a);
      const std::string mean = ReadableNumber(static_cast<double>(cell.mean * 100));
      const std::string head = "--vary " + term->cells.name + "=" + term->sd_text + ": cell " +
                               name + " has a mean of " + mean + " %";
      // A mean of 0, 1 or beyond allows no SD at all; otherwise the message gives the SD limit for
      // that mean.
      if (!(cell.mean > 0 && cell.mean < 1))
        throw EImpossibleVariation(head + ", which cannot vary (the largest SD possible is 0)");
      throw EImpossibleVariation(head + ", with which the SD must stay below " +
                                 ReadableNumber(static_cast<double>(BetaSdLimit(cell.mean) * 100)) +
                                 " percentage points");
    }
    cell.shape = *shape;
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace lumaq
