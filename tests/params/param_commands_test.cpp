// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/param_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "model/extended.h"  // EOverflow
#include "model/failure_text.h"
#include "model/memory_surface.h"
#include "model/model_state.h"
#include "model/reset.h"
#include "params/in_out_error.h"
#include "params/system_calls.h"

namespace lumaq {
namespace {

using testing::FaultyCalls;
using testing::Mode;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr FileDialog kOpen = FileDialog::OpenLumaqFileDialog;
constexpr FileDialog kSave = FileDialog::SaveLumaqFileDialog;

std::string TitleFor(const std::string& path) { return "Selkarn population growth (" + path + ")"; }

// Line n of a file and its cell: (column, row) = ((n - 1) mod 16 + 1, (n - 1) div 16 + 1).
int ColumnOfLine(int n) { return (n - 1) % 16 + 1; }
int RowOfLine(int n) { return (n - 1) / 16 + 1; }

std::vector<std::string> TableTexts(const WindowSurface& ui) {
  std::vector<std::string> texts;
  for (int n = 1; n <= 64; ++n) texts.push_back(ui.Cell(ColumnOfLine(n), RowOfLine(n)));
  return texts;
}

void SetTableTexts(WindowSurface& ui, const std::vector<std::string>& texts) {
  for (int n = 1; n <= 64; ++n) ui.SetCell(ColumnOfLine(n), RowOfLine(n), texts[n - 1]);
}

std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// "L1" to "L64": every line tells where it came from.
std::vector<std::string> NumberedTexts(const char* prefix) {
  std::vector<std::string> texts;
  for (int n = 1; n <= 64; ++n) texts.push_back(prefix + std::to_string(n));
  return texts;
}

// The failure a command raises; fails the test when it raises none.
EInOutError FailureOf(const std::function<void()>& command) {
  try {
    command();
  } catch (const EInOutError& e) {
    return e;
  }
  ADD_FAILURE() << "the command raised no failure";
  return EInOutError(0, "");
}

// The window as it stands after start-up: the initial table, reset.
class ParamCommandsTest : public ::testing::Test {
 protected:
  ParamCommandsTest() {
    InitTable(ui);
    ResetFromTable(m, ui);
  }

  void Load(const std::string& path) {
    ui.ScriptDialog(kOpen, path);
    LoadBtnClick(m, ui);
  }
  void Save(const std::string& path) {
    ui.ScriptDialog(kSave, path);
    SaveBtnClick(ui);
  }

  TempFolder folder;
  MemorySurface ui;
  ModelState m;
};

// The text lumaq-batch gives for "--save -" and digests is the saved file, byte for byte.
TEST_F(ParamCommandsTest, ParameterFileTextIsWhatTheSaveWrites) {
  SetTableTexts(ui, NumberedTexts(" t\xc3\xa9xt "));
  ui.SetCell(3, 4, "");
  Save(folder.File("t.lmq"));
  EXPECT_EQ(ParameterFileText(TableTextsOf(ui)), ReadBytes(folder.File("t.lmq")));
}

TEST_F(ParamCommandsTest, InitialTableSavesAs192Bytes) {
  Save(folder.File("init.lmq"));
  std::string expected;
  for (int i = 0; i < 64; ++i) expected += "\x30\x0D\x0A";
  EXPECT_EQ(ReadBytes(folder.File("init.lmq")), expected);
  EXPECT_EQ(ReadBytes(folder.File("init.lmq")).size(), 192u);
}

TEST_F(ParamCommandsTest, ExampleTableSavesTheListedBytes) {
  ui.SetCell(1, 1, "15");
  ui.SetCell(2, 1, "8.5");
  ui.SetCell(3, 1, "6");
  ui.SetCell(1, 4, "120");
  ui.SetCell(2, 4, ">10k ");
  Save(folder.File("example.lmq"));

  // Lines 1 to 3 and 49, 50 as listed byte by byte; every other line still "0".
  std::string expected =
      "\x31\x35\x0D\x0A"
      "\x38\x2E\x35\x0D\x0A"
      "\x36\x0D\x0A";
  for (int n = 4; n <= 48; ++n) expected += "0\r\n";
  expected +=
      "\x31\x32\x30\x0D\x0A"
      "\x3E\x31\x30\x6B\x20\x0D\x0A";
  for (int n = 51; n <= 64; ++n) expected += "0\r\n";
  EXPECT_EQ(ReadBytes(folder.File("example.lmq")), expected);
}

TEST_F(ParamCommandsTest, SaveWritesTheCellsRowByRowAndChangesNothingElse) {
  SetTableTexts(ui, NumberedTexts("L"));
  const ModelState before = m;
  Save(folder.File("rows.lmq"));
  EXPECT_EQ(ReadBytes(folder.File("rows.lmq")), FileOf(NumberedTexts("L")));
  EXPECT_EQ(TableTexts(ui), NumberedTexts("L"));
  EXPECT_EQ(ui.Cell(0, 4), " 1");
  EXPECT_EQ(m.Pop, before.Pop) << "the save does not reset the model";
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("rows.lmq")));
}

