#include "params/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "params/in_out_error.h"
#include "params/system_calls.h"

namespace lumaq {
namespace {

using testing::FaultyCalls;
using testing::Mode;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Buffer sizes that put every line end on a buffer boundary somewhere, and the usual one.
constexpr std::size_t kBufferSizes[] = {1, 2, 3, 5, 4096};

std::vector<std::string> ReadLines(const std::string& file, int count, std::size_t buffer_size) {
  TextFile f(buffer_size);
  f.Assign(file);
  f.OpenForReading();
  f.Check();
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(f.ReadText());
    f.NextLine();
    f.Check();
  }
  f.Close();
  f.Check();
  return lines;
}

void WriteLines(const std::string& file, const std::vector<std::string>& lines,
                std::size_t buffer_size = 4096) {
  TextFile f(buffer_size);
  f.Assign(file);
  f.OpenForWriting();
  f.Check();
  for (const std::string& line : lines) {
    f.WriteText(line);
    f.WriteLineEnd();
    f.Check();
  }
  f.Close();
  f.Check();
}

// The reading rules computed another way: cut the bytes at the first 0x1A, then split them at
// every CR, dropping an LF that directly follows a CR; missing lines are empty.
std::vector<std::string> ReferenceLines(std::string bytes, std::size_t count) {
  const std::size_t data_end = bytes.find('\x1A');
  if (data_end != std::string::npos) bytes.resize(data_end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < count) {
    const std::size_t cr = bytes.find('\r', start);
    if (cr == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, cr - start));
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  lines.resize(count);
  return lines;
}

std::string Numbered(int from, int to) {
  std::string bytes;
  for (int i = from; i <= to; ++i) bytes += std::to_string(i) + "\r\n";
  return bytes;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
    hex += ' ';
  }
  return hex;
}

TEST(TextFileReadTest, ReadingRules) {
  const std::string long_line(1000, 'x');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> first;  // the lines expected first; all later lines are empty
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF lines", "15\r\n8.5\r\n6\r\n", {"15", "8.5", "6"}},
      {"lone LF is text", "a\nb\nc\n", {"a\nb\nc\n"}},
      {"lone LF up to 0x1A", "a\nb\x1A\nc\rd", {"a\nb"}},
      {"lone CR", "a\rb\rc\r", {"a", "b", "c"}},
      {"CR CR LF", "a\r\r\nb\r\n", {"a", "", "b"}},
      {"LF before CR LF", "\n\r\n\nx\r\n", {"\n", "\nx"}},
      {"0x1A mid-line 5",
       Numbered(1, 4) + "ab\x1A"
                        "cd\r\n6\r\n7\r\n",
       {"1", "2", "3", "4", "ab"}},
      {"0x1A right after a CR", "a\r\x1A\nb\r\n", {"a"}},
      {"0x1A at the start",
       "\x1A"
       "0\r\n",
       {}},
      {"last line without line end", "x\r\ny", {"x", "y"}},
      {"ends in CR", "x\r", {"x"}},
      {"blanks kept", " 12 \r\n\t\r\n>10k \r\n", {" 12 ", "\t", ">10k "}},
      {"any bytes", std::string("\0\xff\x80\xe9\r\n", 6), {std::string("\0\xff\x80\xe9", 4)}},
      {"1000 characters", long_line + "\r\nz", {long_line, "z"}},
      {"empty lines", "\r\n\r\n\r\nq", {"", "", "", "q"}},
  };
  for (std::size_t buffer_size : kBufferSizes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(buffer_size));
      TempFolder folder;
      WriteBytes(folder.File("in.lmq"), c.bytes);
      std::vector<std::string> expected = c.first;
      expected.resize(64);
      EXPECT_EQ(ReadLines(folder.File("in.lmq"), 64, buffer_size), expected);
    }
  }
}

TEST(TextFileReadTest, TenLinesThenEmptyTexts) {
  TempFolder folder;
  WriteBytes(folder.File("ten.lmq"), Numbered(1, 10));
  const std::vector<std::string> lines = ReadLines(folder.File("ten.lmq"), 64, 4096);
  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(lines[i], i < 10 ? std::to_string(i + 1) : "");
  }
}

