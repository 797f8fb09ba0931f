// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML report: escaping of every outside text, numbers that never depend on the locale,
// the sections a study has, and the page as headless Chromium shows it.
#include "charts/report_html.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <QChart>
#include <QImage>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "browser.h"
#include "chart_test_support.h"
#include "charts/chart_render.h"
#include "charts/html_text.h"
#include "charts/risk_chart.h"
#include "charts/trajectory_bands.h"
#include "charts/trajectory_chart.h"

namespace lumaq {
namespace {

namespace fs = std::filesystem;

TEST(HtmlText, EscapesMarkupAndQuotes) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"plain.lmq", "plain.lmq"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"a & b \"c\"", "a &amp; b &quot;c&quot;"},
      {"&amp;", "&amp;amp;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HtmlEscape(c.text), c.escaped);
  }
}

TEST(HtmlText, NumbersUseAPointAndRoundToNearest) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.04204, 4, "0.0420"}, {0.99995, 4, "1.0000"},       {-0.00001, 4, "0.0000"},
      {-2.5, 1, "-2.5"},      {1234567.25, 1, "1234567.2"}, {3, 0, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FixedText(c.value, c.decimals), c.text);
  }
  EXPECT_EQ(ExactText(0.1), "0.1");
  EXPECT_EQ(std::stod(ExactText(1.0 / 3)), 1.0 / 3);
  EXPECT_EQ(GroupedInteger(0), "0");
  EXPECT_EQ(GroupedInteger(999), "999");
  EXPECT_EQ(GroupedInteger(1000000), "1,000,000");
  EXPECT_EQ(GroupedInteger(-12345), "-12,345");
}

// A study of two presses with a threshold, the charts drawn for real.
ReportData SampleReport(const std::string& file) {
  ReportData report;
  report.file = file;
  for (std::size_t r = 0; r < 4; ++r)
    for (std::size_t c = 0; c < 16; ++c) report.table[r][c] = std::to_string(r * 16 + c);
  report.table[3][0] = "<b>40</b>";
  report.threshold = 50;
  report.version = "0.1";
  report.command_line = {"lumaq-batch", "--trials", "40", "--report", "my report.html", file};
  for (std::uint32_t k = 0; k < 2; ++k) {
    ReportPress p;
    p.seed = 1234 + k;
    p.trials = 40;
    p.years = 30;
    p.extinctions = 7 + k;
    p.passed_cap = 2;
    p.extinction = Probability{k == 0 ? 0.175 : 0.2, 0.0875, 0.3213};
    p.years_to_extinction = ReportPress::YearsToExtinction{12.5, 3, 11, 29};
    p.final_total = ReportPress::FinalTotal{2345.5, 0, 12, 250, 1800.25, 999999};
    p.growth_mean = -1.23456;
    p.growth_variance = 87.6543;
    p.quasi_extinction = Probability{0.4, 0.26, 0.55};
    report.presses.push_back(p);
  }
  std::vector<std::vector<std::int64_t>> trials;
  for (int i = 0; i < 40; ++i) {
    std::vector<std::int64_t> totals = {200};
    for (int y = 1; y <= 30 && totals.back() > 0; ++y)
      totals.push_back(static_cast<std::int64_t>(totals.back() * (0.8 + 0.01 * i)));
    trials.push_back(totals);
  }
  const RunCaption caption = {fs::path(file).filename().string(), 40, 30, "1235", ""};
  QChart trajectories;
  FillTrajectoryChart(trajectories, BandsFromTotals(trials, 30), caption);
  report.figures.push_back({"trajectories", "Females by year", RenderInlineSvg(trajectories, "t")});
  RiskSeries risk;
  for (int y = 1; y <= 30; ++y) {
    risk.extinction.estimate.push_back(y / 150.0);
    risk.extinction.low.push_back(y / 200.0);
    risk.extinction.high.push_back(y / 100.0);
  }
  QChart risk_chart;
  FillRiskChart(risk_chart, risk, caption);
  report.figures.push_back({"risk", "Risk", RenderInlineSvg(risk_chart, "r")});
  return report;
}

TEST(ReportHtml, EscapesEveryOutsideTextAndHasNoScriptOrLink) {
  const std::string html = ReportHtml(SampleReport("/data/<script>alert(1)</script>.lmq"));
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;.lmq"), std::string::npos);
  EXPECT_NE(html.find("<td>&lt;b&gt;40&lt;/b&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find("&#39;my report.html&#39;"), std::string::npos);
  // No attribute points anywhere: src and href are never written.
  EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=)", std::regex::icase)));
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("@import"), std::string::npos);
  EXPECT_EQ(html.find("url("), std::string::npos);
}