TEST_F(ParamCommandsTest, LoadFillsTheCellsRowByRowAndResets) {
  std::vector<std::string> texts(64, "0");
  texts[0] = "70";     // natural mortality of class 0
  texts[16] = "30";    // added mortality of class 0
  texts[32] = "12.5";  // births of females, class 0
  texts[48] = "7";     // females of class 0
  texts[49] = " 12";
  texts[63] = ">10k ";
  WriteBytes(folder.File("p.lmq"), FileOf(texts));
  m.Year = 9;
  ui.SetCell(0, 4, " 9");
  ui.SetText(Control::NewPopBox, "100");

  Load(folder.File("p.lmq"));

  EXPECT_EQ(TableTexts(ui), texts);
  EXPECT_EQ(m.Year, 1);
  EXPECT_EQ(ui.Cell(0, 4), " 1");
  EXPECT_EQ(ui.Text(Control::NewPopBox), "##");
  EXPECT_EQ(m.Pop[0], 7);
  EXPECT_EQ(m.Pop[1], 12);
  EXPECT_EQ(m.Pop[15], 0) << "\">10k \" reads as 0";
  EXPECT_EQ(m.DeathRisk[0], 790);    // 1 - 0.3 x 0.7 = 0.79
  EXPECT_EQ(m.BirthChance[1], 125);  // 12.5 % is 125 per mille
  EXPECT_EQ(ui.Text(Control::OldPopBox), "19");
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("p.lmq")));
}

TEST_F(ParamCommandsTest, OddTextsRoundTrip) {
  std::vector<std::string> texts(64, " 0 ");
  texts[1] = "";
  texts[17] = " ";
  texts[33] = "\t";
  texts[15] = std::string(1000, '9');  // age class 15 of a rate row: the model never reads it
  const std::vector<std::string> population = {
      "",   " ",   "  7  ", ">10k ", "\t", "caf\xe9", "\xff\x80\x01",        "a\nb",
      "-5", "12 ", "$1F",   "1e3",   "x",  "\"",      std::string("\0z", 2), "0",
  };
  for (int c = 0; c < 16; ++c) texts[48 + c] = population[c];
  SetTableTexts(ui, texts);
  Save(folder.File("odd.lmq"));
  InitTable(ui);
  ASSERT_NE(TableTexts(ui), texts);
  Load(folder.File("odd.lmq"));
  EXPECT_EQ(TableTexts(ui), texts);
}

// What the command adds to the file's reading rules: line n goes to its cell, the cells after
// the end of the data become empty, lines after the 64th are left unread.
TEST_F(ParamCommandsTest, LoadFillsEveryCellHoweverLongTheFile) {
  std::string numbered_70;
  for (int n = 1; n <= 70; ++n) numbered_70 += std::to_string(n) + "\r\n";
  std::vector<std::string> first_64;
  for (int n = 1; n <= 64; ++n) first_64.push_back(std::to_string(n));
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> first;  // the texts of lines 1, 2, ...; all later cells empty
  } cases[] = {
      {"empty file", "", {}},
      {"10 lines",
       numbered_70.substr(0, numbered_70.find("11\r\n")),
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"70 lines", numbered_70, first_64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder.File("rules.lmq"), c.bytes);
    SetTableTexts(ui, NumberedTexts("old"));
    Load(folder.File("rules.lmq"));
    std::vector<std::string> expected = c.first;
    expected.resize(64);
    EXPECT_EQ(TableTexts(ui), expected);
    EXPECT_EQ(ui.Title(), TitleFor(folder.File("rules.lmq")));
  }
}

TEST_F(ParamCommandsTest, ReadOnlyFileLoads) {
  WriteBytes(folder.File("ro.lmq"), FileOf(NumberedTexts("R")));
  ASSERT_EQ(::chmod(folder.File("ro.lmq").c_str(), 0444), 0);
  Load(folder.File("ro.lmq"));
  EXPECT_EQ(TableTexts(ui), NumberedTexts("R"));
}

