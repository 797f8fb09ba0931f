// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/report_html.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "charts/html_text.h"
#include "charts/press_figures.h"
#include "model/table_rows.h"
#include "study/plain_number.h"
#include "study/shell_quote.h"
#include "study/sweep_columns.h"

namespace lumaq {

namespace {

// The page's whole stylesheet, placed inline in the head, because the page's
// Content-Security-Policy allows only inline style. The print rules keep headings with what
// follows and stop figures, tables, preformatted blocks and ".keep" groups from splitting across
// pages. The narrow-screen rules stack the definition list into one column.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", "Helvetica Neue", Arial, sans-serif; color: #1a1a1a;
  background: #fff; margin: 0 auto; padding: 1.5rem 2rem 3rem; max-width: 68rem;
  line-height: 1.45; }
h1 { font-size: 1.6rem; margin: 0 0 .2rem; }
h2 { font-size: 1.25rem; margin: 2rem 0 .6rem; border-bottom: 2px solid #0072b2;
  padding-bottom: .2rem; }
p.lead { margin: 0 0 1rem; color: #444; }
.file { font-family: "DejaVu Sans Mono", monospace; word-break: break-all; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; margin: .4rem 0 1rem; font-variant-numeric: tabular-nums; }
th, td { border: 1px solid #ccc; padding: .25rem .55rem; text-align: right; }
th { background: #eef4f9; font-weight: 600; }
th[scope=row] { text-align: left; }
td.text { text-align: left; }
.ci { color: #555; white-space: nowrap; }
figure { margin: 1rem 0 2rem; }
figure svg { width: 100%; height: auto; max-width: 62.5rem; display: block; }
figcaption { color: #444; font-size: .95rem; margin-top: .3rem; }
pre { background: #f5f5f5; border: 1px solid #ddd; padding: .6rem .8rem; white-space: pre-wrap;
  word-break: break-all; font-size: .9rem; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: .2rem 1rem; }
dt { font-weight: 600; }
dd { margin: 0; }
footer { margin-top: 2.5rem; color: #666; font-size: .9rem; }
@media (max-width: 40rem) {
  body { padding: .8rem .7rem 2rem; font-size: .95rem; }
  h1 { font-size: 1.3rem; }
  th, td { padding: .2rem .35rem; }
  dl { grid-template-columns: 1fr; }
  dd { margin-bottom: .4rem; }
}
.keep { break-inside: avoid; }
ul.read { margin: .2rem 0 1rem; padding-left: 1.3rem; }
figcaption b { color: #1a1a1a; }
@media print {
  @page { margin: 15mm; }
  body { max-width: none; padding: 0; font-size: 10pt; }
  h2 { break-after: avoid; border-bottom-color: #000; }
  h2 + * { break-before: avoid; }
  figure, table, pre, .keep { break-inside: avoid; }
  .scroll { overflow: visible; }
  th { background: none; }
  figure svg { max-width: 100%; }
}
)";

// A number cell: the text shown, the exact value in data-value and a name for readers and tests.
std::string Number(const std::string& name, double value, const std::string& shown) {
  // The shown text and the name are escaped. data-value holds ExactText of the double, so a test
  // or reader gets the unrounded figure however the visible text is rounded. Every other cell
  // builder here funnels into this one, except Absent and WithInterval, which build their own
  // markup.
  return "<td data-name=\"" + HtmlEscape(name) + "\" data-value=\"" + ExactText(value) + "\">" +
         HtmlEscape(shown) + "</td>";
}

// Shows the value rounded by FixedText to the given number of decimals, while data-value keeps it
// exact: Fixed("analysis.R0", 1.23456, 4) shows the four-decimal text but carries
// ExactText(1.23456).
std::string Fixed(const std::string& name, double value, int decimals) {
  return Number(name, value, FixedText(value, decimals));
}

// Counts are shown grouped by GroupedInteger and converted to double only for the data-value
// attribute.
std::string Count(const std::string& name, std::int64_t value) {
  return Number(name, static_cast<double>(value), GroupedInteger(value));
}

// Marks a figure the run did not produce. The cell has no data-name or data-value, so a reader of
// the attributes finds no value for that field rather than a zero.
std::string Absent() { return "<td>–</td>"; }

// "0.0420" then the interval "(0.0310 to 0.0566)", each with its exact value.
std::string WithInterval(const std::string& name, double estimate, double low, double high) {
  // Puts the estimate and both bounds in their own elements. The bound names extend the cell's
  // name with ".ci95_low" and ".ci95_high", so "presses.0.decline" yields
  // "presses.0.decline.ci95_low". All three are shown with ProbabilityText.
  return "<td data-name=\"" + HtmlEscape(name) + "\" data-value=\"" + ExactText(estimate) + "\">" +
         press_figures::ProbabilityText(estimate) + " <span class=\"ci\">(<span data-name=\"" +
         HtmlEscape(name) + ".ci95_low\" data-value=\"" + ExactText(low) + "\">" +
         press_figures::ProbabilityText(low) + "</span> to <span data-name=\"" + HtmlEscape(name) +
         ".ci95_high\" data-value=\"" + ExactText(high) + "\">" +
         press_figures::ProbabilityText(high) + "</span>)</span></td>";
}

// Unpacks a Probability into the estimate and its 95 % bounds.
std::string WithInterval(const std::string& name, const Probability& p) {
  return WithInterval(name, p.estimate, p.ci95_low, p.ci95_high);
}

// The heading goes in as markup, not escaped, so callers escape any heading that carries user text
// (as RedListSection does with a category). Cells must already be complete "<td>" elements.
std::string Row(const std::string& heading, const std::string& cells) {
  return "<tr><th scope=\"row\">" + heading + "</th>" + cells + "</tr>\n";
}

// Builds one table with a column per press and a row per figure. The column headers count presses
// from 1, while the data names count from 0: the first press is headed "1" and its cells are named
// "presses.0.seed", "presses.0.trials" and so on.
std::string SummarySection(const ReportData& report) {
  std::string html = "<section id=\"summary\">\n<div class=\"keep\">\n<h2>Run summary</h2>\n";
  html +=
      "<p>The probability of extinction is the share of trials that died out, with its 95 % "
      "interval by the Wilson score method.</p>\n</div>\n";
  html += "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">Press</th>";
  for (std::size_t k = 0; k < report.presses.size(); ++k)
    html += "<th scope=\"col\">" + std::to_string(k + 1) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  // Runs a cell builder once per press with that press's name prefix and joins the cells. Every
  // row is built through it, so every row has exactly as many cells as there are press columns in
  // the header.
  auto each = [&report](auto cell) {
    std::string cells;
    for (std::size_t k = 0; k < report.presses.size(); ++k)
      cells += cell(report.presses[k], "presses." + std::to_string(k) + ".");
    return cells;
  };
  // The seed is shown with plain std::to_string, without digit grouping, so it reads as it would
  // be typed after --seed.
  html += Row("Seed", each([](const ReportPress& p, const std::string& n) {
                return Number(n + "seed", p.seed, std::to_string(p.seed));
              }));
  html += Row(press_figures::kTrials, each([](const ReportPress& p, const std::string& n) {
                return Count(n + "trials", p.trials);
              }));
  html += Row("Years per trial", each([](const ReportPress& p, const std::string& n) {
                return Count(n + "years", p.years);
              }));
  html += Row(press_figures::kExtinctions, each([](const ReportPress& p, const std::string& n) {
                return Count(n + "extinctions", p.extinctions);
              }));
  html += Row(
      press_figures::kExtinctionProbability, each([](const ReportPress& p, const std::string& n) {
        // A press without an extinction estimate gets the dash cell; the row itself stays, so the
        // columns line up.
        return p.extinction ? WithInterval(n + "extinction_probability", *p.extinction) : Absent();
      }));
  // Unlike the dash cells, the whole row is left out when the report has no threshold, because its
  // heading needs the threshold's value.
  if (report.threshold)
    html += Row("Probability of falling below " + GroupedInteger(*report.threshold) +
                    " females (95 % interval)",
                each([](const ReportPress& p, const std::string& n) {
                  return p.quasi_extinction
                             ? WithInterval(n + "quasi_extinction_probability", *p.quasi_extinction)
                             : Absent();
                }));
  html += Row(press_figures::kPassedCap, each([](const ReportPress& p, const std::string& n) {
                return Count(n + "passed_cap", p.passed_cap);
              }));
  using Years = ReportPress::YearsToExtinction;
  // Pairs each statistic's key with a pointer to the member that holds it, so one loop emits the
  // four rows. The key feeds both the heading and the data name: "median" gives "Years to
  // extinction, median" and "presses.0.years_to_extinction.median".
  const std::pair<const char*, double Years::*> years_rows[] = {{"mean", &Years::mean},
                                                                {"min", &Years::min},
                                                                {"median", &Years::median},
                                                                {"max", &Years::max}};
  for (const auto& [key, member] : years_rows)
    html +=
        Row(std::string("Years to extinction, ") + key,
            each([&, key = key, member = member](const ReportPress& p, const std::string& n) {
              // A press with no years-to-extinction figures (for example, one where no trial died
              // out) gets a dash in all four rows.
              if (!p.years_to_extinction) return Absent();
              const double years = (*p.years_to_extinction).*member;
              // Only the mean is shown with MeanYearsText; min, median and max use YearsText.
              return Number(n + "years_to_extinction." + key, years,
                            std::string_view(key) == "mean" ? press_figures::MeanYearsText(years)
                                                            : press_figures::YearsText(years));
            }));
  using Final = ReportPress::FinalTotal;
  // Same pattern as the years rows: six rows for the mean and five quantiles of the final totals,
  // each named "final_total.<key>".
  const std::pair<const char*, double Final::*> final_rows[] = {
      {"mean", &Final::mean},     {"p5", &Final::p5},   {"p25", &Final::p25},
      {"median", &Final::median}, {"p75", &Final::p75}, {"p95", &Final::p95}};
  for (const auto& [key, member] : final_rows)
    html += Row(std::string("Final total, ") + key,
                each([&, key = key, member = member](const ReportPress& p, const std::string& n) {
                  if (!p.final_total) return Absent();
                  const double total = (*p.final_total).*member;
                  return Number(n + "final_total." + key, total, press_figures::TotalText(total));
                }));
  // The growth figures use 4 decimals. The stochastic r and its standard error use 5.
  html += Row("Mean yearly growth as the window computes it: ended trials count 0 % a year (%)",
              each([](const ReportPress& p, const std::string& n) {
                return p.growth_mean ? Fixed(n + "growth.mean", *p.growth_mean, 4) : Absent();
              }));
  html += Row("Variance of yearly growth", each([](const ReportPress& p, const std::string& n) {
                return p.growth_variance ? Fixed(n + "growth.variance", *p.growth_variance, 4)
                                         : Absent();
              }));
  html +=
      Row("Stochastic growth rate r: mean ln(N(t) / N(t − 1)) over the years alive",
          each([](const ReportPress& p, const std::string& n) {
            return p.stochastic_r ? Fixed(n + "stochastic_r.mean", *p.stochastic_r, 5) : Absent();
          }));
  html += Row("Standard error of r", each([](const ReportPress& p, const std::string& n) {
                return p.stochastic_r_se ? Fixed(n + "stochastic_r.se", *p.stochastic_r_se, 5)
                                         : Absent();
              }));
  html += Row("Standard error of the probability of extinction",
              each([](const ReportPress& p, const std::string& n) {
                return p.extinction_se ? Fixed(n + "extinction_se", *p.extinction_se, 4) : Absent();
              }));
  html += Row("Median time to extinction (the year by which half the trials died out)",
              each([](const ReportPress& p, const std::string& n) {
                // Three outcomes: a dash when the press has no extinction estimate, a count when a
                // median year exists, and the text "none reached" when an estimate exists but
                // fewer than half the trials died out by the end.
                if (!p.extinction) return Absent();
                return p.median_time_to_extinction
                           ? Count(n + "median_time_to_extinction", *p.median_time_to_extinction)
                           : std::string("<td>none reached</td>");
              }));
  html +=
      Row("Expected minimum abundance: mean smallest total of a trial (95 % interval)",
          each([](const ReportPress& p, const std::string& n) {
            // The interval cell needs the mean and both bounds. If either bound is missing, the
            // dash replaces the whole cell, even when the mean is present.
            const auto& m = p.expected_minimum;
            return m && m->ci95_low && m->ci95_high
                       ? WithInterval(n + "expected_minimum", m->mean, *m->ci95_low, *m->ci95_high)
                       : Absent();
          }));
  html += Row("Mean total at the end, all trials (extinct ones as 0)",
              each([](const ReportPress& p, const std::string& n) {
                // End totals use 1 decimal.
                return p.end_mean_all ? Fixed(n + "total_at_end.all.mean", *p.end_mean_all, 1)
                                      : Absent();
              }));
  html += Row("Mean total at the end, surviving trials",
              each([](const ReportPress& p, const std::string& n) {
                return p.end_mean_surviving
                           ? Fixed(n + "total_at_end.surviving.mean", *p.end_mean_surviving, 1)
                           : Absent();
              }));
  if (report.threshold)
    html += Row("Probability of ending below " + GroupedInteger(*report.threshold) +
                    " females (terminal; 95 % interval)",
                each([](const ReportPress& p, const std::string& n) {
                  return p.terminal_quasi_extinction ? WithInterval(n + "terminal_quasi_extinction",
                                                                    *p.terminal_quasi_extinction)
                                                     : Absent();
                }));
  // decline_percent is shown with one decimal in the heading. Like the threshold rows, the row
  // exists only when the setting was given.
  if (report.decline_percent)
    html += Row("Probability of falling to " + FixedText(*report.decline_percent, 1) +
                    " % of the start or less (95 % interval)",
                each([](const ReportPress& p, const std::string& n) {
                  return p.decline ? WithInterval(n + "decline", *p.decline) : Absent();
                }));
  html += "</tbody></table></div>\n";
  // The note on the one-million cap appears only if at least one press has a trial that passed it.
  bool passed_cap = false;
  for (const ReportPress& p : report.presses) passed_cap = passed_cap || p.passed_cap > 0;
  if (passed_cap)
    html +=
        "<p id=\"cap-note\">A trial that passed 1,000,000 females stopped there: its final total "
        "is its total in the year it passed, so the final totals' mean counts it at that total. "
        "The trajectory chart counts such a trial as above the cap from then on.</p>\n";
  return html + "</section>\n";
}

// The per-class results: stable age distribution, reproductive values, and how λ answers a
// change of each class's survival or births.
std::string ClassTable(const ClassAnalysis& c) {
  // Rows are driven by the length of stable_age_distribution. The other five vectors are indexed
  // with the same a, so each must be at least that long. The distribution is stored as a share and
  // shown as a percent: 0.25 is shown as FixedText(25, 2) while data-value keeps 0.25.
  std::string html =
      "<div class=\"keep\">\n<h3>By age class</h3>\n<p>The stable age distribution is each "
      "class's share of the females in the long run; the reproductive value is a female's "
      "worth to future growth, relative to a female of class 0. A sensitivity is the change "
      "of λ for a change of 1 (100 %) in the class's yearly chance; an elasticity is the "
      "proportional change of λ for a proportional change of the chance (the survival "
      "elasticities sum to 1).</p>\n</div>\n<div class=\"scroll\"><table class=\"classes\">\n"
      "<thead><tr><th scope=\"col\">Age class</th><th scope=\"col\">Stable age distribution "
      "(%)</th><th scope=\"col\">Reproductive value</th><th scope=\"col\">Sensitivity to "
      "survival</th><th scope=\"col\">Elasticity to survival</th><th scope=\"col\">Sensitivity "
      "to births</th><th scope=\"col\">Elasticity to births</th></tr></thead>\n<tbody>\n";
  for (std::size_t a = 0; a < c.stable_age_distribution.size(); ++a) {
    const std::string n = "analysis.classes." + std::to_string(a) + ".";
    html +=
        Row(std::to_string(a), Number(n + "stable_age_distribution", c.stable_age_distribution[a],
                                      FixedText(100 * c.stable_age_distribution[a], 2)) +
                                   Fixed(n + "reproductive_value", c.reproductive_values[a], 4) +
                                   Fixed(n + "survival_sensitivity", c.survival_sensitivity[a], 4) +
                                   Fixed(n + "survival_elasticity", c.survival_elasticity[a], 4) +
                                   Fixed(n + "birth_sensitivity", c.birth_sensitivity[a], 4) +
                                   Fixed(n + "birth_elasticity", c.birth_elasticity[a], 4));
  }
  return html + "</tbody></table></div>\n";
}

// The scalar results of the projection matrix form a one-column table. The per-class table follows
// only when class results exist.
std::string AnalysisSection(const ReportAnalysis& a) {
  std::string html =
      "<section id=\"analysis\">\n<div class=\"keep\">\n<h2>Deterministic analysis</h2>\n";
  html +=
      "<p>From the projection matrix of the table as the model uses it: λ is its dominant "
      "eigenvalue, the growth factor per year without chance.</p>\n</div>\n<div "
      "class=\"scroll\"><table><tbody>\n";
  html += Row("λ (growth factor per year)",
              Number("analysis.lambda", a.lambda, press_figures::LambdaText(a.lambda)));
  // r and the generation time are optional. When the analysis lacks them, they show the dash.
  html += Row("r = ln λ", a.r ? Fixed("analysis.r", *a.r, 4) : Absent());
  html += Row("Net reproductive rate R0", Fixed("analysis.R0", a.R0, 4));
  html +=
      Row("Generation time (years)",
          a.generation_time ? Fixed("analysis.generation_time", *a.generation_time, 2) : Absent());
  // The text is computed from the optional itself, so it exists whether or not a number does.
  const std::string stopping =
      press_figures::StoppingAddedMortalityText(a.stopping_added_mortality);
  // When there is a number, the cell carries it as data. Without one, the same text goes into a
  // left-aligned text cell with no data-value.
  html += Row(press_figures::kStoppingAddedMortality,
              a.stopping_added_mortality ? Number("analysis.stopping_added_mortality",
                                                  *a.stopping_added_mortality, stopping)
                                         : "<td class=\"text\">" + stopping + "</td>");
  html += "</tbody></table></div>\n";
  if (a.classes) html += ClassTable(*a.classes);
  return html + "</section>\n";
}

// Dereferences report.environment without a check. The caller must pass a report whose environment
// is set, as ReportHtml does.
std::string EnvironmentSection(const ReportData& report) {
  std::string html =
      "<section id=\"environment\">\n<div class=\"keep\">\n<h2>Good and bad years</h2>\n";
  html +=
      "<p>Besides the chance of single deaths and births, the years themselves were drawn: each "
      "varied cell's yearly percentage from a beta distribution around the table's, with one "
      "deviate a year for the mortality rows and one for births; each catastrophe type strikes "
      "independently; the ceiling thins the females at random after each year. The table "
      "itself is as shown below.</p>\n";
  // The extra paragraph is added only for a sweep, whose scenarios layer their own settings onto
  // these.
  if (!report.sweep.empty())
    html +=
        "<p>These are the command's settings; the swept settings of the years are added to them "
        "in each scenario, which all live through the same years.</p>\n";
  html += "</div>\n<div class=\"scroll\"><table><tbody>\n";
  const ReportEnvironment& e = *report.environment;
  // One row per varied cell group, named "environment.vary.<i>.sd" from 0 and shown with
  // ReadableNumber.
  for (std::size_t i = 0; i < e.vary.size(); ++i)
    html += Row("Variation of " + HtmlEscape(e.vary[i].cells) + " (SD, percentage points)",
                Number("environment.vary." + std::to_string(i) + ".sd", e.vary[i].sd,
                       ReadableNumber(e.vary[i].sd)));
  if (e.correlation)
    html += Row("Correlation of the mortality and births deviates",
                Number("environment.correlation", *e.correlation, ReadableNumber(*e.correlation)));
  for (std::size_t i = 0; i < e.catastrophes.size(); ++i) {
    const ReportEnvironment::Catastrophe& c = e.catastrophes[i];
    const std::string n = "environment.catastrophes." + std::to_string(i) + ".";
    // The probability is stored as a share and shown as a percent: 0.05 shows ReadableNumber(5) +
    // " %" with data-value 0.05. The two factors are shown with a leading "×" and are numbered
    // from 1 in the heading but from 0 in the names.
    html +=
        Row("Catastrophe " + std::to_string(i + 1) +
                ": probability a year, survival and births factors",
            Number(n + "probability", c.probability, ReadableNumber(100 * c.probability) + " %") +
                Number(n + "survival", c.survival, "× " + ReadableNumber(c.survival)) +
                Number(n + "births", c.births, "× " + ReadableNumber(c.births)));
  }
  if (e.ceiling)
    html += Row("Ceiling (females after each year)", Count("environment.ceiling", *e.ceiling));
  // The seed rule is free text, so it is escaped and placed in a left-aligned cell with an id
  // rather than a data-value.
  html += Row("Seed rule of the years", "<td class=\"text\" id=\"environment-seed-rule\">" +
                                            HtmlEscape(e.seed_rule) + "</td>");
  html += "</tbody></table></div>\n";
  // The stochastic-growth block is optional within this section. The lead paragraph quotes the
  // years, the press seed and the number of batch means used.
  if (const auto& g = report.stochastic_growth) {
    html +=
        "<div class=\"keep\"><h3>Stochastic growth rate</h3>\n<p>log λs, the long-run mean of "
        "the yearly log growth through the drawn years, from the product of the projection "
        "matrices of " +
        GroupedInteger(g->years) + " years drawn as trial 1 of a press seeded " +
        std::to_string(g->seed) +
        " draws them (the ceiling left out), with its standard error "
        "by " +
        std::to_string(g->batches) +
        " batch means; beside it Tuljapurkar's small-noise approximation.</p>\n</div>\n";
    html += "<div class=\"scroll\"><table><tbody>\n";
    // An absent log λs is reported as minus infinity, as the text says: some drawn year leaves no
    // female.
    html +=
        Row("log λs", g->log_lambda_s ? Fixed("stochastic_growth.log_lambda_s", *g->log_lambda_s, 5)
                                      : std::string("<td class=\"text\">−∞: a drawn year leaves no "
                                                    "female</td>"));
    // The standard-error row is left out entirely when absent, whereas the small-noise row below
    // keeps its place with a dash.
    if (g->standard_error)
      html += Row("Standard error of log λs",
                  Fixed("stochastic_growth.standard_error", *g->standard_error, 5));
    html +=
        Row("Small-noise approximation",
            g->small_noise ? Fixed("stochastic_growth.small_noise", *g->small_noise, 5) : Absent());
    html += Row("λ of the mean matrix",
                Fixed("stochastic_growth.mean_matrix_lambda", g->mean_matrix_lambda, 4));
    html += "</tbody></table></div>\n";
  }
  return html + "</section>\n";
}

// Lists each criterion-E horizon with the extinction probability within it and the category's
// threshold, then states the resulting category and the categories reached at the interval bounds.
std::string RedListSection(const ReportRedList& r) {
  std::string html = "<section id=\"red-list\">\n<h2>Red List criterion E</h2>\n";
  // The heading says whether the generation length was given or taken from the table's generation
  // time, shown to 2 decimals.
  html +=
      "<p>The probability of extinction of the last press within each horizon of the IUCN "
      "Red List's criterion E, set by the generation length of " +
      FixedText(r.generation_length, 2) + " years (" +
      (r.generation_length_given ? "as given" : "the table's generation time") +
      "), against the threshold of its category; a horizon that is not a whole number of "
      "years is rounded up.</p>\n<div class=\"scroll\"><table>\n<thead><tr>"
      "<th scope=\"col\">Category</th><th scope=\"col\">Within (years)</th>"
      "<th scope=\"col\">Probability of extinction (95 % interval)</th>"
      "<th scope=\"col\">Threshold</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < r.horizons.size(); ++i) {
    const ReportRedList::Horizon& h = r.horizons[i];
    const std::string n = "red_list.horizons." + std::to_string(i) + ".";
    // Thresholds are shares shown as whole percents: 0.2 shows FixedText(20, 0) + " %" while
    // data-value keeps 0.2.
    html +=
        Row(HtmlEscape(h.category),
            Count(n + "years", h.years) + WithInterval(n + "extinction_probability", h.extinction) +
                Number(n + "threshold", h.threshold, FixedText(100 * h.threshold, 0) + " %"));
  }
  html +=
      "</tbody></table></div>\n<p>Category under criterion E: <strong id=\"red-list-category\">" +
      HtmlEscape(r.category) + "</strong>; at the lower bounds of the intervals " +
      HtmlEscape(r.category_at_low) + ", at their upper bounds " + HtmlEscape(r.category_at_high) +
      ".</p>\n</section>\n";
  return html;
}

// Declared ahead because TolerableSection uses it before its definition below.
std::string TrialsOfYears(std::int64_t trials, std::int64_t years);

std::string TolerableSection(const ReportTolerable& t) {
  // The risk limit is shown as a percent with 2 decimals: max_risk 0.1 gives FixedText(10, 2) + "
  // %". The same text is reused in every sentence of the section.
  const std::string p = FixedText(100 * t.max_risk, 2) + " %";
  std::string html = "<section id=\"tolerable\">\n<h2>How much can it take?</h2>\n";
  html += "<p>The value of " + HtmlEscape(t.parameter) + " at which the probability of " +
          HtmlEscape(t.risk) + " reaches " + p + ", searched from " + ExactText(t.low) + " to " +
          ExactText(t.high) + " by halving down to " + ExactText(t.tolerance) +
          ". Every evaluation ran " + TrialsOfYears(t.trials, t.years) +
          " with the same seeds, so the risks differ only by the value.</p>\n<p>";
  // The outcome is matched as a string. In the "found" branch, value and beyond are dereferenced,
  // and uncertain_high is read whenever uncertain_low is set, so the search must fill them in
  // those cases.
  if (t.outcome == "found") {
    html += "Value found: <strong id=\"tolerable-value\">" + HtmlEscape(*t.value) +
            "</strong>, the value nearest the crossing whose estimated risk is at most " + p +
            "; at " + HtmlEscape(*t.beyond) + " it exceeds " + p + ". ";
    html += t.uncertain_low
                ? "The evaluations whose 95 % interval holds " + p + " range from " +
                      ExactText(*t.uncertain_low) + " to " + ExactText(*t.uncertain_high) + "."
                : "No evaluation's 95 % interval holds " + p + ".";
  } else {
    // Any outcome other than "found" and "below_throughout" is worded as the risk being above the
    // limit at both ends.
    html += std::string("<strong id=\"tolerable-value\">No value found</strong>: the risk ") +
            (t.outcome == "below_throughout" ? "stays at or below " : "is above ") + p +
            " at both ends of the range.";
  }
  // Added in either branch when the search reported a non-monotone risk.
  if (!t.monotone)
    html += " The estimated risk is not monotone in the value: it may cross " + p +
            " more than once, and the search found one crossing.";
  html +=
      "</p>\n<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">Evaluation</th>"
      "<th scope=\"col\">" +
      HtmlEscape(t.parameter) +
      "</th><th scope=\"col\">Events</th><th scope=\"col\">Trials</th>"
      "<th scope=\"col\">Risk (95 % interval)</th></tr></thead>\n<tbody>\n";
  // Evaluations are listed in stored order and numbered from 1. The value cell shows e.text, the
  // value as the search wrote it, while data-value keeps the double.
  for (std::size_t i = 0; i < t.evaluations.size(); ++i) {
    const ReportTolerable::Evaluation& e = t.evaluations[i];
    const std::string n = "tolerable.evaluations." + std::to_string(i) + ".";
    html += Row(std::to_string(i + 1),
                Number(n + "value", e.value, e.text) + Count(n + "events", e.events) +
                    Count(n + "trials", e.trials) + WithInterval(n + "risk", e.risk));
  }
  return html + "</tbody></table></div>\n</section>\n";
}

// The table file's path, escaped; a table typed in the window has none.
std::string FileText(const ReportData& report) {
  // An empty path is the only sign of an unsaved table. The same text appears in the parameter and
  // reproduce sections.
  return report.file.empty() ? "none (the table was typed in the window)" : HtmlEscape(report.file);
}

// The parameter table has a fixed shape: a header of kTableRows[0].label plus 16 numbered columns,
// then four body rows titled by kTableRows[1] to kTableRows[4]. report.table must hold at least
// four rows, and each row's texts become cells as given.
std::string ParameterSection(const ReportData& report) {
  std::string html =
      "<section id=\"parameters\">\n<div class=\"keep\">\n<h2>Parameter table</h2>\n";
  html += "<p>Table file: <span class=\"file\">" + FileText(report) + "</span></p>\n</div>\n";
  html += "<div class=\"scroll\"><table class=\"parameters\">\n<thead><tr><th scope=\"col\">" +
          std::string(kTableRows[0].label) + "</th>";
  for (int c = 0; c < 16; ++c) html += "<th scope=\"col\">" + std::to_string(c) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < 4; ++r) {
    std::string cells;
    // Cells are written from the row's own strings, so a row with fewer entries than the 16 header
    // columns makes a short row.
    for (const std::string& text : report.table[r]) cells += "<td>" + HtmlEscape(text) + "</td>";
    html += Row(kTableRows[r + 1].title, cells);
  }
  html += "</tbody></table></div>\n</section>\n";
  return html;
}

// The SVG is inserted as markup, while the id and caption are escaped. number is the figure's
// 1-based position, shown as "Figure 1." and so on.
std::string Figure(const ReportFigure& f, std::size_t number) {
  return "<figure id=\"" + HtmlEscape(f.id) + "\">\n" + f.svg + "\n<figcaption><b>Figure " +
         std::to_string(number) + ".</b> " + HtmlEscape(f.caption) + "</figcaption>\n</figure>\n";
}

// The "keep" div opened with the heading is closed right after the first figure, or right after
// the heading and note when there is no figure. Either way, the div is closed exactly once.
std::string FiguresSection(const ReportData& report) {
  // The first figure goes with the heading, so that the heading never ends a printed page.
  std::string html = "<section id=\"charts\">\n<div class=\"keep\">\n<h2>Charts</h2>\n";
  // An empty bands note means there is nothing to say, and no paragraph is written.
  if (!report.bands_note.empty())
    html += "<p id=\"bands-note\">" + HtmlEscape(report.bands_note) + "</p>\n";
  for (std::size_t i = 0; i < report.figures.size(); ++i)
    html += Figure(report.figures[i], i + 1) + (i == 0 ? "</div>\n" : "");
  if (report.figures.empty()) html += "</div>\n";
  return html + "</section>\n";
}

// What a reader needs before the numbers: how stopped trials count.
std::string HowToReadSection() {
  return "<section id=\"how-to-read\">\n<div class=\"keep\">\n<h2>How to read this "
         "report</h2>\n<ul class=\"read\">\n"
         "<li>Each trial follows the females of one population year by year, by chance; the "
         "numbers and charts sum up the trials.</li>\n"
         "<li>A trial that died out counts 0 females in every later year.</li>\n"
         "<li>A trial that passed 1,000,000 females stops there; in the charts it counts as above "
         "the cap from then on, so a quantile among such trials is drawn at the cap with a "
         "mark.</li>\n"
         "<li>Intervals are 95 % intervals; probabilities are shares of the trials.</li>\n"
         "</ul>\n</div>\n</section>\n";
}

// A cell of the sweep's table, "–" where the figure is absent.
std::string SweepCell(const std::string& name, const SweepNumberFormat& format,
                      const SweepValue& value) {
  // Dispatches on the variant's held type. A double is scaled only when scale is not 1 and gets
  // the unit appended: scale 100, 2 decimals and 0.0425 show FixedText(4.25, 2) plus html_unit,
  // while data-value stays 0.0425. Counts and probabilities use their own cells, and any other
  // alternative gives a dash.
  if (const auto* number = std::get_if<double>(&value))
    return Number(name, *number,
                  FixedText(format.scale == 1 ? *number : format.scale * *number, format.decimals) +
                      std::string(format.html_unit));
  if (const auto* count = std::get_if<std::int64_t>(&value)) return Count(name, *count);
  if (const auto* p = std::get_if<Probability>(&value)) return WithInterval(name, *p);
  return Absent();
}

// One row per scenario: first the swept values as typed, then the result columns that SweepColumns
// allows for HTML. Whether the threshold columns are included depends on the report having a
// threshold.
std::string SweepSection(const ReportData& report) {
  std::string html = "<section id=\"sweep\">\n<div class=\"keep\">\n<h2>Sweep</h2>\n";
  html +=
      "<p>Every scenario ran with the same years, trials and seeds, so they differ only by the "
      "swept values, typed into the table below as --set would type them. λ and the added "
      "mortality that stops growth come from each scenario's table; the probability of "
      "extinction and the growth from its last press.</p>\n</div>\n<div class=\"scroll\"><table>\n"
      "<thead><tr>";
  for (std::size_t i = 0; i < report.sweep_parameters.size(); ++i) {
    const std::string& term = report.sweep_parameters[i];
    // A parameter with a non-empty title shows the title over the term in code type. Otherwise the
    // term alone is shown. The index check allows sweep_titles to be shorter than
    // sweep_parameters.
    html += "<th scope=\"col\">" +
            (i < report.sweep_titles.size() && !report.sweep_titles[i].empty()
                 ? HtmlEscape(report.sweep_titles[i]) + "<br><code>" + HtmlEscape(term) + "</code>"
                 : HtmlEscape(term)) +
            "</th>";
  }
  const bool threshold = report.threshold.has_value();
  std::vector<const SweepColumn*> columns;
  for (const SweepColumn& column : SweepColumns())
    if (column.ShownIn(SweepOutput::kHtml, threshold)) columns.push_back(&column);
  for (const SweepColumn* column : columns) {
    std::string title(column->html_title);
    // Only the first "{threshold}" is replaced, and only when a threshold exists. Without one, the
    // placeholder stays, though ShownIn was asked with the threshold's absence.
    if (const auto at = title.find("{threshold}"); at != std::string::npos && threshold)
      title.replace(at, std::string_view("{threshold}").size(), GroupedInteger(*report.threshold));
    html += "<th scope=\"col\">" + HtmlEscape(title) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < report.sweep.size(); ++i) {
    const SweepRow& row = report.sweep[i];
    const std::string n = "sweep." + std::to_string(i) + ".";
    html += "<tr>";
    for (const std::string& v : row.values) html += "<td>" + HtmlEscape(v) + "</td>";
    for (const SweepColumn* column : columns)
      html += SweepCell(n + std::string(column->key), column->format, column->value(row));
    html += "</tr>\n";
  }
  return html + "</tbody></table></div>\n</section>\n";
}

// Press seeds, in press order, when there are presses. Otherwise the sweep's seeds. Both the lead
// and the reproduce section use this list.
std::vector<std::uint32_t> SeedsOf(const ReportData& report) {
  if (report.presses.empty()) return report.sweep_seeds;
  std::vector<std::uint32_t> seeds;
  for (const ReportPress& p : report.presses) seeds.push_back(p.seed);
  return seeds;
}

// "300 trials of 40 years", as the lead says it.
std::string TrialsOfYears(std::int64_t trials, std::int64_t years) {
  // Singular only for exactly 1: (1, 40) gives "1 trial of 40 years", and (300, 40) gives "300
  // trials of 40 years".
  return GroupedInteger(trials) + (trials == 1 ? " trial" : " trials") + " of " +
         GroupedInteger(years) + (years == 1 ? " year" : " years");
}

// The arguments as one line for a shell.
std::string CommandText(const std::vector<std::string>& arguments) {
  // Each argument is quoted by ShellQuote and joined with single spaces. An empty list gives an
  // empty string.
  std::string command;
  for (const std::string& argument : arguments)
    command += (command.empty() ? "" : " ") + ShellQuote(argument);
  return command;
}

// The two branches depend on whether a command made the run. Each opens a paragraph that its own
// text closes before opening the definition list, and the Program and Table file entries after the
// branches close that list, so the tail is shared.
std::string ReproduceSection(const ReportData& report) {
  std::string seeds;
  for (const std::uint32_t seed : SeedsOf(report))
    seeds += (seeds.empty() ? "" : ", ") + std::to_string(seed);
  std::string html;
  if (report.command_line.empty()) {
    // A run of the window: no command made it.
    html = "<section id=\"reproduce\">\n<div class=\"keep\">\n<h2>How this run was made</h2>\n";
    html += "<p>Made by pressing Run in the window of " + HtmlEscape(report.program) +
            ", each press seeded from the clock. ";
    // The three variants of the window run are tried in order: a repeat command if one was built,
    // then a note explaining why there is none, then a general pointer to lumaq-batch.
    if (!report.repeat_command.empty())
      html +=
          "This command repeats the run, from the same table (as typed), years, trials and "
          "seed:</p>\n<pre id=\"command\"><code>" +
          HtmlEscape(CommandText(report.repeat_command)) + "</code></pre>\n<dl>\n";
    else if (!report.repeat_note.empty())
      html += "<span id=\"repeat-note\">" + HtmlEscape(report.repeat_note) + "</span></p>\n<dl>\n";
    else
      html +=
          "lumaq-batch --seed repeats a press of several trials of the same table from its "
          "seed.</p>\n<dl>\n";
    html += "<dt>Seeds</dt><dd id=\"seeds\">" + seeds + "</dd>\n";
  } else {
    const std::string command = CommandText(report.command_line);
    html =
        "<section id=\"reproduce\">\n<div class=\"keep\">\n<h2>How to reproduce this report</h2>\n";
    html += "<p>Run, in the folder it was run from:</p>\n<pre id=\"command\"><code>" +
            HtmlEscape(command) + "</code></pre>\n<dl>\n";
    // Seeds are listed comma-separated in the order SeedsOf gives, e.g. "7, 8, 9".
    html += "<dt>Seeds</dt><dd id=\"seeds\">" + seeds +
            " (press k starts from the first seed + k − 1; give the first with --seed to repeat a "
            "clock-seeded run)</dd>\n";
    // The seed-drawn entry is written only when the seed list is non-empty, since it reads the
    // first seed with front().
    if (report.seed_drawn && !SeedsOf(report).empty())
      html += "<dt>Seed drawn</dt><dd id=\"seed-drawn\">the command had no --seed: add --seed " +
              std::to_string(SeedsOf(report).front()) + " to repeat every press</dd>\n";
    // The hash entry is omitted when no hash was recorded.
    if (!report.table_sha256.empty())
      html += "<dt>Table SHA-256</dt><dd class=\"file\" id=\"table-sha256\">" +
              report.table_sha256 + "</dd>\n";
  }
  html += "<dt>Program</dt><dd id=\"version\">" + HtmlEscape(report.program) + " " +
          HtmlEscape(report.version) + "</dd>\n";
  html += "<dt>Table file</dt><dd class=\"file\">" + FileText(report) + "</dd>\n</dl>\n";
  return html + "</div>\n</section>\n";
}

std::string BaseName(const std::string& path) {
  // Only '/' counts as a separator: "tables/owls.csv" gives "owls.csv", a path with no slash is
  // returned whole, and a path ending in '/' gives an empty name.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Writes the complete page: the head with its policy and inline style, a header whose lead sums up
// the run, then each section only when its data exists. The parameter and reproduce sections are
// always written. The order of the calls below is the order of the sections on the page.
std::string ReportHtml(const ReportData& report) {
  // A table typed in the window and run before it was saved has no file.
  const std::string name = report.file.empty() ? "unsaved table" : BaseName(report.file);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      // Nothing outside the page may be fetched and nothing may run.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; img-src data:\">\n"
      "<meta name=\"generator\" content=\"" +
      HtmlEscape(report.program) + " " + HtmlEscape(report.version) +
      "\">\n<title>Lumaq study: " + HtmlEscape(name) + "</title>\n<style>" + std::string(kStyle) +
      "</style>\n</head>\n<body>\n<header>\n";
  html += "<h1>Lumaq study: " + HtmlEscape(name) + "</h1>\n<p class=\"lead\">";
  const std::vector<std::uint32_t> seeds = SeedsOf(report);
  std::string run;
  // The lead describes the last press, or failing that the sweep: 3 scenarios of 300 trials of 40
  // years. With neither, the run sentence is left out.
  if (!report.presses.empty()) {
    const ReportPress& last = report.presses.back();
    run = TrialsOfYears(last.trials, last.years);
  } else if (!report.sweep.empty()) {
    run = std::to_string(report.sweep.size()) +
          (report.sweep.size() == 1 ? " scenario" : " scenarios") + " of " +
          TrialsOfYears(report.sweep_trials, report.sweep_years);
  }
  if (!run.empty()) {
    // With seeds {7, 8, 9} and the last press at 300 trials of 40 years, this gives "300 trials of
    // 40 years, 3 presses of Run, seed 7. ". A single seed adds only ", seed 7".
    if (seeds.size() > 1) run += ", " + std::to_string(seeds.size()) + " presses of Run";
    if (!seeds.empty()) run += ", seed " + std::to_string(seeds.front());
    html += run + ". ";
  }
  html += "Simulated by " + HtmlEscape(report.program) + " " + HtmlEscape(report.version);
  // The report date is optional. When present, it is wrapped in a time element with an id.
  if (!report.made.empty())
    html += ", report made <time id=\"made\">" + HtmlEscape(report.made) + "</time>";
  html += ".</p>\n</header>\n<main>\n";
  // The reading guide is written only when there are press results or sweep results for it to
  // explain.
  if (!report.presses.empty() || !report.sweep.empty()) html += HowToReadSection();
  if (!report.presses.empty()) html += SummarySection(report);
  if (!report.figures.empty()) html += FiguresSection(report);
  if (report.analysis) html += AnalysisSection(*report.analysis);
  if (report.environment) html += EnvironmentSection(report);
  if (report.red_list) html += RedListSection(*report.red_list);
  if (report.tolerable) html += TolerableSection(*report.tolerable);
  if (!report.sweep.empty()) html += SweepSection(report);
  html += ParameterSection(report);
  html += ReproduceSection(report);
  html += "</main>\n<footer>Made by " + HtmlEscape(report.program) + " " +
          HtmlEscape(report.version) +
          ". The page holds everything it shows; it fetches nothing and runs no script.</footer>\n"
          "</body>\n</html>\n";
  return html;
}

}  // namespace lumaq
