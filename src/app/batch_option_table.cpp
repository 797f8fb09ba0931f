// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch_option_table.h"

#include <algorithm>
#include <array>
#include <charconv>  // from_chars
#include <limits>
#include <tuple>

#include "charts/chart_format.h"

namespace lumaq {

namespace {

// A whole decimal number in min .. max, digits only.
std::uint64_t ParseWhole(const std::string& name, const std::string& text, std::uint64_t min,
                         std::uint64_t max) {
  // Each refusal gives the same message naming the range, whatever is wrong with the text: empty,
  // too long, a non-digit or out of range.
  const auto refuse = [&] {
    return EUsage(name + " needs a number from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", not \"" + text + "\"");
  };
  // At most 10 digits keeps the value below 10^10, so the uint64 sum never overflows, and
  // 4294967295, the largest seed, still fits.
  if (text.empty() || text.size() > 10) throw refuse();
  std::uint64_t value = 0;
  for (char c : text) {
    // Only digits are accepted: a sign, a space or a point is refused. Leading zeros pass ("007"
    // is 7) but count toward the ten.
    if (c < '0' || c > '9') throw refuse();
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Both bounds are inclusive.
  if (value < min || value > max) throw refuse();
  return value;
}

// A decimal number with "." as its point whatever the locale ("12", "0.5", ".5"), in
// min .. max; `what` says what it is in the message.
double ParseDecimal(const std::string& name, const std::string& text, double min, double max,
                    const std::string& what) {
  // what describes the accepted value, so each option's message states its own range.
  const auto refuse = [&] { return EUsage(name + " needs " + what + ", not \"" + text + "\""); };
  // Only digits and points may appear, so a sign, an exponent or a locale's comma is refused
  // before from_chars reads the text.
  std::size_t digits = 0, points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      throw refuse();
  }
  // The text needs at least one digit and at most one point: "." and "1.2.3" are refused, while
  // ".5" and "12" pass. The 40-character cap bounds what from_chars reads.
  if (digits == 0 || points > 1 || text.size() > 40) throw refuse();
  double value = 0;
  // from_chars ignores the locale, so "." is the decimal point everywhere.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed and the value must lie in min .. max inclusive, so "100.5" for
  // a limit of 100 throws.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= min && value <= max))
    throw refuse();
  return value;
}

// A file name, which must not be empty.
std::string FileName(const std::string& name, const std::string& text) {
  // Only an empty name is refused; "-" passes, and each caller decides whether it means standard
  // output.
  if (text.empty()) throw EUsage(name + " needs a file name");
  return text;
}

// The file of a chart, which must end in .svg, .png or .pdf.
std::string ChartFile(const std::string& name, const std::string& text) {
  // FileName runs first, so an empty name gets its own message; a name whose ending
  // ChartFormatForPath does not recognize is refused.
  if (!ChartFormatForPath(FileName(name, text)))
    throw EUsage(name +
                 " draws SVG, PNG or PDF: the file name must end in .svg, .png or .pdf, not \"" +
                 text + "\"");
  return text;
}

// "WIDTHxHEIGHT" of --plot-size, each side a whole number of pixels within the bounds.
std::pair<int, int> ParseSize(const std::string& text) {
  const auto refuse = [&] {
    return EUsage("--plot-size needs WIDTHxHEIGHT in pixels, each from " +
                  std::to_string(kChartSideMin) + " to " + std::to_string(kChartSideMax) +
                  " (1000x620), not \"" + text + "\"");
  };
  // The first "x" or "X" splits the text: "1000x620" gives 1000 and 620, while "1000x620x3" leaves
  // "620x3", which the digit check refuses.
  const std::size_t x = text.find_first_of("xX");
  // A text with no "x" at all is refused before either side is parsed.
  if (x == std::string::npos) throw refuse();
  try {
    // Each side is parsed as uint64 and narrowed to int only after its range check.
    return {static_cast<int>(
                ParseWhole("--plot-size", text.substr(0, x), kChartSideMin, kChartSideMax)),
            static_cast<int>(
                ParseWhole("--plot-size", text.substr(x + 1), kChartSideMin, kChartSideMax))};
  } catch (const EUsage&) {
    // A failure on either side is reported with the WIDTHxHEIGHT format and the bounds rather than
    // ParseWhole's own message.
    throw refuse();
  }
}

// The parsed term, or a usage error naming the option and the problem.
template <typename Parse>
auto Parsed(const char* name, Parse parse) {
  // The return type is whatever parse returns. Only ESettingSpec is turned into a usage error;
  // other exceptions pass through.
  try {
    return parse();
  } catch (const ESettingSpec& e) {
    throw EUsage(std::string(name) + ": " + e.what());
  }
}

// The upper bound for values later cast to 32-bit signed fields, held as uint64 so it compares
// directly with ParseWhole's result.
constexpr std::uint64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Thresholds in one --threshold at most.
constexpr std::size_t kThresholdsLimit = 10'000;

// "N", "N1,N2,..." or "LOW-HIGH/STEP" (terms may be mixed: "5,10-100/10"): the first value, and
// all of them ascending without repeats.
std::pair<std::int64_t, std::vector<std::int64_t>> ParseThresholds(const std::string& text) {
  std::vector<std::int64_t> values;
  // start marks the beginning of the current term, and each pass of the loop reads one
  // comma-separated term.
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // With no further comma, comma - start wraps to a huge count and substr takes the rest of the
    // text. An empty term, as after a trailing comma, is refused by ParseWhole.
    const std::string term = text.substr(start, comma - start);
    // A term with a dash is a range, so a negative number is refused: "-5" leaves an empty LOW.
    const std::size_t dash = term.find('-');
    if (dash == std::string::npos) {
      // A single number from 1 to kInt32Max.
      values.push_back(static_cast<std::int64_t>(ParseWhole("--threshold", term, 1, kInt32Max)));
    } else {
      // The slash is searched only after the dash, so the step always follows HIGH.
      const std::size_t slash = term.find('/', dash);
      const auto low = ParseWhole("--threshold", term.substr(0, dash), 1, kInt32Max);
      // HIGH runs from after the dash to the slash or the end: "10-100/10" gives 10, 100 and a
      // step of 10.
      const auto high = ParseWhole(
          "--threshold",
          term.substr(dash + 1, slash == std::string::npos ? std::string::npos : slash - dash - 1),
          1, kInt32Max);
      // Without a slash the step is 1, so "3-6" gives 3, 4, 5 and 6.
      const auto step = slash == std::string::npos
                            ? 1
                            : ParseWhole("--threshold", term.substr(slash + 1), 1, kInt32Max);
      // A range that runs down is refused rather than read as empty or reversed, so "100-10"
      // throws.
      if (high < low)
        throw EUsage("--threshold: the range \"" + term + "\" runs down, from " +
                     std::to_string(low) + " to " + std::to_string(high));
      // The count is checked before expanding, so a huge range such as 1-2147483647 fails at once
      // instead of being filled in. For "10-100/10" the count is (100 - 10) / 10 + 1 = 10.
      if ((high - low) / step + 1 > kThresholdsLimit)
        throw EUsage("--threshold: \"" + term + "\" gives more than " +
                     std::to_string(kThresholdsLimit) + " thresholds");
      // v stays below 2 * kInt32Max, so adding the step cannot overflow uint64 on its way past
      // HIGH.
      for (std::uint64_t v = low; v <= high; v += step)
        values.push_back(static_cast<std::int64_t>(v));
    }
    // The limit also holds for all terms together, checked after each one.
    if (values.size() > kThresholdsLimit)
      throw EUsage("--threshold: more than " + std::to_string(kThresholdsLimit) + " thresholds");
    // The last term has no comma after it; otherwise reading resumes just past the comma.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // This is taken before sorting: the first value of the first term, or LOW for a range. Every
  // term yields at least one value or throws, so values is never empty here.
  const std::int64_t first = values.front();
  // Example: "50,10-30/10,20" gives a first value of 50 and the values 10, 20, 30 and 50, with the
  // repeated 20 dropped.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  // first may sit anywhere in the sorted list; the option's help makes it the threshold of the
  // figures other than the risk curve.
  return {first, values};
}

// A percent from 0 to 100: digits with at most one "." ("12.5").
double ParsePercent(const std::string& name, const std::string& text) {
  double value = -1;
  // The text must be digits with at most one ".", not "." alone, and at most 20 characters. value
  // starts at -1, which the range check refuses if nothing is read.
  const bool digits = !text.empty() && text.size() <= 20 &&
                      text.find_first_not_of("0123456789.") == std::string::npos &&
                      std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
  // from_chars reads the text without the locale and is called only once the character checks have
  // passed.
  if (digits) std::from_chars(text.data(), text.data() + text.size(), value);
  // 0 and 100 are both allowed: "12.5" gives 12.5, while "100.1" is refused.
  if (!digits || !(value >= 0 && value <= 100))
    throw EUsage(name + " needs a percent from 0 to 100, not \"" + text + "\"");
  return value;
}

// Each entry holds the long name, the short name (0 for none), the value placeholder (nullptr for
// an option that takes no value), the help text, the setter that stores the value in BatchOptions
// and, for completion, the value's kind and file extensions. Needs and Excludes chain rules whose
// names are other options separated by spaces ("max-risk+within" stays one name), with an optional
// message in which "{}" stands for the other option.
const std::array kTable = {
    BatchOptionEntry{"years", 0, "Y",
                     "text of the \"Run for ... year(s)\" box (default 1); read as the\n"
                     "window reads it, so a text that is not a number counts as 0\n",
                     [](BatchOptions& o, const std::string& v) { o.years = v; }},
    BatchOptionEntry{"trials", 0, "T",
                     "text of the \"Run ... trial(s)\" box (default 1); one trial steps on\n"
                     "from where the last press stopped, several trials all start from\n"
                     "the population at the press and restore it at the end\n",
                     [](BatchOptions& o, const std::string& v) { o.trials = v; }},
    BatchOptionEntry{"presses", 0, "K", "press Run K times (default 1; 0 only loads)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // 0 presses is allowed and only loads the file; the top is kInt32Max,
                       // narrowed to uint32.
                       o.presses =
                           static_cast<std::uint32_t>(ParseWhole("--presses", v, 0, kInt32Max));
                     }},
    BatchOptionEntry{"seed", 0, "S",
                     "seed the random generator with S + k at press k (k = 0 .. K-1,\n"
                     "modulo 2^32) for reproducible runs; S from 0 to 4294967295.\n"
                     "Without it S is drawn once for the command (from the system's\n"
                     "random bytes, the clock and the process id) and the presses follow\n"
                     "the same rule; S is said on standard error when that is a terminal\n"
                     "(unless --quiet) and recorded in the summary, so --seed S repeats\n"
                     "every press\n",
                     [](BatchOptions& o, const std::string& v) {
                       // The whole uint32 range is accepted, since press k runs with S + k modulo
                       // 2^32.
                       o.seed = static_cast<std::uint32_t>(
                           ParseWhole("--seed", v, 0, std::numeric_limits<std::uint32_t>::max()));
                     }},
    BatchOptionEntry{"save", 0, "OUT",
                     "after the presses, save the table to OUT exactly as \"Save values\"\n"
                     "does (the population row holds the population reached); \"-\":\n"
                     "standard output, and then nothing else is printed there\n",
                     [](BatchOptions& o, const std::string& v) { o.save = FileName("--save", v); },
                     BatchValueKind::kFile, "lmq"},
    BatchOptionEntry{"json", 0, nullptr,
                     "print one JSON object with the exact texts of the window: Title,\n"
                     "OldPopBox, NewPopBox, YearGrowthBox, OverallGrowthBox,\n"
                     "MeanAnnGrowthBox, Varbox, ExtinctionsBox, TrialsRunLbl, BCfracLabel,\n"
                     "StartBtn and ValGrid (5 rows of 17 cell texts, column 0 first)\n",
                     [](BatchOptions& o, const std::string&) { o.json = true; }},
    BatchOptionEntry{"trajectories", 0, "CSV",
                     "write every year of every trial to CSV while the run goes on: a\n"
                     "header, then rows press,trial,year,total,n0,...,n15 (press and trial\n"
                     "from 1, year 0 the population the trial starts from, total the exact\n"
                     "sum); a trial's rows stop where it stopped\n",
                     [](BatchOptions& o, const std::string& v) {
                       // "-" is refused here before FileName, unlike --save and --summary, whose
                       // help lets "-" mean standard output.
                       if (v == "-")
                         throw EUsage("--trajectories needs a file, not standard output");
                       o.trajectories = FileName("--trajectories", v);
                     },
                     BatchValueKind::kFile, "csv"},
    BatchOptionEntry{"trials-csv", 0, "CSV",
                     "write one row per trial to CSV: a header, then rows press,trial,\n"
                     "end (extinct, passed_cap: above 1,000,000 females, or all_years),\n"
                     "end_year (the last year simulated), min_total and min_year (the\n"
                     "smallest total of years 0 .. end_year and the first year of it),\n"
                     "final_total and first_below_year (the first year 1 .. end_year\n"
                     "ending below --threshold; empty when none or without it)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // As with --trajectories, "-" is refused for this CSV.
                       if (v == "-") throw EUsage("--trials-csv needs a file, not standard output");
                       o.trials_csv = FileName("--trials-csv", v);
                     },
                     BatchValueKind::kFile, "csv"},
    BatchOptionEntry{
        "summary", 0, "JSON",
        "write the results as numbers to JSON (\"-\": standard output, and\n"
        "then nothing else is printed there): version, file, years, trials,\n"
        "presses, the seed of every press (also a drawn one, to repeat the\n"
        "run with --seed) and for each press the extinctions, the\n"
        "trials that passed 1,000,000, the probability of extinction with its\n"
        "95 % Wilson score interval, overall and by year, the years to\n"
        "extinction, the final totals (mean and percentiles) and the growth's\n"
        "mean and variance\n",
        [](BatchOptions& o, const std::string& v) { o.summary = FileName("--summary", v); },
        BatchValueKind::kFile, "json"},
    BatchOptionEntry{"threshold", 0, "N",
                     "also give in the summary the probability of falling below N\n"
                     "females in some year of a trial (quasi-extinction: the total at the\n"
                     "end of some year 1 .. Y strictly below N; year 0, the start, does\n"
                     "not count), overall and by year, and of ending below N (terminal);\n"
                     "N from 1 to 2147483647 (above 1,000,000 a warning: a trial stops\n"
                     "there). A list (10,20,50) or a range (10-100/10: 10 to 100 by 10)\n"
                     "gives both risks for each N, the risk curve over thresholds; the\n"
                     "first N given is the one of the other figures\n",
                     [](BatchOptions& o, const std::string& v) {
                       // std::tie assigns the parsed pair: the first threshold given goes to
                       // threshold and the sorted list to thresholds.
                       std::tie(o.threshold, o.thresholds) = ParseThresholds(v);
                     }}
        .Needs("summary sweep-csv plot-risk report trials-csv tolerable",
               "--threshold gives a figure of the summary: it needs --summary, --plot-risk or "
               "--report"),
    BatchOptionEntry{
        "decline", 0, "P",
        "also give in the summary the probability that a trial's total falls\n"
        "to P % of its starting total or less at the end of some year\n"
        "1 .. Y; P from 0 to 100\n",
        [](BatchOptions& o, const std::string& v) { o.decline = ParsePercent("--decline", v); }}
        .Needs("summary report",
               "--decline gives a figure of the summary: it needs --summary or --report"),
    BatchOptionEntry{"plot-trajectories", 0, "FILE",
                     "draw the total of females by year over the trials of the last press\n"
                     "(median, the 50 % and 90 % bands, a few single trials, the cap of\n"
                     "1,000,000) as SVG, PNG or PDF, by FILE's extension (.svg, .png, .pdf)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // A wrong extension is refused while the options are read, before any run.
                       o.plot_trajectories = ChartFile("--plot-trajectories", v);
                     },
                     BatchValueKind::kFile, "svg png pdf"}
        .Excludes("sweep", "--plot-trajectories and --plot-risk draw a single run, not a --sweep"),
    BatchOptionEntry{
        "plot-risk", 0, "FILE",
        "draw the cumulative probability of extinction by year of the last\n"
        "press with its 95 % Wilson band (and the quasi-extinction curve\n"
        "with --threshold) as SVG, PNG or PDF\n",
        [](BatchOptions& o, const std::string& v) { o.plot_risk = ChartFile("--plot-risk", v); },
        BatchValueKind::kFile, "svg png pdf"}
        .Excludes("sweep", "--plot-trajectories and --plot-risk draw a single run, not a --sweep"),
    BatchOptionEntry{
        "plot-sweep", 0, "FILE",
        "with --sweep: draw the probability of extinction with its 95 %\n"
        "interval and lambda against the swept value, or a heat map of the\n"
        "probability over a grid of two, as SVG, PNG or PDF\n",
        [](BatchOptions& o, const std::string& v) { o.plot_sweep = ChartFile("--plot-sweep", v); },
        BatchValueKind::kFile, "svg png pdf"}
        .Needs("sweep", "--plot-sweep draws a sweep: it needs --sweep"),
    BatchOptionEntry{"log", 0, nullptr,
                     "draw the trajectories on a log scale (default: when the totals span\n"
                     "more than two orders of magnitude)\n",
                     [](BatchOptions& o, const std::string&) { o.log = true; }}
        .Excludes("linear", "--log and --linear: choose one scale")
        .Needs("plot-trajectories report",
               "--log sets the scale of --plot-trajectories or --report: it needs one of them"),
    BatchOptionEntry{"linear", 0, nullptr, "draw the trajectories on a linear scale\n",
                     [](BatchOptions& o, const std::string&) { o.linear = true; }}
        .Needs("plot-trajectories report",
               "--linear sets the scale of --plot-trajectories or --report: it needs one of them"),
    BatchOptionEntry{"plot-size", 0, "WxH",
                     "draw the chart files W pixels wide and H high (default 1000x620;\n"
                     "each from 200 to 10000): the size of an SVG, of a PDF's page at\n"
                     "96 dots an inch and of a PNG at --dpi 96\n",
                     [](BatchOptions& o, const std::string& v) { o.plot_size = ParseSize(v); }}
        .Needs("plot-trajectories plot-risk plot-sweep",
               "--plot-size sets the size of the chart files: it needs --plot-trajectories, "
               "--plot-risk or --plot-sweep"),
    BatchOptionEntry{"dpi", 0, "N",
                     "draw the PNG chart files at N dots an inch (default 96; 24 to 1200):\n"
                     "the same chart with N / 96 times the pixels each way, N recorded in\n"
                     "the file (--plot-size 1000x620 --dpi 300: 3125 x 1938 pixels, 3.3\n"
                     "inches wide in print)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Parsed as a whole number from kDpiMin to kDpiMax inclusive.
                       o.dpi = static_cast<int>(ParseWhole("--dpi", v, kDpiMin, kDpiMax));
                     }},
    BatchOptionEntry{"report", 0, "FILE.html",
                     "write a report to open in any browser, one self-contained page: the\n"
                     "table, the analysis (with --analyze), the run summary, the charts\n"
                     "and how to reproduce it (command line, seeds, version); with --sweep\n"
                     "the table of scenarios and the sweep chart\n",
                     [](BatchOptions& o, const std::string& v) {
                       // The name is checked twice: FileName refuses an empty one, and IsHtmlPath
                       // refuses one not ending in .html.
                       if (!IsHtmlPath(FileName("--report", v)))
                         throw EUsage(
                             "--report writes HTML: the file name must end in .html, not \"" + v +
                             "\"");
                       o.report = v;
                     },
                     BatchValueKind::kFile, "html"},
    BatchOptionEntry{"set", 0, "ROW:CLASSES=TEXT",
                     "after the load, type TEXT into those cells of the table and reset\n"
                     "as the window does after an edit (repeatable, in order). ROW is\n"
                     "natural, added, births or females; CLASSES one class (3), a range\n"
                     "(0-14) or all (0-15). The good and bad years are set so too, as\n"
                     "their options would, in order with them: vary:ROW:CLASSES=SD\n"
                     "(--vary), vary-correlation=R, catastrophe=PROB:SURVIVAL:BIRTHS (one\n"
                     "more type) and ceiling=K\n",
                     [](BatchOptions& o, const std::string& v) {
                       // ParseTableSetting's errors come back as --set usage errors; the lambda
                       // returns 0 only so that Parsed has a value to return.
                       Parsed("--set", [&] {
                         TableSetting setting = ParseTableSetting(v);
                         // Table cells are kept in order in sets, while a vary, vary-correlation,
                         // catastrophe or ceiling setting goes straight into the environment, as
                         // its own option would put it.
                         if (setting.cells.kind == SettingKind::kTable)
                           o.sets.push_back(std::move(setting));
                         else
                           AddToEnvironment(setting, o.environment);
                         return 0;
                       });
                     },
                     BatchValueKind::kTableCells},
    BatchOptionEntry{"vary", 0, "ROW:CLASSES=SD",
                     "environmental variation: each year of each trial those cells'\n"
                     "percentages are drawn from a beta distribution with the table's\n"
                     "percentage (as the model uses it) as mean and SD percentage points\n"
                     "as standard deviation, to the nearest 0.1 (repeatable; ROW natural,\n"
                     "added or births; class 15 is not used). One deviate a year for the\n"
                     "mortality rows and one for births, shared by their classes, so a bad\n"
                     "year is bad for every class; the table itself never changes\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Each --vary adds one term, and the order of the options is kept.
                       o.environment.vary.push_back(
                           Parsed("--vary", [&] { return ParseVaryTerm(v); }));
                     },
                     BatchValueKind::kTableCells},
    BatchOptionEntry{"vary-correlation", 0, "R",
                     "correlation (-1 to 1, default 0) of the mortality deviate with the\n"
                     "births deviate, by a Gaussian copula: R < 0 makes years of high\n"
                     "mortality years of few births\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Both the parsed value and the text as typed are kept; a job's command
                       // line passes the text on unchanged, so every job parses the same text.
                       o.environment.correlation =
                           Parsed("--vary-correlation", [&] { return ParseCorrelation(v); });
                       o.environment.correlation_text = v;
                     }},
    BatchOptionEntry{"catastrophe", 0, "PROB:SURVIVAL:BIRTHS",
                     "in each year, with probability PROB %, a catastrophe strikes: that\n"
                     "year every survival chance is multiplied by SURVIVAL (0 to 1) and\n"
                     "every birth chance by BIRTHS (0 to 1), after the variation\n"
                     "(repeatable: independent types)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Each --catastrophe adds one more independent type, kept in order.
                       o.environment.catastrophes.push_back(
                           Parsed("--catastrophe", [&] { return ParseCatastropheTerm(v); }));
                     }},
    BatchOptionEntry{"ceiling", 0, "K",
                     "after each year, when there are more than K females, remove females\n"
                     "at random, each as likely whatever her class, until K remain; K from\n"
                     "1 to 2147483647\n",
                     [](BatchOptions& o, const std::string& v) {
                       // K runs from 1 to kInt32Max and is stored as a 64-bit count.
                       o.environment.ceiling =
                           static_cast<std::int64_t>(ParseWhole("--ceiling", v, 1, kInt32Max));
                     }},
    BatchOptionEntry{"years-csv", 0, "CSV",
                     "with --vary or --catastrophe: write each year's draws to CSV, a row\n"
                     "press,trial,year, then the year's percentage of every varied cell\n"
                     "(natural_3, ...) and 1 or 0 for each catastrophe type that struck\n"
                     "or not (catastrophe_1, ...)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Likewise, this CSV must be a file.
                       if (v == "-") throw EUsage("--years-csv needs a file, not standard output");
                       o.years_csv = FileName("--years-csv", v);
                     },
                     BatchValueKind::kFile, "csv"},
    BatchOptionEntry{"analyze", 0, nullptr,
                     "print the analysis of the table as the model uses it (projection\n"
                     "matrix, lambda, r, R0, generation time, stable age distribution,\n"
                     "reproductive values, sensitivities, elasticities and the added\n"
                     "mortality that stops growth) and put it into the summary; with\n"
                     "--vary or --catastrophe also the stochastic growth rate log lambda_s\n"
                     "of 50,000 years drawn as trial 1 of the first press draws them, its\n"
                     "standard error and Tuljapurkar's small-noise approximation\n",
                     [](BatchOptions& o, const std::string&) { o.analyze = true; }},
    BatchOptionEntry{"red-list", 0, nullptr,
                     "give the IUCN Red List category under criterion E: the probability\n"
                     "of extinction of the last press within max(10 years, 3 generations)\n"
                     "(Critically Endangered at 50 %), max(20 years, 5 generations)\n"
                     "(Endangered at 20 %), each at most 100 years, and 100 years\n"
                     "(Vulnerable at 10 %), with the category at the bounds of their 95 %\n"
                     "intervals; needs --years 100 or more. The generation length is the\n"
                     "table's generation time (see --analyze) unless given\n",
                     [](BatchOptions& o, const std::string&) { o.red_list = true; }},
    BatchOptionEntry{"generation-length", 0, "G",
                     "with --red-list: the generation length in years (above 0, up to\n"
                     "1000) instead of the table's generation time\n",
                     [](BatchOptions& o, const std::string& v) {
                       // ParseDecimal allows 0, so 0 is refused separately with the "above 0"
                       // message, while "0.5" passes.
                       o.generation_length = ParseDecimal("--generation-length", v, 0, 1000,
                                                          "a number of years above 0, up to 1000");
                       if (*o.generation_length <= 0)
                         throw EUsage(
                             "--generation-length needs a number of years above 0, up "
                             "to 1000, not \"" +
                             v + "\"");
                     }}
        .Needs("red-list"),
    BatchOptionEntry{"tolerable", 0, "ROW:CLASSES",
                     "search the value of those cells at which the risk of extinction\n"
                     "(of falling below --threshold N with it) within --within years\n"
                     "reaches --max-risk P %: every evaluation a run with the same seeds;\n"
                     "prints the value found, the values whose 95 % interval holds P and\n"
                     "every evaluation, and says when the risk is not monotone\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Only the cells are given, ROW:CLASSES with no value; ParseTableCells'
                       // errors become --tolerable usage errors.
                       o.tolerable = Parsed("--tolerable", [&] { return ParseTableCells(v); });
                     }}
        .Needs("max-risk+within", "--tolerable needs --max-risk P and --within Y")
        .Excludes("sweep red-list analyze json save trajectories plot-trajectories plot-risk "
                  "plot-sweep log linear sweep-csv emit-jobs slurm-array scenario"),
    BatchOptionEntry{
        "max-risk", 0, "P", "with --tolerable: the risk allowed, in percent (0 to 100)\n",
        [](BatchOptions& o, const std::string& v) {
          // 0 and 100 are both accepted.
          o.max_risk = ParseDecimal("--max-risk", v, 0, 100, "a percentage from 0 to 100");
        }}
        .Needs("tolerable"),
    BatchOptionEntry{"within", 0, "Y",
                     "with --tolerable: the years of every evaluation, within which the\n"
                     "risk is counted (1 to 2147483647)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Years from 1 to kInt32Max, narrowed to int32 after the check.
                       o.within =
                           static_cast<std::int32_t>(ParseWhole("--within", v, 1, kInt32Max));
                     }}
        .Needs("tolerable"),
    BatchOptionEntry{
        "between", 0, "LOW,HIGH",
        "with --tolerable: the range of values searched (default 0,100;\n"
        "\".\" as the decimal point)\n",
        [](BatchOptions& o, const std::string& v) {
          // The first comma splits the text: "1,2,3" leaves "2,3" as HIGH, which ParseDecimal
          // refuses because of its comma.
          const auto comma = v.find(',');
          if (comma == std::string::npos)
            throw EUsage("--between needs LOW,HIGH, not \"" + v + "\"");
          const std::string what = "LOW,HIGH, two numbers from 0 to 1000000";
          // Both sides get the same message, naming the 0 to 1000000 bounds.
          const double low = ParseDecimal("--between", v.substr(0, comma), 0, 1e6, what);
          const double high = ParseDecimal("--between", v.substr(comma + 1), 0, 1e6, what);
          // LOW must be strictly below HIGH: "5,5" and "6,5" are refused, so the searched range is
          // never empty.
          if (!(low < high))
            throw EUsage("--between: an empty range, \"" + v + "\" (LOW must be below HIGH)");
          // Stored only after both numbers and their order have passed.
          o.between = {low, high};
        }}
        .Needs("tolerable"),
    BatchOptionEntry{"tolerance", 0, "T",
                     "with --tolerable: stop when the value is known to within T, in the\n"
                     "cells' units (default 0.1, above 0)\n",
                     [](BatchOptions& o, const std::string& v) {
                       // As with --generation-length, 0 passes ParseDecimal and is refused on the
                       // next line.
                       o.tolerance = ParseDecimal("--tolerance", v, 0, 1e6, "a number above 0");
                       if (*o.tolerance <= 0)
                         throw EUsage("--tolerance needs a number above 0, not \"" + v + "\"");
                     }}
        .Needs("tolerable"),
    BatchOptionEntry{"sweep", 0, "ROW:CLASSES=V1,V2,...",
                     "run one scenario per value, each with the same years, trials and\n"
                     "seeds (a second --sweep makes a grid; one seed is drawn when there\n"
                     "is no --seed); prints a table of the scenarios, and the\n"
                     "summary holds one entry per scenario. The good and bad years are\n"
                     "swept as --set takes them (vary:births:3-13=0,5,10 sweeps the SD;\n"
                     "catastrophe=0:0.5:0.5,5:0.5:0.5 adds a type of each probability),\n"
                     "added after their options; every scenario lives through the same\n"
                     "years\n",
                     [](BatchOptions& o, const std::string& v) {
                       // A third --sweep is refused before its text is parsed.
                       if (o.sweep.parameters.size() == 2)
                         throw EUsage("--sweep: at most two parameters are swept");
                       // Each value is first applied to a throwaway Environment, so a value its
                       // option would refuse fails while the command line is read rather than when
                       // its scenario runs.
                       auto values = Parsed("--sweep", [&] {
                         auto parsed = ParseSweepValues(v);
                         // A value its option refuses is refused here, before any run.
                         for (const TableSetting& value : parsed) {
                           // scratch is recreated for each value, so the values do not add up
                           // across the list.
                           Environment scratch;
                           AddToEnvironment(value, scratch);
                         }
                         return parsed;
                       });
                       // A second sweep of the same cells would overwrite the first's values.
                       for (const auto& other : o.sweep.parameters) {
                         // The first value's cells stand for the whole sweep, as CommonWords also
                         // takes them.
                         const TableCells& a = other.front().cells;
                         const TableCells& b = values.front().cells;
                         // Two sweeps collide when they share kind and row and their class ranges
                         // overlap: 0-5 and 3-8 do (0 <= 8 and 3 <= 5), while 0-5 and 6-8 do not.
                         if (a.kind == b.kind && a.row == b.row && a.first_class <= b.last_class &&
                             b.first_class <= a.last_class)
                           throw EUsage("--sweep: " + a.name + " and " + b.name +
                                        " sweep the same cells; sweep each cell once");
                       }
                       // The sweeps keep their order; the last one changes fastest in the scenario
                       // numbering.
                       o.sweep.parameters.push_back(std::move(values));
                     },
                     BatchValueKind::kTableCells}
        .Excludes("trajectories trials-csv save json red-list")
        .Excludes("log linear",
                  "{} sets the scale of the trajectories, which a --sweep does not draw")
        .Excludes("years-csv"),
    BatchOptionEntry{"sweep-csv", 0, "CSV",
                     "write the sweep as CSV: the swept values, lambda,\n"
                     "stopping_added_mortality, extinctions, extinction_probability,\n"
                     "ci95_low, ci95_high, growth_mean, growth_variance,\n"
                     "final_total_median (and quasi_extinction_probability with\n"
                     "--threshold) of each scenario's last press; \"-\": standard output,\n"
                     "and then nothing else is printed there\n",
                     [](BatchOptions& o, const std::string& v) {
                       // "-" sends the sweep's CSV to standard output.
                       o.sweep_csv = FileName("--sweep-csv", v);
                     },
                     BatchValueKind::kFile, "csv"}
        .Needs("sweep"),
    BatchOptionEntry{"jobs", 'j', "N",
                     "run N scenarios at once (default: the number of cores); the\n"
                     "results are the same whatever N\n",
                     [](BatchOptions& o, const std::string& v) {
                       o.jobs = static_cast<unsigned>(ParseWhole("--jobs", v, 1, 1024));
                     }}
        .Needs("sweep tolerable", "--jobs needs --sweep"),
    BatchOptionEntry{"scenario", 0, "I",
                     "run only scenario I (from 1, the last --sweep changing fastest);\n"
                     "needs --seed, so that every scenario gets the same seeds\n",
                     [](BatchOptions& o, const std::string& v) {
                       // Scenario numbers start at 1, as the job lines and the Slurm array count
                       // them.
                       o.scenario = ParseWhole("--scenario", v, 1, kInt32Max);
                     }}
        .Needs("sweep")
        .Needs("seed",
               "--scenario needs --seed: every scenario of a sweep runs with the same seeds"),
    BatchOptionEntry{"emit-jobs", 0, nullptr,
                     "print instead one lumaq-batch command line per scenario, with its\n"
                     "--scenario, the seed and --summary NAME_I.json (NAME.json from\n"
                     "--summary, scenario.json without), for GNU parallel or a job array\n",
                     [](BatchOptions& o, const std::string&) { o.emit_jobs = true; }}
        .Needs("sweep")
        .Excludes("report plot-sweep",
                  "{} draws a sweep run here, not one given out with --emit-jobs"),
    BatchOptionEntry{
        "slurm-array", 0, "FILE.sh",
        "with --emit-jobs: write instead a Slurm job array script to FILE.sh,\n"
        "one task per scenario, and print the commands that submit it\n"
        "(sbatch --wait) and merge the summaries it writes\n",
        [](BatchOptions& o, const std::string& v) { o.slurm_array = FileName("--slurm-array", v); }}
        .Needs("emit-jobs"),
    BatchOptionEntry{"merge-summaries", 0, "CSV",
                     "instead of a run: gather the summaries of a sweep's scenarios,\n"
                     "given as the FILEs, into the sweep's CSV (- for standard output),\n"
                     "rows in scenario order\n",
                     [](BatchOptions& o, const std::string& v) {
                       // "-" passes FileName and writes the merged CSV to standard output.
                       o.merge_summaries = FileName("--merge-summaries", v);
                     },
                     BatchValueKind::kFile, "csv"}
        .Excludes("sweep set emit-jobs",
                  "--merge-summaries only merges: it takes no --sweep, --set or --emit-jobs"),
    BatchOptionEntry{"quiet", 0, nullptr,
                     "no progress line (shown on a terminal while a run lasts more than a\n"
                     "second: trials done, rate and time left)\n",
                     [](BatchOptions& o, const std::string&) { o.quiet = true; }},
    BatchOptionEntry{"version", 0, nullptr, "print the version and exit\n",
                     [](BatchOptions& o, const std::string&) { o.version = true; }},
    BatchOptionEntry{"help", 'h', nullptr, "print this help and exit\n",
                     [](BatchOptions& o, const std::string&) { o.help = true; }},
};

}  // namespace

