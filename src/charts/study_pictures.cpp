// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/study_pictures.h"

#include <QChart>
#include <QDateTime>
#include <algorithm>

#include "charts/chart_render.h"
#include "charts/histogram_chart.h"
#include "charts/html_text.h"
#include "charts/report_html.h"
#include "charts/risk_chart.h"
#include "charts/safe_write.h"
#include "charts/sweep_chart.h"
#include "charts/tolerable_chart.h"
#include "charts/trajectory_bands.h"
#include "study/environment_years.h"
#include "study/red_list.h"
#include "study/summary_json.h"  // TableDigest

namespace lumaq {

namespace {

// Splits only at '/', so "data/owl.txt" gives "owl.txt" and a path without a slash comes back
// whole.
std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A curve from the summary's points. Where the summary left out years (a long curve keeps only
// the years it rises in), the value before a rise is held until the year before it.
RiskCurve CurveOf(const std::vector<YearProbability>& points) {
  RiskCurve curve;
  for (const YearProbability& p : points) {
    // Expects the points in rising years. Points at year 1 (0.1) and year 5 (0.3) become years 1,
    // 4 and 5 with 0.1, 0.1 and 0.3, so the drawn line stays flat and then steps up instead of
    // sloping across the gap.
    if (!curve.years.empty() && p.year > curve.years.back() + 1) {
      curve.years.push_back(p.year - 1);
      curve.estimate.push_back(curve.estimate.back());
      curve.low.push_back(curve.low.back());
      curve.high.push_back(curve.high.back());
    }
    curve.years.push_back(p.year);
    curve.estimate.push_back(p.probability.estimate);
    curve.low.push_back(p.probability.ci95_low);
    curve.high.push_back(p.probability.ci95_high);
  }
  return curve;
}

// Renders a chart as `path`'s extension asks and hands it to `write`.
void WriteChart(const std::string& path, QChart& chart, const ChartFileSize& size,
                const PictureWriter& write) {
  // The path's extension must name a format ChartFormatForPath knows, since its result is
  // dereferenced without a check.
  const QByteArray bytes = RenderChart(chart, *ChartFormatForPath(path), size);
  write(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

ReportData ReportBaseOf(const RunSummary& run, const TableTexts& table,
                        const std::vector<std::string>& command_line) {
  ReportData report;
  // The time of making is taken in UTC, so the report reads the same wherever it is opened.
  report.made = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'").toStdString();
  report.file = run.file;
  report.table = table;
  report.threshold = run.threshold;
  report.version = run.version;
  report.command_line = command_line;
  // The environment part is built only when the run has good and bad years; the correlation is set
  // only when the run gave a text for it, and the seed rule always comes from the shared constant.
  if (const auto& e = run.environment) {
    ReportEnvironment environment;
    for (const VaryTerm& term : e->vary)
      environment.vary.push_back({term.cells.name, static_cast<double>(term.sd)});
    if (e->correlation_text) environment.correlation = static_cast<double>(e->correlation);
    for (const CatastropheTerm& type : e->catastrophes)
      environment.catastrophes.push_back({static_cast<double>(type.probability),
                                          static_cast<double>(type.survival),
                                          static_cast<double>(type.births)});
    environment.ceiling = e->ceiling;
    environment.seed_rule = kEnvironmentSeedRule;
    report.environment = environment;
  }
  if (const auto& g = run.stochastic_growth) {
    ReportStochasticGrowth growth;
    growth.log_lambda_s = g->log_lambda_s;
    growth.standard_error = g->standard_error;
    growth.small_noise = g->small_noise;
    growth.mean_matrix_lambda = g->mean_matrix_lambda;
    growth.years = g->years;
    growth.batches = g->batches;
    growth.seed = g->seed;
    report.stochastic_growth = growth;
  }
  return report;
}

// The title's line of the good and bad years; "" without them.
std::string YearsCaptionOf(const RunSummary& run) {
  // With an environment the caption joins its description and the short seed rule with "; ".
  if (!run.environment) return {};
  return EnvironmentCaption(*run.environment) + "; " + kEnvironmentSeedRuleShort;
}

}  // namespace

RunCaption CaptionOf(const RunSummary& run, const PressSummary& press) {
  // The file's base name and the press's trials, years and seed, plus the years caption, which is
  // empty without an environment.
  return {BaseName(run.file), press.trials, press.years, std::to_string(press.seed),
          YearsCaptionOf(run)};
}

TrajectoryBands BandsOf(const PressRecord& record, std::size_t samples) {
  std::vector<std::vector<std::int64_t>> totals;
  totals.reserve(record.trajectories.size());
  // Only the totals of each kept trajectory go to BandsFromTotals.
  for (const Trajectory& t : record.trajectories) totals.push_back(t.totals);
  TrajectoryBands bands = BandsFromTotals(totals, record.years, samples);
  // trials_run is never below trials; FillStudyCharts compares the two to tell whether some ended
  // trials have no trajectory in the bands.
  bands.trials_run = std::max(bands.trials, record.trials_ended);
  return bands;
}

RiskSeries RiskSeriesOf(const PressSummary& press) {
  RiskSeries risk;
  risk.extinction = CurveOf(press.extinct_by_year);
  // The quasi curve and its threshold are filled only when the press has a quasi-extinction
  // result; otherwise both stay empty and the risk chart draws extinction alone.
  if (press.quasi_extinction) {
    risk.quasi = CurveOf(press.quasi_extinction->by_year);
    risk.threshold = press.quasi_extinction->threshold;
  }
  return risk;
}

ReportData ReportDataOf(const RunSummary& run, const TableTexts& table,
                        const std::vector<std::string>& command_line) {
  ReportData report = ReportBaseOf(run, table, command_line);
  if (run.provenance) {
    report.seed_drawn = run.provenance->seed_drawn;
    // The table's digest is reported only when the run carries provenance.
    report.table_sha256 = TableDigest(run.provenance->table);
  }
  if (run.analysis)
    report.analysis = ReportAnalysis{run.analysis->lambda,
                                     run.analysis->R0,
                                     run.analysis->r,
                                     run.analysis->generation_time,
                                     run.analysis->stopping_added_mortality,
                                     run.analysis->classes};
  if (const auto& e = run.red_list) {
    ReportRedList red_list;
    red_list.generation_length = e->generation_length;
    red_list.generation_length_given = e->generation_length_given;
    for (const RedListHorizon& h : e->horizons)
      red_list.horizons.push_back(
          {RedListCategoryName(h.category), h.threshold, h.whole_years, h.extinction});
    red_list.category = RedListCategoryName(e->category);
    red_list.category_at_low = RedListCategoryName(e->category_at_ci95_low);
    red_list.category_at_high = RedListCategoryName(e->category_at_ci95_high);
    report.red_list = red_list;
  }
  // One report press for each summary press, in their order; the minimum and maximum years to
  // extinction are turned into doubles to match the mean and median.
  for (const PressSummary& s : run.presses) {
    ReportPress p;
    p.seed = s.seed;
    p.trials = s.trials;
    p.years = s.years;
    p.extinctions = s.extinctions;
    p.passed_cap = s.passed_cap;
    p.extinction = s.extinction_probability;
    if (s.years_to_extinction)
      p.years_to_extinction = ReportPress::YearsToExtinction{
          s.years_to_extinction->mean, static_cast<double>(s.years_to_extinction->min),
          s.years_to_extinction->median, static_cast<double>(s.years_to_extinction->max)};
    if (s.final_total)
      p.final_total =
          ReportPress::FinalTotal{s.final_total->mean,   s.final_total->p5,  s.final_total->p25,
                                  s.final_total->median, s.final_total->p75, s.final_total->p95};
    p.growth_mean = s.growth_mean;
    p.growth_variance = s.growth_variance;
    if (s.quasi_extinction) p.quasi_extinction = s.quasi_extinction->probability;
    if (s.stochastic_r) {
      p.stochastic_r = s.stochastic_r->mean;
      p.stochastic_r_se = s.stochastic_r->se;
    }
    p.extinction_se = s.extinction_se;
    p.median_time_to_extinction = s.median_time_to_extinction;
    p.expected_minimum = s.expected_minimum;
    if (s.total_at_end) {
      p.end_mean_all = s.total_at_end->all.mean;
      p.end_mean_surviving = s.total_at_end->surviving.mean;
    }
    // The terminal risk comes from the risk-curve entry whose threshold equals the
    // quasi-extinction threshold exactly; with no match it keeps its default.
    if (s.quasi_extinction)
      for (const ThresholdRisk& risk : s.risk_curve)
        if (risk.threshold == s.quasi_extinction->threshold)
          p.terminal_quasi_extinction = risk.terminal;
    if (s.decline) {
      p.decline = s.decline->probability;
      // Each press with a decline overwrites the percent, so the last such press sets the one
      // value the report shows.
      report.decline_percent = s.decline->percent;
    }
    report.presses.push_back(p);
  }
  return report;
}

std::string FillStudyCharts(QChart& trajectories, QChart& risk, const RunSummary& run,
                            const PressRecord& record, ValueScale scale) {
  const PressSummary no_press;
  // With no presses a default-constructed summary gives the caption and the risk curve.
  const PressSummary& press = run.presses.empty() ? no_press : run.presses.back();
  const TrajectoryBands bands = BandsOf(record);
  FillTrajectoryChart(trajectories, bands, CaptionOf(run, press), scale);
  FillRiskChart(risk, RiskSeriesOf(press), CaptionOf(run, press));
  // The note is empty when the bands hold every trial; 500 kept of 1,000 run gives "the first 500
  // of 1,000 trials".
  if (bands.trials_run <= bands.trials) return {};
  return "The trajectory chart's bands hold the first " + GroupedInteger(bands.trials) + " of " +
         GroupedInteger(bands.trials_run) +
         " trials: the totals of the rest were too many years to keep. The numbers of the "
         "summary count every trial.";
}

std::string StudyReportHtml(ReportData report, QChart& trajectories, QChart& risk,
                            const PressRecord& record, const RunCaption& caption) {
  // The report is taken by value, so the figures are added to this copy; they appear in this
  // order: trajectories, risk, the two histograms, then the class charts.
  report.figures.push_back({"trajectories",
                            "Total females by year over the trials of the last press: the median, "
                            "the bands that hold 50 % and 90 % of the trials, and a few single "
                            "trials.",
                            RenderInlineSvg(trajectories, "Females by year over the trials")});
  report.figures.push_back(
      {"risk",
       "The probability that a trial has died out by each year, with its 95 % Wilson interval" +
           std::string(report.threshold ? ", and of having fallen below the threshold." : "."),
       RenderInlineSvg(risk, "Cumulative probability of extinction by year")});
  // Every trial counts in the histograms: the record keeps how each ended as counts.
  // A chart of its own for each figure, so nothing of one is left in the next.
  if (record.extinctions > 0) {
    QChart chart;
    // The histogram bins the years in which trials died out, over the record's span of years.
    FillHistogramChart(chart, YearsToExtinctionHistogram(record.extinct_in_year, record.years),
                       caption);
    report.figures.push_back({"years-to-extinction-histogram",
                              "The years in which the " + GroupedInteger(record.extinctions) +
                                  (record.extinctions == 1 ? " trial that died out did so"
                                                           : " trials that died out did so") +
                                  ", counted in bins of years.",
                              RenderInlineSvg(chart, "Histogram of the years to extinction")});
  }
  if (record.trials_ended > 0) {
    QChart chart;
    // Final totals include 0 for each trial that died out, so this histogram runs whenever any
    // trial ended.
    FillHistogramChart(chart, FinalTotalHistogram(record.final_totals), caption);
    report.figures.push_back(
        {"final-total-histogram",
         "The females at the end of each of the " + GroupedInteger(record.trials_ended) +
             " trials, 0 for a trial that died out" +
             std::string(record.passed_cap > 0
                             ? "; the trials that passed 1,000,000 females stopped there and "
                               "stand on a bar of their own above the cap."
                             : "."),
         RenderInlineSvg(chart, "Histogram of the final totals")});
  }
  // The two bar charts are added only when the analysis has per-class results.
  if (report.analysis && report.analysis->classes) {
    const ClassAnalysis& c = *report.analysis->classes;
    // Copies any iterable of numbers, such as a fixed-size array, into a vector of doubles for the
    // bar chart.
    auto values = [](const auto& array) { return std::vector<double>(array.begin(), array.end()); };
    QChart sensitivities;
    FillClassBarChart(
        sensitivities, "Sensitivity of λ by age class", "Change of λ per unit change",
        {{"Survival", values(c.survival_sensitivity)}, {"Births", values(c.birth_sensitivity)}});
    report.figures.push_back(
        {"sensitivities",
         "How much λ changes for a change of 1 (100 %) in each class's yearly chance of "
         "surviving or of giving birth, as in the table of the analysis.",
         RenderInlineSvg(sensitivities, "Sensitivities of lambda by age class")});
    QChart elasticities;
    FillClassBarChart(
        elasticities, "Elasticity of λ by age class", "Proportional change of λ",
        {{"Survival", values(c.survival_elasticity)}, {"Births", values(c.birth_elasticity)}});
    report.figures.push_back(
        {"elasticities",
         "The proportional change of λ for a proportional change of each class's yearly chance "
         "of surviving or of giving birth, as in the table of the analysis.",
         RenderInlineSvg(elasticities, "Elasticities of lambda by age class")});
  }
  return ReportHtml(report);
}

void WriteStudyPictures(const PictureRequest& request, const RunSummary& run,
                        const RunRecorder& recorder, const PictureWriter& write,
                        const LastRun* last) {
  const PressRecord no_record;
  // With no recorded presses an empty record is used, so the charts come out without trajectories.
  const PressRecord& record = recorder.Presses().empty() ? no_record : recorder.Presses().back();
  QChart trajectories;
  QChart risk;
  // Presses of one trial that stepped on from each other are one trajectory, as the window
  // draws them.
  const bool stepped = last && last->seeds.size() > 1;
  // The empty summary only gives the reference below an object to bind to when the run did not
  // step.
  const RunSummary stepped_run = stepped ? SummaryOf(*last, run.version) : RunSummary{};
  const RunSummary& drawn = stepped ? stepped_run : run;
  const PressRecord& drawn_record = stepped ? last->record : record;
  // The charts are filled once and serve both the picture files and the report's inline figures.
  const std::string bands_note =
      FillStudyCharts(trajectories, risk, drawn, drawn_record, request.scale);
  if (request.trajectories)
    WriteChart(*request.trajectories, trajectories, request.chart_size, write);
  if (request.risk) WriteChart(*request.risk, risk, request.chart_size, write);
  if (request.report) {
    // The report's numbers come from `run`, while its figures and their caption come from `drawn`.
    ReportData report = ReportDataOf(run, request.table, request.command_line);
    report.bands_note = bands_note;
    const PressSummary no_press;
    write(
        *request.report,
        StudyReportHtml(report, trajectories, risk, drawn_record,
                        CaptionOf(drawn, drawn.presses.empty() ? no_press : drawn.presses.back())));
  }
}

ReportData SweepReportDataOf(const RunSummary& first, const std::vector<std::string>& names,
                             const std::vector<SweepRow>& rows, const TableTexts& table,
                             const std::vector<std::string>& command_line) {
  ReportData report = ReportBaseOf(first, table, command_line);
  report.sweep_parameters = names;
  for (const std::string& name : names)
    report.sweep_titles.push_back(SweepParameterTitle(name).toStdString());
  report.sweep_seeds = first.seeds;
  // A sweep without trials or years in its first run shows 0 for them.
  report.sweep_trials = first.trials.value_or(0);
  report.sweep_years = first.years.value_or(0);
  report.sweep = rows;
  return report;
}

void WriteSweepPictures(const SweepPictureRequest& request, const RunSummary& first,
                        const std::vector<std::string>& names, const std::vector<SweepRow>& rows,
                        const PictureWriter& write) {
  // The seed shown is the first of the sweep's seeds, or empty when there is none.
  const RunCaption caption{BaseName(first.file), first.trials.value_or(0), first.years.value_or(0),
                           first.seeds.empty() ? "" : std::to_string(first.seeds.front()),
                           YearsCaptionOf(first)};
  QChart chart;
  FillSweepChart(chart, SweepSeries{names, rows}, caption);
  if (request.chart) WriteChart(*request.chart, chart, request.chart_size, write);
  if (request.report) {
    ReportData report = SweepReportDataOf(first, names, rows, request.table, request.command_line);
    report.figures.push_back(
        {"sweep",
         names.size() == 1
             ? "The probability of extinction of each scenario with its 95 % Wilson interval, "
               "and λ on the right axis, against the swept value."
             : "The probability of extinction of each scenario over the grid of swept values.",
         RenderInlineSvg(chart, "Probability of extinction and λ by scenario")});
    write(*request.report, ReportHtml(report));
  }
}

void WriteTolerableReport(const std::string& path, const RunSummary& shared,
                          const TableTexts& table, const std::vector<std::string>& command_line,
                          const TolerableRequest& request, const TolerableAnswer& answer,
                          const PictureWriter& write) {
  ReportData report = ReportBaseOf(shared, table, command_line);
  // The seeds shared by every evaluation, shown as the sweep's seeds.
  report.sweep_seeds = shared.seeds;  // every evaluation's
  ReportTolerable t;
  t.parameter = request.parameter;
  t.risk = TolerableRiskName(request);
  // A percent of 5 becomes 0.05, a fraction like the estimates it is compared with.
  t.max_risk = request.max_risk_percent / 100;
  t.low = request.low;
  t.high = request.high;
  t.tolerance = request.tolerance;
  // Any outcome other than found or below throughout is written as "above_throughout".
  t.outcome = answer.outcome == TolerableOutcome::kFound             ? "found"
              : answer.outcome == TolerableOutcome::kBelowThroughout ? "below_throughout"
                                                                     : "above_throughout";
  t.uncertain_low = answer.uncertain_low;
  t.uncertain_high = answer.uncertain_high;
  t.monotone = answer.monotone;
  t.trials = shared.trials.value_or(0);
  t.years = shared.years.value_or(0);
  TolerableSeries series;
  series.parameter = request.parameter;
  series.risk = t.risk;
  series.max_risk = t.max_risk;
  series.value = answer.value;
  // The chart needs its points in rising value, so it gets a sorted copy; the stable sort keeps
  // evaluations of equal value in the order they were made, and the report's table below keeps the
  // order of evaluation.
  std::vector<RiskEvaluation> sorted = answer.evaluations;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.value < b.value; });
  for (const RiskEvaluation& e : sorted) {
    series.values.push_back(e.value);
    series.estimate.push_back(e.risk.estimate);
    series.low.push_back(e.risk.ci95_low);
    series.high.push_back(e.risk.ci95_high);
  }
  for (const RiskEvaluation& e : answer.evaluations) {
    t.evaluations.push_back({e.text, e.value, e.events, e.trials, e.risk});
    // The texts of the found and beyond values are matched by exact equality; if several
    // evaluations share a value, the last one's text is kept.
    if (answer.value && e.value == *answer.value) t.value = e.text;
    if (answer.beyond && e.value == *answer.beyond) t.beyond = e.text;
  }
  report.tolerable = t;
  QChart chart;
  const RunCaption caption{BaseName(shared.file), t.trials, t.years,
                           shared.seeds.empty() ? "" : std::to_string(shared.seeds.front()),
                           YearsCaptionOf(shared)};
  FillTolerableChart(chart, series, caption);
  report.figures.push_back(
      {"tolerable-chart",
       "The estimated probability of " + t.risk +
           " of every evaluation, with its 95 % Wilson interval, against the value tried; the "
           "dashed line is the risk allowed, the dotted one the value found.",
       RenderInlineSvg(chart, "Probability of " + t.risk + " by the value tried")});
  // The report is the only file written here; the chart goes into it inline.
  write(path, ReportHtml(report));
}

}  // namespace lumaq