TEST(ReportHtml, ShowsOnlyTheSectionsItHasDataFor) {
  ReportData report = SampleReport("/data/a.lmq");
  std::string html = ReportHtml(report);
  for (const char* id : {"summary", "charts", "parameters", "reproduce"})
    EXPECT_NE(html.find(std::string("<section id=\"") + id + "\">"), std::string::npos) << id;
  EXPECT_EQ(html.find("<section id=\"analysis\">"), std::string::npos);
  EXPECT_EQ(html.find("<section id=\"sweep\">"), std::string::npos);

  report.analysis = ReportAnalysis{1.0512, 1.7, 0.04993, 10.2, 0.0487, std::nullopt};
  report.sweep_parameters = {"added:0-14"};
  SweepRow row;
  row.values = {"2.5"};
  row.lambda = 1.02;
  row.stopping_added_mortality = 0.01;
  row.extinctions = 3;
  row.extinction_probability = Probability{0.075, 0.03, 0.2};
  row.growth_mean = 1.5;
  row.growth_variance = 20.25;
  row.final_total_median = 120;
  row.quasi_extinction = Probability{0.1, 0.05, 0.2};
  report.sweep.push_back(row);
  html = ReportHtml(report);
  EXPECT_NE(html.find("<section id=\"analysis\">"), std::string::npos);
  EXPECT_NE(
      html.find("data-name=\"analysis.stopping_added_mortality\" data-value=\"0.0487\">4.87 % "
                "per year"),
      std::string::npos);
  EXPECT_NE(html.find("<section id=\"sweep\">"), std::string::npos);
  // Headed by its term without words for it; in words, with the term under them, and the
  // threshold of the quasi-extinction named.
  EXPECT_NE(html.find("<th scope=\"col\">added:0-14</th>"), std::string::npos);
  report.sweep_titles = {"Added mortality (%), classes 0-14"};
  report.threshold = 1500;
  html = ReportHtml(report);
  EXPECT_NE(html.find("<th scope=\"col\">Added mortality (%), classes 0-14<br><code>added:0-14"
                      "</code></th>"),
            std::string::npos);
  EXPECT_NE(html.find("<th scope=\"col\">Probability of falling below 1,500 females</th>"),
            std::string::npos);
  EXPECT_NE(html.find("data-name=\"sweep.0.extinctions\" data-value=\"3\">3<"), std::string::npos);
}

// A sweep's report has no press of its own: the lead and the seeds come from what its
// scenarios share, and a scenario without a press shows its run's numbers as absent.
TEST(ReportHtml, SweepReportTellsTheScenariosAndTheirSeeds) {
  ReportData report = SampleReport("/data/a.lmq");
  report.presses.clear();
  report.figures.clear();
  report.sweep_parameters = {"added:0-14", "births:4"};
  report.sweep_seeds = {11, 12};
  report.sweep_trials = 300;
  report.sweep_years = 40;
  SweepRow pressed;
  pressed.values = {"0", "20"};
  pressed.lambda = 0.97;
  pressed.extinctions = 1200;
  pressed.extinction_probability = Probability{0.5, 0.45, 0.55};
  pressed.growth_mean = -2.5;
  pressed.growth_variance = 4;
  pressed.final_total_median = 3;
  SweepRow unpressed;
  unpressed.values = {"8", "40"};
  unpressed.lambda = 1.01;
  report.sweep = {pressed, unpressed};
  const std::string html = ReportHtml(report);
  EXPECT_NE(html.find("2 scenarios of 300 trials of 40 years, 2 presses of Run, seed 11. "),
            std::string::npos);
  EXPECT_NE(html.find("<dd id=\"seeds\">11, 12 "), std::string::npos);
  EXPECT_EQ(html.find("<section id=\"summary\">"), std::string::npos);
  EXPECT_NE(html.find("data-name=\"sweep.0.extinctions\" data-value=\"1200\">1,200<"),
            std::string::npos);
  EXPECT_NE(html.find("data-name=\"sweep.0.extinction_probability\" data-value=\"0.5\">0.5000 "),
            std::string::npos);
  EXPECT_EQ(html.find("sweep.1.extinctions"), std::string::npos);
  EXPECT_NE(html.find("data-name=\"sweep.1.lambda\""), std::string::npos);
}