TEST(TextFileReadTest, SeventyLinesGiveTheFirst64) {
  TempFolder folder;
  WriteBytes(folder.File("seventy.lmq"), Numbered(1, 70));
  const std::vector<std::string> lines = ReadLines(folder.File("seventy.lmq"), 64, 3);
  ASSERT_EQ(lines.size(), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(lines[i], std::to_string(i + 1));
}

TEST(TextFileReadTest, ArbitraryBytesFollowTheRules) {
  const std::uint32_t seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Mostly the bytes the rules care about, so that they meet in every order.
  const char special[] = {'\r', '\n', '\x1A', 'a', ' ', '\0', '\xff'};
  TempFolder folder;
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 400, '\0');
    for (char& b : bytes)
      b = random() % 4 == 0 ? static_cast<char>(random()) : special[random() % 7];
    if (random() % 2 == 0)
      bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1A'), bytes.end());
    SCOPED_TRACE(Hex(bytes));
    WriteBytes(folder.File("any.lmq"), bytes);
    const std::size_t buffer_size = kBufferSizes[random() % std::size(kBufferSizes)];
    ASSERT_EQ(ReadLines(folder.File("any.lmq"), 64, buffer_size), ReferenceLines(bytes, 64));
  }
}

TEST(TextFileWriteTest, WritingRules) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {"nothing", {}, ""},
      {"64 zeros, 192 bytes", std::vector<std::string>(64, "0"),
       [] {
         std::string b;
         for (int i = 0; i < 64; ++i) b += "\x30\x0D\x0A";
         return b;
       }()},
      {"texts as they stand",
       {"15", "8.5", ">10k ", "", " 7 "},
       "15\r\n8.5\r\n>10k \r\n\r\n 7 \r\n"},
      {"no character set applied",
       {"caf\xe9", std::string("\0\xff", 2)},
       std::string("caf\xe9\r\n\0\xff\r\n", 10)},
      {"LF and CR written as they are", {"a\nb", "c\rd"}, "a\nb\r\nc\rd\r\n"},
  };
  for (std::size_t buffer_size : kBufferSizes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(buffer_size));
      TempFolder folder;
      WriteLines(folder.File("out.lmq"), c.lines, buffer_size);
      EXPECT_EQ(ReadBytes(folder.File("out.lmq")), c.bytes);
    }
  }
}

TEST(TextFileWriteTest, RoundTripOfOddTexts) {
  const std::vector<std::string> odd = {
      "",
      " ",
      "  7  ",
      ">10k ",
      "\t",
      "caf\xe9",
      std::string("\0a\0", 3),
      "\xff\x80",
      "a\nb",
      "-5",
      "12.5 ",
      std::string(1000, 'w'),
      "\n",
      "\"quoted\"",
  };
  for (std::size_t buffer_size : kBufferSizes) {
    SCOPED_TRACE(buffer_size);
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i) lines.push_back(odd[i % odd.size()]);
    TempFolder folder;
    WriteLines(folder.File("odd.lmq"), lines, buffer_size);
    std::size_t size = 128;
    for (const std::string& line : lines) size += line.size();
    EXPECT_EQ(ReadBytes(folder.File("odd.lmq")).size(), size);
    EXPECT_EQ(ReadLines(folder.File("odd.lmq"), 64, buffer_size), lines);
  }
}

TEST(TextFileWriteTest, RandomTextsWithoutCrOrDataEndSurvive) {
  const std::uint32_t seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  TempFolder folder;
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> lines(64);
    for (std::string& line : lines) {
      line.resize(random() % 40);
      for (char& b : line) {
        do b = static_cast<char>(random());
        while (b == '\r' || b == '\x1A');
      }
    }
    WriteLines(folder.File("random.lmq"), lines, 1 + random() % 64);
    ASSERT_EQ(ReadLines(folder.File("random.lmq"), 64, 1 + random() % 64), lines);
  }
}

TEST(TextFileWriteTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  WriteBytes(folder.File("p.lmq"), "old content that is longer than the new\r\n");
  WriteLines(folder.File("p.lmq"), {"new"});
  EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "new\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
}

TEST(TextFileWriteTest, NameWithoutExtensionIsKept) {
  TempFolder folder;
  WriteLines(folder.File("plain"), {"1"});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
}

TEST(TextFileWriteTest, KeepsPermissionBitsOfTheReplacedFile) {
  TempFolder folder;
  for (unsigned mode : {0640u, 0604u, 0755u, 0600u}) {
    SCOPED_TRACE(mode);
    WriteBytes(folder.File("p.lmq"), "old\r\n");
    ASSERT_EQ(::chmod(folder.File("p.lmq").c_str(), mode), 0);
    WriteLines(folder.File("p.lmq"), {"new"});
    EXPECT_EQ(Mode(folder.File("p.lmq")), mode);
    EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "new\r\n");
  }
}

