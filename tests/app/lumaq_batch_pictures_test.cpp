// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaq-batch's charts and report, run as a user runs it: files that parse and show the run,
// a report that headless Chromium opens with the numbers of the summary, and clear errors that
// leave any former file as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch_cli_support.h"
#include "browser.h"
#include "chart_test_support.h"

namespace {

using lumaq::testing::Quote;
using lumaq::testing::ReadFile;
using lumaq::testing::Result;

namespace fs = std::filesystem;

// A declining herd of 16 classes: rates in percent, then the females.
const char* const kTable[4] = {
    "30 12 8 6 6 6 7 8 10 12 15 20 25 35 50 0", "2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 0",
    "0 0 5 20 30 35 35 35 35 30 25 20 15 10 5 0", "8 6 5 5 4 4 4 3 3 3 2 2 2 1 1 1"};

class PicturesTest : public ::testing::Test {
 protected:
  // Builds the directory and writes herd.lmq from kTable before each test body runs, so every
  // relative file name the tests pass to the program resolves beside the table.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("lumaq_pictures_" + std::to_string(getpid()) + "_" + info->name());
    // Clears whatever an earlier run with the same process id and test name may have left, so the
    // file listings and exists checks start from an empty directory.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // canonical needs the directory to exist, hence its place after create_directories; it yields
    // an absolute path with symbolic links resolved, which cd and every later read then use.
    dir_ = fs::canonical(dir_);
    std::ofstream table(dir_ / "herd.lmq", std::ios::binary);
    for (const char* row : kTable) {
      std::istringstream cells(row);
      // Every cell goes on a line of its own with CRLF endings: the four rows of 16 values become
      // 64 lines.
      for (std::string cell; cells >> cell;) table << cell << "\r\n";
    }
  }
  // Removes the directory with the charts, reports and captured output of the test.
  void TearDown() override { fs::remove_all(dir_); }

  // More of the environment, each ended by a blank.
  std::string env_;

  // Runs the program with args from the test directory and returns its exit status with its
  // standard output and error, read back from the files stdout and stderr there.
  Result Run(const std::vector<std::string>& args) {
    std::string command =
        "cd " + Quote(dir_.string()) + " && env LC_ALL=C " + env_ + Quote(LUMAQ_BATCH_PATH);
    // Each argument is quoted on its own, so a name with a space such as "study report.html"
    // reaches the program as one argument.
    for (const std::string& arg : args) command += " " + Quote(arg);
    // The redirections overwrite stdout and stderr in the directory on every call, and both files
    // stay there, as the listing in FileErrorsExitOneAndKeepTheFormerFile expects.
    command += " >" + Quote((dir_ / "stdout").string()) + " 2>" + Quote((dir_ / "stderr").string());
    const int status = std::system(command.c_str());
    // On POSIX std::system returns a wait status; WEXITSTATUS takes the exit code from it, e.g. 2
    // for the usage errors the tests expect.
    return {WEXITSTATUS(status), ReadFile(dir_ / "stdout"), ReadFile(dir_ / "stderr")};
  }

  // Reads a file of the test directory into a QByteArray for Qt's image, JSON and string parsers.
  QByteArray Bytes(const std::string& name) {
    const std::string bytes = ReadFile(dir_ / name);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }

  // Absolute, canonical path of the test's scratch directory, set in SetUp before any run.
  fs::path dir_;
};

// The common run of 40 years, 300 trials and seed 11, which the charts' subtitle repeats as
// "herd.lmq, 300 trials, 40 years, seed 11".
const std::vector<std::string> kRun = {"--years", "40", "--trials", "300",
                                       "--seed",  "11", "--quiet"};

// Appends args to kRun and puts the table last, as the usage line has FILE.lmq after every option.
std::vector<std::string> With(std::vector<std::string> args) {
  std::vector<std::string> all = kRun;
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("herd.lmq");
  return all;
}