TEST_F(ParamCommandsTest, TitlesAfterLoadSaveAndAReset) {
  WriteBytes(folder.File("a.lmq"), FileOf(NumberedTexts("")));
  EXPECT_EQ(ui.Title(), "Selkarn population growth ()");
  Load(folder.File("a.lmq"));
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("a.lmq")));
  Save(folder.File("b"));
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("b")));
  ValGridExit(m, ui);
  EXPECT_EQ(ui.Title(), "Selkarn population growth ()");
  // The reset of a later load takes the open dialog's name, the save's name is not used.
  Load(folder.File("b"));
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("b")));
  ui.ScriptDialog(kSave, std::nullopt);
  SaveBtnClick(ui);
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("b")));
}

TEST_F(ParamCommandsTest, CancelChangesNothing) {
  SetTableTexts(ui, NumberedTexts("C"));
  ui.SetTitle("before");
  m.Year = 5;
  ui.ScriptDialog(kOpen, std::nullopt);
  LoadBtnClick(m, ui);
  ui.ScriptDialog(kSave, std::nullopt);
  SaveBtnClick(ui);
  EXPECT_EQ(TableTexts(ui), NumberedTexts("C"));
  EXPECT_EQ(ui.Title(), "before");
  EXPECT_EQ(m.Year, 5);
  EXPECT_EQ(ui.DialogFileName(kOpen), "");
  EXPECT_EQ(ui.DialogFileName(kSave), "*.lmq");
  EXPECT_TRUE(folder.Names().empty());
}