TEST(TextFileWriteTest, NewFileGetsTheUsualModeLessTheUmask) {
  TempFolder folder;
  for (mode_t mask : {022u, 027u, 077u}) {
    SCOPED_TRACE(mask);
    const mode_t former = ::umask(mask);
    const std::string file = folder.File("new" + std::to_string(mask) + ".lmq");
    WriteLines(file, {"1"});
    ::umask(former);
    EXPECT_EQ(Mode(file), 0666u & ~mask);
  }
}

TEST(TextFileWriteTest, WritesThroughSymbolicLinksAndKeepsThem) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "real");
  WriteBytes(folder.path() / "real" / "p.lmq", "old\r\n");
  ASSERT_EQ(::chmod((folder.path() / "real" / "p.lmq").c_str(), 0640), 0);
  // A relative link to a relative link: each is resolved from its own folder.
  std::filesystem::create_symlink("real/p.lmq", folder.path() / "first");
  std::filesystem::create_directory(folder.path() / "links");
  std::filesystem::create_symlink("../first", folder.path() / "links" / "second");

  WriteLines((folder.path() / "links" / "second").string(), {"new"});

  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "first"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "links" / "second"));
  EXPECT_EQ(ReadBytes(folder.path() / "real" / "p.lmq"), "new\r\n");
  EXPECT_EQ(Mode(folder.path() / "real" / "p.lmq"), 0640u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first", "links", "real"}));
  EXPECT_EQ(std::filesystem::directory_iterator(folder.path() / "real")->path().filename(),
            "p.lmq");
}

TEST(TextFileWriteTest, DanglingLinkCreatesItsTarget) {
  TempFolder folder;
  std::filesystem::create_symlink("target.lmq", folder.path() / "link.lmq");
  WriteLines(folder.File("link.lmq"), {"1"});
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.lmq"));
  EXPECT_EQ(ReadBytes(folder.File("target.lmq")), "1\r\n");
}

// What each failure of the layer shows.
struct FailureCase {
  const char* name;
  int code;
  const char* message;
};

void ExpectFailure(TextFile& f, const FailureCase& expected) {
  try {
    f.Check();
    ADD_FAILURE() << "no failure recorded";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.code(), expected.code);
    EXPECT_STREQ(e.what(), expected.message);
  }
  EXPECT_EQ(f.ErrorCode(), 0) << "the check clears the code";
  EXPECT_NO_THROW(f.Check());
}

TEST(TextFileFailureTest, OpeningForReading) {
  TempFolder folder;
  WriteBytes(folder.File("file"), "x\r\n");
  std::filesystem::create_directory(folder.path() / "dir");
  std::filesystem::create_symlink("nowhere", folder.path() / "dangling");
  const struct {
    std::string path;
    FailureCase expected;
  } cases[] = {
      {folder.File("missing.lmq"), {"missing file", ENOENT, "File not found"}},
      {folder.File("dangling"), {"dangling link", ENOENT, "File not found"}},
      {"", {"empty name", ENOENT, "File not found"}},
      {folder.File("nodir/x.lmq"), {"missing folder", ENOENT, "Invalid filename"}},
      {folder.File("a/b/c/x.lmq"), {"missing folders", ENOENT, "Invalid filename"}},
      {folder.File("file/x.lmq"), {"file as folder", ENOTDIR, "Invalid filename"}},
      {folder.File("dir"), {"folder as file", EISDIR, "File access denied"}},
      {folder.File("dir/"), {"folder ending in a slash", ENOTDIR, "Invalid filename"}},
      {folder.File("file/"), {"file ending in a slash", ENOTDIR, "Invalid filename"}},
      {folder.File("missing/"), {"missing name ending in a slash", ENOTDIR, "Invalid filename"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.name);
    FaultyCalls calls;
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(c.path);
    f.OpenForReading();
    EXPECT_FALSE(f.IsOpen()) << "the failure comes at the open";
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
    EXPECT_EQ(f.ReadText(), "");
    f.NextLine();
    ExpectFailure(f, c.expected);
  }
}

TEST(TextFileFailureTest, OpeningForWriting) {
  TempFolder folder;
  WriteBytes(folder.File("file"), "x\r\n");
  std::filesystem::create_directory(folder.path() / "dir");
  std::filesystem::create_symlink("dir", folder.path() / "to-dir");
  std::filesystem::create_symlink("gone/", folder.path() / "to-gone");
  const struct {
    std::string path;
    FailureCase expected;
  } cases[] = {
      {folder.File("nodir/x.lmq"), {"missing folder", ENOENT, "Invalid filename"}},
      {folder.File("file/x.lmq"), {"file as folder", ENOTDIR, "Invalid filename"}},
      {folder.File("dir"), {"folder as file", EISDIR, "File access denied"}},
      {folder.File("to-dir"), {"link to a folder", EISDIR, "File access denied"}},
      {"", {"empty name", ENOENT, "File not found"}},
      {folder.File("new/"), {"name ending in a slash", ENOTDIR, "Invalid filename"}},
      {folder.File("dir/"), {"folder ending in a slash", ENOTDIR, "Invalid filename"}},
      {folder.File("to-gone"), {"link to a name ending in a slash", ENOTDIR, "Invalid filename"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.name);
    TextFile f;
    f.Assign(c.path);
    f.OpenForWriting();
    f.WriteText("lost");
    f.WriteLineEnd();
    ExpectFailure(f, c.expected);
    f.Close();
    EXPECT_EQ(f.ErrorCode(), EBADF) << "the file never opened";
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir", "file", "to-dir", "to-gone"}));
  EXPECT_EQ(ReadBytes(folder.File("file")), "x\r\n");
}

TEST(TextFileFailureTest, ClosingAFileNeverOpenedIsAFailure) {
  TextFile f;
  f.Assign("unused");
  f.Close();
  EXPECT_EQ(f.ErrorCode(), EBADF);
}

TEST(TextFileFailureTest, ReadOnlyTargetIsRefusedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
  TempFolder folder;
  WriteBytes(folder.File("ro.lmq"), "kept\r\n");
  ASSERT_EQ(::chmod(folder.File("ro.lmq").c_str(), 0444), 0);
  TextFile f;
  f.Assign(folder.File("ro.lmq"));
  f.OpenForWriting();
  ExpectFailure(f, {"read-only", EACCES, "File access denied"});
  EXPECT_EQ(ReadBytes(folder.File("ro.lmq")), "kept\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.lmq"});
}

TEST(TextFileFailureTest, RefusedTargetIsKeptAndNoTemporaryFileMade) {
  TempFolder folder;
  WriteBytes(folder.File("ro.lmq"), "kept\r\n");
  for (int error_number : {EACCES, EPERM, EROFS, ETXTBSY}) {
    SCOPED_TRACE(error_number);
    FaultyCalls calls;
    calls.RefuseWriteOpen(folder.File("ro.lmq"), error_number);
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(folder.File("ro.lmq"));
    f.OpenForWriting();
    EXPECT_FALSE(f.IsOpen());
    ExpectFailure(f, {"refused", error_number, InOutErrorMessage(error_number).c_str()});
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
    EXPECT_EQ(ReadBytes(folder.File("ro.lmq")), "kept\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.lmq"});
  }
}

TEST(TextFileFailureTest, ReadOnlyFolderRefusesTheSave) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "ro");
  WriteBytes(folder.path() / "ro" / "p.lmq", "kept\r\n");
  ASSERT_EQ(::chmod((folder.path() / "ro").c_str(), 0555), 0);
  TextFile f;
  f.Assign((folder.path() / "ro" / "p.lmq").string());
  f.OpenForWriting();
  ExpectFailure(f, {"read-only folder", EACCES, "File access denied"});
  EXPECT_EQ(ReadBytes(folder.path() / "ro" / "p.lmq"), "kept\r\n");
}

// Failures of the calls that find the file and prepare its replacement reach the user, and
// nothing is left behind.
TEST(TextFileFailureTest, FailuresAroundTheOpen) {
  using Call = FaultyCalls::Call;
  const struct {
    const char* name;
    Call call;
    int error_number;
    bool reading;
  } cases[] = {
      {"looking at the name", Call::kLstat, EACCES, false},
      {"reading a link", Call::kReadlink, EIO, false},
      {"looking at the target", Call::kStat, ELOOP, false},
      {"setting the permission bits", Call::kFchmod, EIO, false},
      {"looking at the opened file", Call::kFstat, EIO, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteBytes(folder.File("real.lmq"), "kept\r\n");
    std::filesystem::create_symlink("real.lmq", folder.path() / "p.lmq");
    FaultyCalls calls;
    calls.Fail(c.call, c.error_number);
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(folder.File("p.lmq"));
    if (c.reading) {
      f.OpenForReading();
    } else {
      f.OpenForWriting();
      f.WriteText("new");
      f.Close();
    }
    ExpectFailure(f, {c.name, c.error_number, InOutErrorMessage(c.error_number).c_str()});
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
    EXPECT_EQ(ReadBytes(folder.File("real.lmq")), "kept\r\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.lmq", "real.lmq"}));
  }
}

TEST(TextFileFailureTest, TooManyOpenFiles) {
  for (int error_number : {EMFILE, ENFILE}) {
    SCOPED_TRACE(error_number);
    FaultyCalls calls;
    calls.FailOpens(error_number);
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign("any.lmq");
    f.OpenForReading();
    ExpectFailure(f, {"too many", error_number, "Too many open files"});
  }
}

// A save failing part-way, at each step of the writing, keeps the former file whole.
TEST(TextFileFailureTest, FailedWriteKeepsTheFormerFile) {
  const std::string former = "former\r\ncontent\r\n";
  const std::vector<std::string> lines(64, "123456789");
  const struct {
    const char* name;
    void (*arrange)(FaultyCalls&);
    int code;
  } cases[] = {
      {"disk full at the first byte", [](FaultyCalls& c) { c.FailWritesAfter(0, ENOSPC); }, ENOSPC},
      {"disk full part-way", [](FaultyCalls& c) { c.FailWritesAfter(300, ENOSPC); }, ENOSPC},
      {"write error at the last byte", [](FaultyCalls& c) { c.FailWritesAfter(703, EIO); }, EIO},
      {"flush to disk fails", [](FaultyCalls& c) { c.FailFsync(EIO); }, EIO},
      {"close fails", [](FaultyCalls& c) { c.FailClose(EDQUOT); }, EDQUOT},
      {"rename fails", [](FaultyCalls& c) { c.FailRename(EXDEV); }, EXDEV},
  };
  for (std::size_t buffer_size : {std::size_t{16}, std::size_t{4096}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(buffer_size));
      TempFolder folder;
      WriteBytes(folder.File("p.lmq"), former);
      FaultyCalls calls;
      c.arrange(calls);
      ScopedSystemCalls use(calls);
      TextFile f(buffer_size);
      f.Assign(folder.File("p.lmq"));
      f.OpenForWriting();
      f.Check();
      bool failed = false;
      try {
        for (const std::string& line : lines) {
          f.WriteText(line);
          f.WriteLineEnd();
          f.Check();
        }
        f.Close();
        f.Check();
      } catch (const EInOutError& e) {
        failed = true;
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.what(), "I/O error " + std::to_string(c.code));
      }
      EXPECT_TRUE(failed);
      if (f.IsOpen()) {
        f.Close();  // a later close does not finish the failed write
        EXPECT_EQ(f.ErrorCode(), c.code);
      }
      EXPECT_FALSE(f.IsOpen());
      EXPECT_EQ(calls.OpenDescriptors(), 0u);
      EXPECT_EQ(ReadBytes(folder.File("p.lmq")), former);
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
    }
  }
}

TEST(TextFileFailureTest, DestroyingAnUnfinishedWriteKeepsTheFormerFile) {
  TempFolder folder;
  WriteBytes(folder.File("p.lmq"), "former\r\n");
  FaultyCalls calls;
  ScopedSystemCalls use(calls);
  {
    TextFile f;
    f.Assign(folder.File("p.lmq"));
    f.OpenForWriting();
    f.WriteText(std::string(10000, 'n'));  // some of it reaches the temporary file
    f.Check();
  }
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
  EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "former\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
}

TEST(TextFileFailureTest, DeviceThatIsFullFailsTheSave) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TextFile f;
  f.Assign("/dev/full");
  f.OpenForWriting();
  f.Check();
  f.WriteText("0");
  f.WriteLineEnd();
  f.Check();  // still buffered
  f.Close();
  ExpectFailure(f, {"/dev/full", ENOSPC, "I/O error 28"});
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(TextFileFailureTest, ReadFailureStopsReadingAndClosesTheFile) {
  TempFolder folder;
  WriteBytes(folder.File("p.lmq"), Numbered(1, 64));
  FaultyCalls calls;
  calls.FailReadsAt(Numbered(1, 6).size() + 1);  // within line 7
  ScopedSystemCalls use(calls);
  {
    TextFile f(4);
    f.Assign(folder.File("p.lmq"));
    f.OpenForReading();
    f.Check();
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(f.ReadText(), std::to_string(i));
      f.NextLine();
      f.Check();
    }
    EXPECT_EQ(f.ReadText(), "7");  // what came before the failure
    EXPECT_EQ(f.ErrorCode(), EIO);
    f.NextLine();
    EXPECT_EQ(f.ReadText(), "") << "nothing more is read while a failure is recorded";
    ExpectFailure(f, {"read", EIO, "I/O error 5"});
    EXPECT_EQ(calls.OpenDescriptors(), 1u);
  }
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
}

}  // namespace
}  // namespace lumaq