TEST_F(PicturesTest, ChartsParseAndShowTheRun) {
  // --threshold 20 is what puts the series "Fallen below 20 females" into the risk chart beside
  // "Extinct".
  const Result result = Run(With(
      {"--threshold", "20", "--plot-trajectories", "t.svg", "--plot-risk", "r.svg", "--linear"}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // QStringList::contains matches a whole entry, so each expected text must be one text of the
  // SVG, not part of one.
  const QStringList trajectories = lumaq::testing::SvgTexts(Bytes("t.svg"));
  const QString all = trajectories.join(" | ");
  for (const char* text :
       {"Females by year over the trials", "herd.lmq, 300 trials, 40 years, seed 11", "Median",
        "90 % of trials", "50 % of trials", "Single trials (5)", "Year", "Females", "40"})
    EXPECT_TRUE(trajectories.contains(text)) << text << ": " << all.toStdString();
  // Both element kinds are counted so the check holds whichever one draws a line; the legend names
  // five single trials, so more than five lines means the median and bands are drawn as well.
  EXPECT_GT(lumaq::testing::SvgElementCount(Bytes("t.svg"), "path") +
                lumaq::testing::SvgElementCount(Bytes("t.svg"), "polyline"),
            5);
  const QStringList risk = lumaq::testing::SvgTexts(Bytes("r.svg"));
  for (const char* text : {"Cumulative probability of extinction by year", "Extinct",
                           "Fallen below 20 females", "Probability (%)"})
    EXPECT_TRUE(risk.contains(text)) << text;
}

// Each case writes t.svg again, so the check reads the file of that case's own run.
TEST_F(PicturesTest, ScaleOptionsChooseTheTotalsAxis) {
  struct Case {
    const char* option;
    const char* axis_title;
  } cases[] = {{"--log", "Females (log scale)"}, {"--linear", "Females"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const Result result = Run(With({c.option, "--plot-trajectories", "t.svg"}));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(lumaq::testing::SvgTexts(Bytes("t.svg")).contains(c.axis_title))
        << lumaq::testing::SvgTexts(Bytes("t.svg")).join(" | ").toStdString();
  }
}

// Presses of one trial step on from each other: the chart draws them as one trial of all their
// years, as the charts window does, and prints the same as without the chart.
TEST_F(PicturesTest, SteppedPressesAreOneTrajectory) {
  // Three presses of 5 years with one trial: the subtitle counts 3 × 5 = 15 years, since the
  // presses follow on from each other.
  const std::vector<std::string> run = {"--years", "5",      "--trials", "1",      "--presses",
                                        "3",       "--seed", "5",        "--quiet"};
  std::vector<std::string> drawn = run;
  for (const char* arg : {"--plot-trajectories", "t.svg", "--plot-risk", "r.pdf", "herd.lmq"})
    drawn.push_back(arg);
  std::vector<std::string> plain = run;
  plain.push_back("herd.lmq");
  // The run without charts gives the standard output that drawing must leave unchanged.
  const Result with = Run(drawn);
  const Result without = Run(plain);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  const QStringList texts = lumaq::testing::SvgTexts(Bytes("t.svg"));
  // Either the subtitle of all 15 years or the text that every trial had stopped; the join without
  // separator lets that phrase span several text pieces.
  EXPECT_TRUE(texts.contains("herd.lmq, 1 trial, 15 years, seed 5") ||
              texts.join("").contains("every trial had stopped"))
      << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains("Trial"));
  // With a single trial there are no bands, so no median is drawn and the legend says "Trial".
  EXPECT_FALSE(texts.contains("Median"));
  // A PDF file begins with the bytes %PDF-; only the format of the risk chart is checked here.
  EXPECT_TRUE(Bytes("r.pdf").startsWith("%PDF-"));
}

// A run of one year draws its risk from year 0 to year 1.
TEST_F(PicturesTest, OneYearDrawsARisk) {
  // One year of 200 trials: the axis must still carry both ends, 0 and 1, and the subtitle the
  // singular "1 year".
  const Result result = Run({"--years", "1", "--trials", "200", "--seed", "3", "--quiet",
                             "--plot-risk", "r.svg", "herd.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  const QStringList texts = lumaq::testing::SvgTexts(Bytes("r.svg"));
  for (const char* text : {"Extinct", "0", "1", "Year", "herd.lmq, 200 trials, 1 year, seed 3"})
    EXPECT_TRUE(texts.contains(text)) << text << ": " << texts.join(" | ").toStdString();
}

TEST_F(PicturesTest, PngHasTheSizeAndIsNotBlank) {
  // The upper-case extension .PNG selects PNG as .png does; both files come out at the default
  // 1000 by 620 pixels.
  const Result result = Run(With({"--plot-trajectories", "t.PNG", "--plot-risk", "r.png"}));
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* name : {"t.PNG", "r.png"}) {
    SCOPED_TRACE(name);
    QImage image;
    ASSERT_TRUE(image.loadFromData(Bytes(name), "PNG"));
    EXPECT_EQ(image.size(), QSize(1000, 620));
    // More than 5 % ink and over 300 pixels within 20 of the vermillion D5 5E 00 tell a drawn
    // chart from a blank one.
    EXPECT_GT(lumaq::testing::InkShare(image), 0.05);
    EXPECT_GT(lumaq::testing::PixelsNear(image, QColor(0xD5, 0x5E, 0x00), 20), 300);
  }
}

// --plot-size lays the chart out at its size, --dpi draws a PNG's layout with more pixels:
// the same texts at any size, the pixels and the dots an inch the file records as asked.
TEST_F(PicturesTest, PlotSizeAndDpiSizeTheChartFiles) {
  // 640x480 at 192 dpi is twice the default 96 dpi, so the PNG has 640 × 2 = 1280 by 480 × 2 = 960
  // pixels.
  const Result result = Run(With({"--plot-trajectories", "t.png", "--plot-risk", "r.svg",
                                  "--plot-size", "640x480", "--dpi", "192", "--linear"}));
  ASSERT_EQ(result.status, 0) << result.err;
  QImage image;
  ASSERT_TRUE(image.loadFromData(Bytes("t.png"), "PNG"));
  EXPECT_EQ(image.size(), QSize(1280, 960));
  // 192 dots an inch is 7559.06 dots a metre.
  EXPECT_EQ(image.dotsPerMeterX(), 7559);
  EXPECT_EQ(image.dotsPerMeterY(), 7559);
  EXPECT_GT(lumaq::testing::InkShare(image), 0.05);
  // The median's vermillion, drawn 3 pixels wide in the layout, is 6 pixels wide here: about
  // twice the pixels per unit of length as the default picture's (more than 300 there).
  EXPECT_GT(lumaq::testing::PixelsNear(image, QColor(0xD5, 0x5E, 0x00), 20), 600);

  // The SVG keeps the layout size, since --dpi acts on PNG only: width, height and viewBox all
  // stay 640 by 480.
  const QByteArray svg = Bytes("r.svg");
  const QRegularExpressionMatch root =
      QRegularExpression(R"re(<svg\s+width="(\w+)"\s+height="(\w+)"\s+viewBox="([^"]*)")re")
          .match(QString::fromUtf8(svg));
  ASSERT_TRUE(root.hasMatch()) << svg.left(300).toStdString();
  EXPECT_EQ(root.captured(1), "640");
  EXPECT_EQ(root.captured(2), "480");
  EXPECT_EQ(root.captured(3), "0 0 640 480");
  const QStringList texts = lumaq::testing::SvgTexts(svg);
  for (const char* text :
       {"Cumulative probability of extinction by year", "Extinct", "Year", "Probability (%)"})
    EXPECT_TRUE(texts.contains(text)) << text << ": " << texts.join(" | ").toStdString();
}

// Every font of an SVG chart names a generic family after it, and its size is in pixels, the
// viewBox's units, as browsers and editors read them.
TEST_F(PicturesTest, SvgIsSizedInPixelsWithAGenericFont) {
  const Result result = Run(With({"--plot-trajectories", "t.svg"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const QString svg = QString::fromUtf8(Bytes("t.svg"));
  EXPECT_TRUE(svg.contains(QRegularExpression(R"(<svg\s+width="1000"\s+height="620")")))
      << svg.left(300).toStdString();
  // Each font-family attribute is one match, and its list must end with the generic sans-serif
  // family.
  const QRegularExpression family(R"re(font-family="([^"]*)")re");
  int fonts = 0;
  // The loop's step counts the matches; EXPECT_GT below makes sure at least one was seen, so the
  // check cannot pass on a file without fonts.
  for (auto it = family.globalMatch(svg); it.hasNext(); ++fonts) {
    const QString families = it.next().captured(1);
    EXPECT_TRUE(families.endsWith(", sans-serif")) << families.toStdString();
  }
  EXPECT_GT(fonts, 0);
}

// Without --plot-size and --dpi, or with their defaults, the files are what they always were.
TEST_F(PicturesTest, DefaultSizeAndDpiChangeNoByte) {
  // The run with defaults, whose PNG, SVG and text the explicit defaults must reproduce.
  const Result plain = Run(With({"--plot-trajectories", "t.png", "--plot-risk", "r.svg"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  const QByteArray png = Bytes("t.png");
  const QByteArray svg = Bytes("r.svg");
  QImage image;
  ASSERT_TRUE(image.loadFromData(png, "PNG"));
  EXPECT_EQ(image.size(), QSize(1000, 620));
  // 1000x620 and 96 dpi are the defaults, so both files must equal the first run's byte for byte
  // and the printed text must match too.
  const Result sized = Run(With({"--plot-trajectories", "t.png", "--plot-risk", "r.svg",
                                 "--plot-size", "1000x620", "--dpi", "96"}));
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(sized.out, plain.out);
  EXPECT_TRUE(Bytes("t.png") == png);
  EXPECT_TRUE(Bytes("r.svg") == svg);
}

// Each case must print one error line and the usage, write nothing and exit 2; in the last case
// 2000 × 1200 / 96 = 25000 and 1000 × 1200 / 96 = 12500 pixels, over the 20000 a side may have.
TEST_F(PicturesTest, BadSizesAndDpiAreOneLineAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--plot-size", "800", "--plot-risk", "r.png"},
       "--plot-size needs WIDTHxHEIGHT in pixels, each from 200 to 10000 (1000x620), not "
       "\"800\""},
      {{"--plot-size", "800x", "--plot-risk", "r.png"}, "not \"800x\""},
      {{"--plot-size", "199x300", "--plot-risk", "r.png"}, "not \"199x300\""},
      {{"--plot-size", "800x10001", "--plot-risk", "r.png"}, "not \"800x10001\""},
      {{"--plot-size", "-800x600", "--plot-risk", "r.png"}, "not \"-800x600\""},
      {{"--plot-size", "800.5x600", "--plot-risk", "r.png"}, "not \"800.5x600\""},
      {{"--plot-size", "800x600", "--report", "a.html"},
       "--plot-size sets the size of the chart files: it needs --plot-trajectories, --plot-risk "
       "or --plot-sweep"},
      {{"--dpi", "0", "--plot-risk", "r.png"}, "--dpi needs a number from 24 to 1200, not \"0\""},
      {{"--dpi", "1201", "--plot-risk", "r.png"}, "--dpi needs a number from 24 to 1200"},
      {{"--dpi", "300dpi", "--plot-risk", "r.png"}, "not \"300dpi\""},
      {{"--dpi", "300", "--plot-risk", "r.svg"},
       "--dpi sets the resolution of PNG charts: it needs --plot-trajectories, --plot-risk or "
       "--plot-sweep with a .png file"},
      {{"--dpi", "1200", "--plot-size", "2000x1000", "--plot-risk", "r.png"},
       "--dpi 1200 at 2000x1000 makes a PNG of 25000 x 12500 pixels; a side may have at most "
       "20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Result result = Run(With(c.args));
    EXPECT_EQ(result.status, 2);
    // One line that names the problem, then the usage.
    const std::size_t end = result.err.find('\n');
    ASSERT_NE(end, std::string::npos) << result.err;
    // rfind from position 0 gives 0 only when err starts with the prefix, so this is a starts-with
    // check.
    EXPECT_EQ(result.err.rfind("lumaq-batch: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.substr(end + 1),
              "usage: lumaq-batch [OPTION]... FILE.lmq\n"
              "Try 'lumaq-batch --help' for more information.\n");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // A usage error leaves neither chart file behind, whichever format was asked for.
    EXPECT_FALSE(fs::exists(dir_ / "r.png"));
    EXPECT_FALSE(fs::exists(dir_ / "r.svg"));
  }
}

// The <svg> of the report's figure `id`, as a document of its own.
QByteArray FigureSvg(const std::string& html, const std::string& id) {
  // Returns an empty array when html holds no figure with that id.
  const std::size_t figure = html.find("<figure id=\"" + id + "\">");
  if (figure == std::string::npos) return {};
  // The <svg> is searched for only after the figure's opening tag, so an SVG of an earlier figure
  // is not taken.
  const std::size_t start = html.find("<svg", figure);
  const std::size_t end = html.find("</svg>", start);
  // end + 6 takes in the six characters of "</svg>": an svg starting at 100 whose closing tag
  // starts at 900 yields the bytes from 100 to 905.
  return QByteArray::fromStdString(html.substr(start, end + 6 - start));
}

// The report shows how the trials ended as histograms over every trial, and with --analyze the
// sensitivities and elasticities as bar charts, each a numbered figure.
TEST_F(PicturesTest, ReportHasTheHistogramsAndTheAnalysisBars) {
  // Under AddressSanitizer this run's leak check at exit crashes in LeakSanitizer's own tracer
  // (a stale dynamic TLS entry left by Qt's plugins); ASan and UBSan still check the run.
  env_ = "ASAN_OPTIONS=detect_leaks=0 ";
  // --set added:0-14=8 adds mortality to classes 0 to 14, so that trials die out and the histogram
  // of extinction years has data.
  const Result result =
      Run({"--years", "40", "--trials", "300", "--seed", "11", "--quiet", "--analyze", "--set",
           "added:0-14=8", "--report", "a.html", "--summary", "s.json", "herd.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string html = ReadFile(dir_ / "a.html");
  // The summary gives the count of extinctions that the report's caption must quote.
  const QJsonObject summary = QJsonDocument::fromJson(Bytes("s.json")).object();
  const QJsonArray presses = summary["results"].toArray();
  const QJsonObject press = presses.at(0).toObject();
  const int extinctions = press["extinctions"].toInt();
  ASSERT_GT(extinctions, 1);  // the table dies out within the run
  // The caption is built from the summary's count: 57 extinctions would need "The years in which
  // the 57 trials that died out did so".
  EXPECT_NE(html.find("The years in which the " + std::to_string(extinctions) +
                      " trials that died out did so"),
            std::string::npos);
  EXPECT_NE(html.find("The females at the end of each of the 300 trials, 0 for a trial that "
                      "died out."),
            std::string::npos);
  // Each figure is found by its id, and its SVG must hold the listed titles, axis labels and tick
  // or bin labels; "1–5" and "36–40" are written with an en dash.
  struct Figure {
    const char* id;
    std::vector<const char*> texts;
  } figures[] = {
      {"years-to-extinction-histogram",
       {"Years to extinction of the trials that died out", "Year of extinction", "Trials", "1–5",
        "36–40"}},
      {"final-total-histogram", {"Females at the end of each trial", "Final total (females)", "0"}},
      {"sensitivities", {"Age class", "Survival", "Births", "0", "15"}},
      {"elasticities", {"Age class", "Survival", "Births", "0", "15"}},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.id);
    const QStringList texts = lumaq::testing::SvgTexts(FigureSvg(html, f.id));
    for (const char* text : f.texts)
      EXPECT_TRUE(texts.contains(text)) << text << ": " << texts.join(" | ").toStdString();
  }
  // A title with λ is drawn in pieces, the letter in a font that has it.
  EXPECT_TRUE(lumaq::testing::SvgTexts(FigureSvg(html, "sensitivities"))
                  .join("")
                  .contains("Sensitivity of λ by age class"));
  // The λ titles are checked on the joined texts because they reach the SVG in pieces.
  EXPECT_TRUE(lumaq::testing::SvgTexts(FigureSvg(html, "elasticities"))
                  .join("")
                  .contains("Elasticity of λ by age class"));
  // Numbered in order after the trajectories and the risk.
  for (int n = 1; n <= 6; ++n)
    EXPECT_NE(html.find("<b>Figure " + std::to_string(n) + ".</b>"), std::string::npos) << n;
}

// 100,000 trials of 50 years are more totals than the bands keep (4,000,000): the chart's title
// and the report say how many trials the bands hold, the same number in both. Each kept trial
// holds at most 51 totals, so at least 4,000,000 / 51 trials fit.
TEST_F(PicturesTest, BandsOfAHundredThousandTrialsSayHowManyTheyHold) {
  // 100,000 trials with 51 totals each, years 0 to 50, make 5,100,000 totals, more than the
  // 4,000,000 the bands keep.
  const Result result = Run({"--years", "50", "--trials", "100000", "--seed", "3", "--quiet",
                             "--plot-trajectories", "t.svg", "--report", "r.html", "herd.lmq"});
  ASSERT_EQ(result.status, 0) << result.err;
  const QString title = lumaq::testing::SvgTexts(Bytes("t.svg")).join(" ");
  const QRegularExpressionMatch drawn =
      QRegularExpression(R"(the first ([0-9,]+) trials \(the rest were too many years to keep\))")
          .match(title);
  ASSERT_TRUE(drawn.hasMatch()) << title.toStdString();
  const QString kept = drawn.captured(1);
  // Strips the thousands separators, so "78,431" becomes 78431.
  const long held = QString(kept).remove(',').toLong();
  // 4,000,000 / 51 in integer division is 78431, the fewest trials the bands may hold; below
  // 100,000 shows that some trials were left out.
  EXPECT_GE(held, 4000000 / 51);
  EXPECT_LT(held, 100000);
  EXPECT_TRUE(title.contains("100,000 trials, 50 years, seed 3")) << title.toStdString();
  const std::string html = ReadFile(dir_ / "r.html");
  // The report must quote the kept count with the same separators as the chart title.
  EXPECT_NE(html.find("hold the first " + kept.toStdString() +
                      " of 100,000 trials: the totals of the rest were too many years to keep."),
            std::string::npos);
}

TEST_F(PicturesTest, PicturesChangeNothingElseTheProgramPrints) {
  // The --json output must be the same with and without a chart and report; the lines below check
  // the text output the same way.
  const Result plain = Run(With({"--json"}));
  const Result drawn = Run(With({"--json", "--plot-risk", "r.svg", "--report", "a.html"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.out, plain.out);
  const Result text = Run(With({}));
  const Result text_drawn = Run(With({"--plot-trajectories", "t.svg"}));
  EXPECT_EQ(text_drawn.out, text.out);
  // Drawing the trajectories writes nothing to standard error.
  EXPECT_EQ(text_drawn.err, "");
}

TEST_F(PicturesTest, BadOptionsAreUsageErrorsThatNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--plot-trajectories", "t.jpg"}, "--plot-trajectories draws SVG, PNG or PDF"},
      {{"--plot-risk", "risk"}, "--plot-risk draws SVG, PNG or PDF"},
      {{"--plot-risk", ""}, "--plot-risk needs a file name"},
      {{"--report", "r.txt"}, "--report writes HTML"},
      {{"--log", "--linear", "--report", "a.html"}, "choose one scale"},
      {{"--log"}, "--log sets the scale"},
      {{"--plot-risk", "r.svg", "--sweep", "added:0-14=0,5"}, "not a --sweep"},
      {{"--report", "a.html", "--sweep", "added:0-14=0,5", "--emit-jobs"},
       "--report draws a sweep run here"},
      {{"--log", "--report", "a.html", "--sweep", "added:0-14=0,5"}, "a --sweep does not draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Removed before each run so that the check below sees only what that case's run wrote.
    fs::remove(dir_ / "t.jpg");
    const Result result = Run(With(c.args));
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // Even the case that names t.jpg must not create the file when its format is refused.
    EXPECT_FALSE(fs::exists(dir_ / "t.jpg"));
  }
}

TEST_F(PicturesTest, FileErrorsExitOneAndKeepTheFormerFile) {
  // Former files that the failing runs must leave as they are.
  std::ofstream(dir_ / "old.svg") << "keep me";
  std::ofstream(dir_ / "old.html") << "keep me too";
  // A directory named folder.svg, so writing a chart to that name fails.
  fs::create_directories(dir_ / "folder.svg");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--plot-risk", "missing/r.svg"}, "lumaq-batch: missing/r.svg: Invalid filename."},
      {{"--plot-trajectories", "folder.svg"}, "lumaq-batch: folder.svg: File access denied."},
      {{"--report", "missing/r.html"}, "lumaq-batch: missing/r.html: Invalid filename."},
      // The run itself fails: nothing is drawn and the former files stay.
      {{"--plot-risk", "old.svg", "--report", "old.html", "--set", "births:3=1e39"},
       "Floating point overflow."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Result result = Run(With(c.args));
    // File errors and a failed run exit with 1, unlike the usage errors' 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile(dir_ / "old.svg"), "keep me");
  EXPECT_EQ(ReadFile(dir_ / "old.html"), "keep me too");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.svg"));
  std::vector<std::string> names;
  // The listing shows the failed runs left no chart, report or partial file behind.
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // stdout and stderr are the capture files that Run writes.
  EXPECT_EQ(names, (std::vector<std::string>{"folder.svg", "herd.lmq", "old.html", "old.svg",
                                             "stderr", "stdout"}));
}

TEST_F(PicturesTest, SweepChartShowsTheScenarios) {
  // Three values of added mortality give three scenarios, run with one job.
  Result result =
      Run(With({"--sweep", "added:0-14=0,4,8", "--jobs", "1", "--plot-sweep", "s.svg"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const QStringList line = lumaq::testing::SvgTexts(Bytes("s.svg"));
  const QString joined = line.join("");
  for (const char* text :
       {"Probability of extinction and λ by scenario", "Probability of extinction",
        "95 % interval (Wilson)", "λ (right axis)", "Added mortality (%), classes 0-14",
        "herd.lmq, 300 trials, 40 years, seed 11"})
    EXPECT_TRUE(joined.contains(text)) << text << ": " << line.join(" | ").toStdString();

  // Two swept cells of two values each give 2 × 2 scenarios, drawn as a grid.
  result = Run(With({"--sweep", "added:0-14=0,8", "--sweep", "births:4=20,40", "--jobs", "1",
                     "--plot-sweep", "grid.png"}));
  ASSERT_EQ(result.status, 0) << result.err;
  QImage grid;
  ASSERT_TRUE(grid.loadFromData(Bytes("grid.png"), "PNG"));
  EXPECT_EQ(grid.size(), QSize(1000, 620));
  EXPECT_GT(lumaq::testing::InkShare(grid), 0.3);  // the cells fill the plot

  // --plot-sweep without --sweep, and with a .gif file, must both be usage errors with status 2.
  result = Run(With({"--plot-sweep", "s.svg"}));
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--plot-sweep draws a sweep: it needs --sweep"), std::string::npos);
  result = Run(With({"--sweep", "added:0-14=0,4", "--plot-sweep", "s.gif"}));
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--plot-sweep draws SVG, PNG or PDF"), std::string::npos);
}

// The value of every element with data-name in a DOM.
std::map<std::string, std::string> NamedValues(const std::string& dom) {
  std::map<std::string, std::string> out;
  const std::regex cell(R"re(data-name="([^"]+)" data-value="([^"]+)")re");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator();
       ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

TEST_F(PicturesTest, ReportInChromiumHasTheSummaryNumbersAndRequestsNothing) {
  // The report name has a space, so the page must show it quoted as 'study report.html' in its
  // command line.
  const Result result = Run(With({"--presses", "2", "--threshold", "20", "--analyze", "--summary",
                                  "s.json", "--report", "study report.html"}));
  ASSERT_EQ(result.status, 0) << result.err;
  // Opens the report with a browser profile directory and a screenshot path; the result gives an
  // error text, the DOM and the network log.
  const lumaq::testing::BrowserResult page = lumaq::testing::OpenInChromium(
      dir_ / "study report.html", dir_ / "browser", dir_ / "shot.png");
  ASSERT_TRUE(page.error.empty()) << page.error;

  const QJsonObject summary = QJsonDocument::fromJson(Bytes("s.json")).object();
  const auto values = NamedValues(page.dom);
  // Each named value of the page must parse to the summary's number exactly, not merely close to
  // it.
  auto check = [&](const std::string& name, double expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(values.count(name)) << "not in the page";
    EXPECT_EQ(std::stod(values.at(name)), expected);
  };
  const QJsonArray presses = summary["results"].toArray();
  // --presses 2 gives two entries in results, one per press, named presses.0 and presses.1 in the
  // page.
  ASSERT_EQ(presses.size(), 2);
  for (int k = 0; k < 2; ++k) {
    const QJsonObject p = presses[k].toObject();
    const std::string n = "presses." + std::to_string(k) + ".";
    check(n + "seed", p["seed"].toDouble());
    check(n + "trials", p["trials"].toDouble());
    check(n + "extinctions", p["extinctions"].toDouble());
    check(n + "passed_cap", p["passed_cap"].toDouble());
    const QJsonObject e = p["extinction_probability"].toObject();
    check(n + "extinction_probability", e["estimate"].toDouble());
    check(n + "extinction_probability.ci95_low", e["ci95_low"].toDouble());
    check(n + "extinction_probability.ci95_high", e["ci95_high"].toDouble());
    for (const char* key : {"mean", "p5", "median", "p95"})
      check(n + "final_total." + key, p["final_total"].toObject()[key].toDouble());
    check(n + "growth.mean", p["growth"].toObject()["mean"].toDouble());
    const QJsonObject q = p["quasi_extinction"].toObject();
    // The quasi-extinction value is checked only where the summary holds a probability for it.
    if (!q.isEmpty() && q.contains("probability"))
      check(n + "quasi_extinction_probability", q["probability"].toObject()["estimate"].toDouble());
  }
  check("analysis.lambda", summary["analysis"].toObject()["lambda"].toDouble());
  // The charts with their marks and axis labels, the way to reproduce it.
  for (const char* text : {"Females by year over the trials", "Median", "Year", "Extinct",
                           "Probability (%)", "Fallen below 20 females", "--report",
                           "'study report.html'", "herd.lmq", "lumaq-batch 0.1"})
    EXPECT_NE(page.dom.find(text), std::string::npos) << text;
  // The test expects PageRequests to find no request in the page's network log.
  EXPECT_EQ(lumaq::testing::PageRequests(page.net_log), std::vector<std::string>{});
  QImage shot(QString::fromStdString((dir_ / "shot.png").string()));
  ASSERT_FALSE(shot.isNull());
  // The screenshot must show the vermillion, within 25 this time, on more than 200 pixels.
  EXPECT_GT(lumaq::testing::PixelsNear(shot, QColor(0xD5, 0x5E, 0x00), 25), 200);
  // When LUMAQ_KEEP_CHARTS names a directory, the screenshot is copied there as batch_report.png,
  // replacing any earlier copy.
  if (const char* keep = std::getenv("LUMAQ_KEEP_CHARTS"))
    fs::copy_file(dir_ / "shot.png", fs::path(keep) / "batch_report.png",
                  fs::copy_options::overwrite_existing);
}

// A sweep's report: the scenarios' numbers equal those of the sweep's summary, the sweep chart
// is drawn, the page tells how to run the sweep again, and the report changes nothing printed.
TEST_F(PicturesTest, SweepReportInChromiumHasTheScenariosOfTheSummary) {
  const std::vector<std::string> sweep = {
      "--sweep", "added:0-14=0,4,8", "--jobs", "2", "--threshold", "20", "--summary", "s.json"};
  std::vector<std::string> reported = sweep;
  for (const char* arg : {"--report", "sweep report.html"}) reported.push_back(arg);
  // The plain sweep runs first, and its s.json is read before the reported run overwrites it.
  const Result plain = Run(With(sweep));
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string plain_summary = ReadFile(dir_ / "s.json");
  const Result result = Run(With(reported));
  ASSERT_EQ(result.status, 0) << result.err;
  // Adding the report must leave standard output unchanged.
  EXPECT_EQ(result.out, plain.out);
  // The same but for the command line the summary records.
  const auto results = [](const std::string& summary) {
    // Keeps everything before the command_line key, found with its two-space indent, since only
    // the reported run's command line has --report.
    return summary.substr(0, summary.find("  \"command_line\": "));
  };
  EXPECT_EQ(results(ReadFile(dir_ / "s.json")), results(plain_summary));
  const lumaq::testing::BrowserResult page = lumaq::testing::OpenInChromium(
      dir_ / "sweep report.html", dir_ / "browser", dir_ / "shot.png");
  ASSERT_TRUE(page.error.empty()) << page.error;

  const auto values = NamedValues(page.dom);
  auto check = [&](const std::string& name, const QJsonValue& expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(values.count(name)) << "not in the page";
    EXPECT_EQ(std::stod(values.at(name)), expected.toDouble());
  };
  const QJsonObject summary = QJsonDocument::fromJson(Bytes("s.json")).object();
  const QJsonArray scenarios = summary["scenarios"].toArray();
  // The sweep values 0, 4 and 8 give three scenarios, numbered sweep.0 to sweep.2 in the page.
  ASSERT_EQ(scenarios.size(), 3);
  for (int k = 0; k < 3; ++k) {
    const QJsonObject scenario = scenarios[k].toObject();
    const QJsonObject analysis = scenario["analysis"].toObject();
    // Each scenario's numbers come from the last entry of its results array.
    const QJsonObject last = scenario["results"].toArray().last().toObject();
    const std::string n = "sweep." + std::to_string(k) + ".";
    check(n + "lambda", analysis["lambda"]);
    // stopping_added_mortality is checked only when the summary holds it as a number.
    if (analysis["stopping_added_mortality"].isDouble())
      check(n + "stopping_added_mortality", analysis["stopping_added_mortality"]);
    check(n + "extinctions", last["extinctions"]);
    const QJsonObject e = last["extinction_probability"].toObject();
    check(n + "extinction_probability", e["estimate"]);
    check(n + "extinction_probability.ci95_low", e["ci95_low"]);
    check(n + "extinction_probability.ci95_high", e["ci95_high"]);
    check(n + "growth_mean", last["growth"].toObject()["mean"]);
    check(n + "final_total_median", last["final_total"].toObject()["median"]);
    check(n + "quasi_extinction_probability",
          last["quasi_extinction"].toObject()["probability"].toObject()["estimate"]);
  }
  // The swept values head their rows; the chart and the way to run the sweep again are there.
  for (const char* text :
       {"added:0-14", "3 scenarios of 300 trials of 40 years, seed 11",
        "Probability of extinction and λ by scenario", "Added mortality (%), classes 0-14",
        "right axis)", "added:0-14=0,4,8", "'sweep report.html'", "lumaq-batch 0.1",
        "Probability of falling below 20 females"})
    EXPECT_NE(page.dom.find(text), std::string::npos) << text;
  // As with the single run's report, no request may show up in the network log.
  EXPECT_EQ(lumaq::testing::PageRequests(page.net_log), std::vector<std::string>{});
}

}  // namespace