// A span over the static table, valid for the whole program; the bash completion builds its option
// list and case arms from these entries.
std::span<const BatchOptionEntry> BatchOptionTable() { return kTable; }

std::vector<std::string> RuleNames(const BatchOptionRule& rule) {
  std::vector<std::string> names;
  const std::string text = rule.names;
  // The names are split at single spaces: "summary report" gives summary and report,
  // "max-risk+within" stays one name, and two spaces in a row would give an empty name.
  for (std::size_t start = 0; start < text.size();) {
    // find returns npos after the last name, so min clamps the end to the text's size; start then
    // passes the size and the loop ends.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // Example: "plot-trajectories report" yields "plot-trajectories" and then "report".
    names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::string RuleMessage(const std::string& name, const BatchOptionRule& rule,
                        const std::string& other) {
  // A given message wins, and only its first "{}" becomes the other option: the sweep's "{} sets
  // the scale..." with other "log" reads "--log sets the scale...".
  if (rule.why) {
    std::string why = rule.why;
    if (const std::size_t at = why.find("{}"); at != std::string::npos)
      why.replace(at, 2, "--" + other);
    return why;
  }
  // Without a message, an exclusion names both options, while a need ignores other and lists the
  // rule's names instead.
  if (rule.kind == BatchOptionRule::Kind::kExcludes)
    return "--" + other + " cannot be combined with --" + name;
  std::string needs;
  const std::vector<std::string> names = RuleNames(rule);
  for (std::size_t i = 0; i < names.size(); ++i)
    needs += (i == 0 ? "--" : i + 1 < names.size() ? ", --" : " or --") + names[i];
  // Example: generation-length's Needs("red-list") has no message, so it reads
  // "--generation-length needs --red-list".
  return "--" + name + " needs " + needs;
}

}  // namespace lumaq