// Loads that cannot open their file change nothing, the title included.
TEST_F(ParamCommandsTest, LoadFailingAtTheOpen) {
  WriteBytes(folder.File("file"), "x\r\n");
  const struct {
    const char* name;
    std::string path;
    int code;
    const char* shown;
  } cases[] = {
      {"missing file", folder.File("missing.lmq"), ENOENT, "File not found."},
      {"missing folder", folder.File("nodir/p.lmq"), ENOENT, "Invalid filename."},
      {"file as folder", folder.File("file/p.lmq"), ENOTDIR, "Invalid filename."},
      {"folder as file", folder.path().string(), EISDIR, "File access denied."},
      {"name ending in a slash", folder.path().string() + "/", ENOTDIR, "Invalid filename."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTableTexts(ui, NumberedTexts("K"));
    ui.SetTitle("before");
    m.Year = 4;
    const EInOutError e = FailureOf([&] { Load(c.path); });
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(ErrorBoxText(e.what()), c.shown);
    EXPECT_EQ(TableTexts(ui), NumberedTexts("K"));
    EXPECT_EQ(ui.Title(), "before");
    EXPECT_EQ(m.Year, 4);
    EXPECT_EQ(ui.DialogFileName(kOpen), c.path) << "the dialog keeps the name confirmed in it";
  }
}

// Saves that cannot open their file show why and leave the title; what they leave on disk is
// the text file's rule.
TEST_F(ParamCommandsTest, SaveFailingAtTheOpen) {
  std::filesystem::create_directory(folder.path() / "dir");
  WriteBytes(folder.File("refused.lmq"), "kept\r\n");
  const struct {
    const char* name;
    std::string path;
    const char* shown;
  } cases[] = {
      {"missing folder", folder.File("nodir/p.lmq"), "Invalid filename."},
      {"folder as file", folder.File("dir"), "File access denied."},
      {"name ending in a slash", folder.File("new/"), "Invalid filename."},
      {"refused by the system", folder.File("refused.lmq"), "File access denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyCalls calls;
    calls.RefuseWriteOpen(folder.File("refused.lmq"), EACCES);
    ScopedSystemCalls use(calls);
    const EInOutError e = FailureOf([&] { Save(c.path); });
    EXPECT_EQ(ErrorBoxText(e.what()), c.shown);
    EXPECT_EQ(ui.Title(), "Selkarn population growth ()");
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
  }
}

// A save failing part-way shows the failure and leaves the title; the former content is kept
// by the text file.
TEST_F(ParamCommandsTest, SaveFailingPartWay) {
  const struct {
    const char* name;
    void (*arrange)(FaultyCalls&);
    const char* shown;
  } cases[] = {
      {"disk full in line 30", [](FaultyCalls& c) { c.FailWritesAfter(100, ENOSPC); },
       "I/O error 28."},
      {"rename refused", [](FaultyCalls& c) { c.FailRename(EACCES); }, "File access denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder.File("p.lmq"), FileOf(NumberedTexts("old")));
    ui.SetTitle("before");
    FaultyCalls calls;
    c.arrange(calls);
    ScopedSystemCalls use(calls);
    const EInOutError e = FailureOf([&] { Save(folder.File("p.lmq")); });
    EXPECT_EQ(ErrorBoxText(e.what()), c.shown);
    EXPECT_EQ(ReadBytes(folder.File("p.lmq")), FileOf(NumberedTexts("old")));
    EXPECT_EQ(ui.Title(), "before");
    EXPECT_EQ(calls.OpenDescriptors(), 0u) << "the file is closed after the failure";
  }
}

TEST_F(ParamCommandsTest, SaveThroughALinkReplacesWithoutAQuestionAndTitlesTheLink) {
  WriteBytes(folder.File("real.lmq"), "old\r\n");
  std::filesystem::create_symlink("real.lmq", folder.path() / "link.lmq");
  Save(folder.File("link.lmq"));
  EXPECT_EQ(ReadBytes(folder.File("real.lmq")), FileOf(std::vector<std::string>(64, "0")));
  EXPECT_EQ(ui.Title(), TitleFor(folder.File("link.lmq")));
}

// A load failing at line n keeps the new texts of lines 1 to n - 1, the former ones from line n
// on, and neither resets the model nor sets the title.
TEST_F(ParamCommandsTest, LoadFailingPartWay) {
  const std::vector<std::string> lines = NumberedTexts("new");
  const std::string bytes = FileOf(lines);
  for (int failing : {1, 2, 20, 64}) {
    SCOPED_TRACE("failing in line " + std::to_string(failing));
    std::size_t offset = 0;  // the first byte of the failing line, then one more
    for (int n = 1; n < failing; ++n) offset += lines[n - 1].size() + 2;
    WriteBytes(folder.File("p.lmq"), bytes);
    SetTableTexts(ui, NumberedTexts("old"));
    m.Year = 3;
    ui.SetCell(0, 4, " 3");
    ui.SetTitle("before");
    FaultyCalls calls;
    calls.FailReadsAt(offset + 1);
    ScopedSystemCalls use(calls);

    const EInOutError e = FailureOf([&] { Load(folder.File("p.lmq")); });

    EXPECT_EQ(ErrorBoxText(e.what()), "I/O error 5.");
    for (int n = 1; n <= 64; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(ui.Cell(ColumnOfLine(n), RowOfLine(n)),
                (n < failing ? "new" : "old") + std::to_string(n));
    }
    EXPECT_EQ(m.Year, 3);
    EXPECT_EQ(ui.Cell(0, 4), " 3");
    EXPECT_EQ(ui.Title(), "before");
    EXPECT_EQ(calls.OpenDescriptors(), 0u) << "the file is closed after the failure";
  }
}

TEST_F(ParamCommandsTest, LoadFailingAtTheClose) {
  WriteBytes(folder.File("p.lmq"), FileOf(NumberedTexts("new")));
  m.Year = 3;
  ui.SetTitle("before");
  FaultyCalls calls;
  calls.FailClose(EIO);
  ScopedSystemCalls use(calls);
  const EInOutError e = FailureOf([&] { Load(folder.File("p.lmq")); });
  EXPECT_EQ(ErrorBoxText(e.what()), "I/O error 5.");
  EXPECT_EQ(TableTexts(ui), NumberedTexts("new"));
  EXPECT_EQ(m.Year, 3);
  EXPECT_EQ(ui.Title(), "before");
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
}

TEST_F(ParamCommandsTest, FaultInsideTheResetAfterTheFileIsClosed) {
  std::vector<std::string> texts(64, "0");
  texts[0] = "1e40";  // too large for a single: the reset overflows
  WriteBytes(folder.File("p.lmq"), FileOf(texts));
  ui.SetTitle("before");
  FaultyCalls calls;
  ScopedSystemCalls use(calls);
  ui.ScriptDialog(kOpen, folder.File("p.lmq"));
  EXPECT_THROW(LoadBtnClick(m, ui), EOverflow);
  EXPECT_EQ(TableTexts(ui), texts);
  EXPECT_EQ(ui.Title(), "before");
  EXPECT_EQ(calls.Opens(), 1);
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
}

TEST_F(ParamCommandsTest, EveryCommandClosesItsFile) {
  FaultyCalls calls;
  ScopedSystemCalls use(calls);
  Save(folder.File("p.lmq"));
  Load(folder.File("p.lmq"));
  EXPECT_GE(calls.Opens(), 2);
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
}

}  // namespace
}  // namespace lumaq