// The value of every element with data-name in a DOM, as (name, value, shown text).
struct Shown {
  std::string value, text;
};
std::map<std::string, Shown> NamedNumbers(const std::string& dom) {
  std::map<std::string, Shown> out;
  const std::regex cell(R"re(data-name="([^"]+)" data-value="([^"]+)">([^<]*))re");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator();
       ++it)
    out[(*it)[1]] = {(*it)[2], (*it)[3]};
  return out;
}

TEST(ReportInBrowser, ShowsChartsAndNumbersAndRequestsNothing) {
  const fs::path dir = fs::temp_directory_path() / ("lumaq_report_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const ReportData report = SampleReport("/data/wolves & co.lmq");
  const fs::path page = dir / "report.html";
  std::ofstream(page, std::ios::binary) << ReportHtml(report);

  const testing::BrowserResult wide = testing::OpenInChromium(page, dir / "wide", dir / "wide.png");
  ASSERT_TRUE(wide.error.empty()) << wide.error;
  // The charts are there with their marks and axis labels.
  for (const char* text : {"Females by year over the trials", "Median", "90 % of trials",
                           "Cumulative probability of extinction by year", "Probability (%)"})
    EXPECT_NE(wide.dom.find(text), std::string::npos) << text;
  for (const char* id : {"trajectories", "risk"})
    EXPECT_TRUE(
        std::regex_search(wide.dom, std::regex(std::string("<figure id=\"") + id + "\">\\s*<svg")))
        << id;
  // The numbers as written, each shown as its exact value rounded.
  const auto numbers = NamedNumbers(wide.dom);
  struct Expected {
    const char* name;
    double value;
    const char* text;
  } expected[] = {
      {"presses.0.extinctions", 7, "7"},
      {"presses.1.extinction_probability", 0.2, "0.2000 "},
      {"presses.0.extinction_probability.ci95_high", 0.3213, "0.3213"},
      {"presses.1.seed", 1235, "1235"},
      {"presses.0.growth.mean", -1.23456, "-1.2346"},
      {"presses.0.final_total.p95", 999999, "999999.0"},
      {"presses.0.quasi_extinction_probability", 0.4, "0.4000 "},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(numbers.count(e.name));
    EXPECT_EQ(std::stod(numbers.at(e.name).value), e.value);
    EXPECT_EQ(numbers.at(e.name).text, e.text);
  }
  EXPECT_NE(wide.dom.find("wolves &amp; co.lmq"), std::string::npos);
  // Nothing but the page itself was asked for.
  ASSERT_FALSE(wide.net_log.empty());
  EXPECT_EQ(testing::PageRequests(wide.net_log), std::vector<std::string>{});
  // The screenshot shows a page with ink on it, at the window's size.
  QImage shot(QString::fromStdString((dir / "wide.png").string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 1280);
  EXPECT_GT(testing::InkShare(shot), 0.03);
  EXPECT_GT(testing::PixelsNear(shot, QColor(0xD5, 0x5E, 0x00), 25), 200);  // the median line

  // On a phone-sized screen the page still draws its charts.
  const testing::BrowserResult narrow =
      testing::OpenInChromium(page, dir / "narrow", dir / "narrow.png", 390, 6000);
  ASSERT_TRUE(narrow.error.empty()) << narrow.error;
  QImage small(QString::fromStdString((dir / "narrow.png").string()));
  EXPECT_EQ(small.width(), 390);
  EXPECT_GT(testing::PixelsNear(small, QColor(0xD5, 0x5E, 0x00), 25), 50);
  if (const char* keep = std::getenv("LUMAQ_KEEP_CHARTS")) {
    fs::copy_file(dir / "wide.png", fs::path(keep) / "report_wide.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "narrow.png", fs::path(keep) / "report_narrow.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(page, fs::path(keep) / "report.html", fs::copy_options::overwrite_existing);
  }
  fs::remove_all(dir);
}

// A report with every section: two presses, the analysis with its per-class table, a sweep.
ReportData FullReport() {
  ReportData report = SampleReport("/data/wolves.lmq");
  report.made = "2026-12-17 18:00 UTC";
  ClassAnalysis classes;
  for (std::size_t a = 0; a < 16; ++a) {
    classes.stable_age_distribution[a] = (16.0 - a) / 136;
    classes.reproductive_values[a] = 1 + 0.1 * a;
    classes.survival_sensitivity[a] = 0.01 * a;
    classes.survival_elasticity[a] = a < 15 ? 1.0 / 15 : 0;
    classes.birth_sensitivity[a] = 0.002 * a;
    classes.birth_elasticity[a] = 0.003 * a;
  }
  report.analysis = ReportAnalysis{1.0512, 1.7, 0.04993, 10.2, 0.0487, classes};
  return report;
}

// The page printed to PDF: the headings stay with what follows them (none ends a page), the
// figures are numbered, and the note on how to read the numbers is there.
TEST(ReportInBrowser, PrintsWithNoHeadingAtThePageFoot) {
  const fs::path dir = fs::temp_directory_path() / ("lumaq_print_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string html = ReportHtml(FullReport());
  for (const char* text :
       {"<b>Figure 1.</b> Females by year", "<b>Figure 2.</b> Risk", "How to read this report",
        "A trial that died out counts 0 females", "<time id=\"made\">2026-12-17 18:00 UTC</time>",
        "data-name=\"analysis.classes.3.stable_age_distribution\"", "id=\"cap-note\""})
    EXPECT_NE(html.find(text), std::string::npos) << text;
  const fs::path page = dir / "report.html";
  std::ofstream(page, std::ios::binary) << html;
  const testing::PrintedPages printed = testing::PrintToPdf(page, dir / "print");
  ASSERT_TRUE(printed.error.empty()) << printed.error;
  ASSERT_GE(printed.pages.size(), 3u);
  const std::regex heading_rx("<h[23][^>]*>([^<]+)</h[23]>");
  std::set<std::string> headings;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), heading_rx);
       it != std::sregex_iterator(); ++it)
    headings.insert((*it)[1]);
  ASSERT_GE(headings.size(), 6u);
  for (std::size_t k = 0; k + 1 < printed.pages.size(); ++k) {
    // The page's last line of text.
    std::string last;
    std::istringstream lines(printed.pages[k]);
    for (std::string line; std::getline(lines, line);) {
      const auto begin = line.find_first_not_of(' ');
      if (begin != std::string::npos)
        last = line.substr(begin, line.find_last_not_of(' ') - begin + 1);
    }
    SCOPED_TRACE("page " + std::to_string(k + 1) + " ends with: " + last);
    EXPECT_EQ(headings.count(last), 0u);
  }
  // Every heading was printed.
  std::string all;
  for (const std::string& p : printed.pages) all += p;
  for (const std::string& h : headings) EXPECT_NE(all.find(h), std::string::npos) << h;
  fs::remove_all(dir);
}

// At a phone's width the page draws its charts and its tables scroll within the page.
TEST(ReportInBrowser, ReadsAtPhoneWidth) {
  const fs::path dir = fs::temp_directory_path() / ("lumaq_phone_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path page = dir / "report.html";
  std::ofstream(page, std::ios::binary) << ReportHtml(FullReport());
  const testing::BrowserResult narrow =
      testing::OpenInChromium(page, dir / "narrow", dir / "narrow.png", 420, 3000);
  ASSERT_TRUE(narrow.error.empty()) << narrow.error;
  QImage shot(QString::fromStdString((dir / "narrow.png").string()));
  ASSERT_EQ(shot.width(), 420);
  EXPECT_GT(testing::InkShare(shot), 0.03);
  // The wide tables scroll inside their own box, so the page itself keeps to the screen: the
  // rightmost column of pixels is the page's white margin all the way down.
  int ink_at_edge = 0;
  for (int y = 0; y < shot.height(); ++y)
    ink_at_edge += QColor(shot.pixel(shot.width() - 2, y)).lightness() < 200;
  EXPECT_LT(ink_at_edge, shot.height() / 50);
  fs::remove_all(dir);
}

// The check of requests above sees a page that asks for something outside itself.
TEST(ReportInBrowser, RequestCheckSeesAnExternalImage) {
  const fs::path dir = fs::temp_directory_path() / ("lumaq_external_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "page.html")
      << "<!DOCTYPE html><p>x</p><img src=\"http://example.com/a.png\">";
  const testing::BrowserResult result = testing::OpenInChromium(dir / "page.html", dir / "b");
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(testing::PageRequests(result.net_log),
            std::vector<std::string>{"http://example.com/a.png"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumaq
