#include "study/environment_settings.h"

#include <charconv>
#include <map>
#include <utility>

#include "study/plain_number.h"

namespace lumaq {

namespace {

// A plain decimal number ("5", "2.5", "-0.3" where negatives are allowed), nothing else: no
// exponent, no blank, no locale.
std::optional<long double> PlainDecimal(std::string_view text, bool negative_allowed) {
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
  if (!digits || text.size() > 40) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

const char* RateRowName(int row) { return row == 1 ? "natural" : row == 2 ? "added" : "births"; }

VaryTerm ParseVaryTerm(std::string_view term) {
  const std::size_t equals = term.find('=');
  if (equals == std::string_view::npos)
    throw ESettingSpec("expected ROW:CLASSES=SD, not " + Quoted(term));
  VaryTerm out;
  out.cells = ParseTableCells(term.substr(0, equals));
  if (out.cells.row == 4)
    throw ESettingSpec("the row of a variation is natural, added or births, not " +
                       Quoted(term.substr(0, term.find(':'))));
  out.sd_text = std::string(term.substr(equals + 1));
  const auto sd = PlainDecimal(out.sd_text, false);
  if (!sd || *sd > 100)
    throw ESettingSpec("the SD is a number of percentage points from 0 to 100, not " +
                       Quoted(out.sd_text));
  out.sd = *sd;
  return out;
}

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
  out.probability = *p / 100;
  out.survival = *s;
  out.births = *b;
  return out;
}

long double ParseCorrelation(std::string_view text) {
  const auto r = PlainDecimal(text, true);
  if (!r || *r < -1 || *r > 1)
    throw ESettingSpec("a correlation from -1 to 1, not " + Quoted(text));
  return *r;
}

std::vector<VariedCell> VariedCells(const Environment& environment, const ModelState& m) {
  // Row and class to the term that sets it last.
  std::map<std::pair<int, int>, const VaryTerm*> last;
  for (const VaryTerm& term : environment.vary)
    for (int a = term.cells.first_class; a <= term.cells.last_class && a < kAgeClasses - 1; ++a)
      last[{term.cells.row, a}] = &term;
  std::vector<VariedCell> cells;
  for (const auto& [where, term] : last) {
    if (term->sd == 0) continue;
    VariedCell cell;
    cell.row = where.first;
    cell.age_class = where.second;
    const int a = cell.age_class;
    cell.mean = cell.row == 1   ? static_cast<long double>(m.NaturalMort[a])
                : cell.row == 2 ? static_cast<long double>(m.AddedMort[a])
                                : m.BirthChance[a + 1] / 1000.0L;
    cell.sd = term->sd / 100;
    const auto shape = BetaShapeOf(cell.mean, cell.sd);
    if (!shape) {
      const std::string name = std::string(RateRowName(cell.row)) + ":" + std::to_string(a);
      const std::string mean = ReadableNumber(static_cast<double>(cell.mean * 100));
      const std::string head = "--vary " + term->cells.name + "=" + term->sd_text + ": cell " +
                               name + " has a mean of " + mean + " %";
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
