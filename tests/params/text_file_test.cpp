// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <thread>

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
#include "random_seed.h"
#include "text_file_lines.h"

namespace lumaq {
namespace {

using testing::FaultyCalls;
using testing::Mode;
using testing::ReadBytes;
using testing::ReadLines;
using testing::ReferenceLines;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteLines;

// Buffer sizes that put every line end on a buffer boundary somewhere, and the usual one.
constexpr std::size_t kBufferSizes[] = {1, 2, 3, 5, 4096};

// Numbered(1, 3) gives "1\r\n2\r\n3\r\n", so with from at 1, line i of the result holds the text
// of i.
std::string Numbered(int from, int to) {
  std::string bytes;
  for (int i = from; i <= to; ++i) bytes += std::to_string(i) + "\r\n";
  return bytes;
}

// Turns each byte into two upper-case hex digits and a blank, high half first: byte 0xE9 gives "E9
// ". Traces use it so that a failing random case shows its unprintable bytes.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  // Walking the bytes as unsigned char keeps b >> 4 within 0 to 15 for bytes above 0x7F, so the
  // digit index is never negative.
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
    hex += ' ';
  }
  return hex;
}

// What each failure of the layer shows.
struct FailureCase {
  // Only a trace label; ExpectFailure compares code and message alone.
  const char* name;
  int code;
  const char* message;
};

// The first Check must throw the recorded failure with the expected code and message. Afterwards
// the code must read 0 and a second Check must pass, so a failure is reported once only.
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

// Every case runs under every buffer size, so each CR, LF and 0x1A lands on a buffer boundary for
// some size.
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
      // A fresh folder per case, so no file of one case is seen by the next.
      TempFolder folder;
      WriteBytes(folder.File("in.lmq"), c.bytes);
      std::vector<std::string> expected = c.first;
      // The expected lines are padded with empty texts to 64, as a read past the end of the data
      // gives.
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
  // The seed is put in the trace, so any failing round reports it.
  const std::uint32_t seed = RandomTestSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Mostly the bytes the rules care about, so that they meet in every order.
  const char special[] = {'\r', '\n', '\x1A', 'a', ' ', '\0', '\xff'};
  TempFolder folder;
  for (int round = 0; round < 200; ++round) {
    // Up to 399 bytes, each a random byte with chance 1 in 4 and otherwise one of the seven
    // special ones.
    std::string bytes(random() % 400, '\0');
    for (char& b : bytes)
      b = random() % 4 == 0 ? static_cast<char>(random()) : special[random() % 7];
    // In half the rounds every 0x1A is removed, so those rounds read on to the end of the bytes
    // instead of stopping at the first data end.
    if (random() % 2 == 0)
      bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1A'), bytes.end());
    SCOPED_TRACE(Hex(bytes));
    WriteBytes(folder.File("any.lmq"), bytes);
    const std::size_t buffer_size = kBufferSizes[random() % std::size(kBufferSizes)];
    // ASSERT stops at the first differing round, with the seed and the hex bytes in the trace.
    ASSERT_EQ(ReadLines(folder.File("any.lmq"), 64, buffer_size), ReferenceLines(bytes, 64));
  }
}

// Files larger than a parameter file could be are refused at the open, before a byte is read,
// however large they claim to be.
TEST(TextFileReadTest, LargeFilesAreRefusedUnread) {
  // The bound itself still loads and one byte more is refused. The sparse sizes made by truncate
  // report huge sizes without holding data, so the refusal must come from the size the file
  // reports, not from reading it.
  const struct {
    const char* name;
    off_t size;
    bool refused;
  } cases[] = {
      {"exactly the bound", static_cast<off_t>(kMaxFileBytes), false},
      {"one byte more", static_cast<off_t>(kMaxFileBytes) + 1, true},
      {"1 GB sparse", off_t{1} << 30, true},
      {"1 TB sparse", off_t{1} << 40, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteBytes(folder.File("big.lmq"), Numbered(1, 64));
    // Grows the 64-line file with zero bytes, so in the allowed case the first 64 lines still read
    // as 1 to 64.
    ASSERT_EQ(::truncate(folder.File("big.lmq").c_str(), c.size), 0);
    FaultyCalls calls;
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(folder.File("big.lmq"));
    f.OpenForReading();
    if (c.refused) {
      EXPECT_FALSE(f.IsOpen());
      // No byte read at all: the refusal comes at the open.
      EXPECT_EQ(calls.BytesRead(), 0u);
      ExpectFailure(f, {"", EFBIG, "File is too large"});
    } else {
      for (int i = 1; i <= 64; ++i) {
        EXPECT_EQ(f.ReadText(), std::to_string(i));
        f.NextLine();
      }
      f.Close();
      f.Check();
    }
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
  }
}

// A stream gives no size: it is refused once it has given more than the bound, so that a line
// without end never holds more than that.
TEST(TextFileReadTest, EndlessStreamIsRefusedAtTheBound) {
  // /dev/zero gives zero bytes without end and never a CR, so the first line never ends.
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  FaultyCalls calls;
  ScopedSystemCalls use(calls);
  TextFile f;
  f.Assign("/dev/zero");
  f.OpenForReading();
  f.Check();
  // ReadText stops with exactly the bound's number of bytes and records EFBIG.
  EXPECT_EQ(f.ReadText().size(), kMaxFileBytes);
  EXPECT_EQ(f.ErrorCode(), EFBIG);
  // Reading may pass the bound by at most 4096 bytes, so the stream is not drained without limit.
  EXPECT_LE(calls.BytesRead(), kMaxFileBytes + 4096);
  f.Close();
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
}

// Reading a FIFO keeps working, and the bound holds there too.
TEST(TextFileReadTest, FifoIsReadUpToTheBound) {
  const struct {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"64 lines", Numbered(1, 64), 0},
      {"64 lines then more than the bound", Numbered(1, 64) + std::string(kMaxFileBytes, 'x'), 0},
      {"one line beyond the bound", std::string(kMaxFileBytes + 1, 'x'), EFBIG},
  };
  std::signal(SIGPIPE, SIG_IGN);  // the writer may outlive the reader's interest
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    // A reader of our own lets the writer connect before the file is opened, as a shell's
    // pipe would be, and leaves again so that the writer sees when the file is closed.
    const int guard = ::open(folder.File("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(guard, 0);
    std::promise<void> connected;
    std::thread writer([&] {
      // Opening a FIFO for writing waits for a reader; the guard opened above is one, so this open
      // returns at once.
      const int fd = ::open(folder.File("fifo").c_str(), O_WRONLY | O_CLOEXEC);
      // Set before the fd check, so the wait below ends even when the open fails.
      connected.set_value();
      if (fd < 0) return;
      std::string_view rest = c.bytes;
      while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        // A write error, such as a broken pipe after the reader closed, ends the writer; with
        // SIGPIPE ignored it gets the error instead of being killed.
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      ::close(fd);
    });
    // The writer is connected before TextFile opens, so closing the guard afterwards never leaves
    // the FIFO without a writer.
    connected.get_future().wait();
    TextFile f;
    f.Assign(folder.File("fifo"));
    f.OpenForReading();
    ::close(guard);
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i) {
      lines.push_back(f.ReadText());
      f.NextLine();
    }
    // 0 where every line fits the bound, EFBIG where a line runs past it.
    EXPECT_EQ(f.ErrorCode(), c.code);
    if (c.code == 0) {
      // The texts are compared only without a failure; after EFBIG they are not checked.
      EXPECT_EQ(lines, ReferenceLines(c.bytes, 64));
    }
    f.Close();  // the writer then sees a broken pipe, if it is still writing
    writer.join();
  }
}

// Each text goes out byte for byte, followed by CR LF. A CR inside a text is written as it is, so
// "c\rd" would read back as two lines.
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

// None of these texts holds a CR or 0x1A, so each reads back as written; the 14 texts repeat over
// the 64 lines.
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
    // 128 is the 64 CR LF pairs at two bytes each; the file size is that plus the text bytes.
    std::size_t size = 128;
    for (const std::string& line : lines) size += line.size();
    EXPECT_EQ(ReadBytes(folder.File("odd.lmq")).size(), size);
    EXPECT_EQ(ReadLines(folder.File("odd.lmq"), 64, buffer_size), lines);
  }
}

// Bytes are drawn again until they are neither CR nor 0x1A, the two bytes that change what reads
// back; lines are 0 to 39 bytes long.
TEST(TextFileWriteTest, RandomTextsWithoutCrOrDataEndSurvive) {
  const std::uint32_t seed = RandomTestSeed();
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
    // Write and read buffers are drawn separately from 1 to 64, so their boundaries differ between
    // the save and the load.
    WriteLines(folder.File("random.lmq"), lines, 1 + random() % 64);
    ASSERT_EQ(ReadLines(folder.File("random.lmq"), 64, 1 + random() % 64), lines);
  }
}

TEST(TextFileWriteTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  // The old content is longer than the new, so any left-over tail would show in the bytes read
  // back.
  WriteBytes(folder.File("p.lmq"), "old content that is longer than the new\r\n");
  WriteLines(folder.File("p.lmq"), {"new"});
  EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "new\r\n");
  // The folder holds only p.lmq: no temporary file is left beside it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
}

TEST(TextFileWriteTest, NameWithoutExtensionIsKept) {
  TempFolder folder;
  // The name is used as given: no extension is added and nothing else appears.
  WriteLines(folder.File("plain"), {"1"});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
}

TEST(TextFileWriteTest, KeepsPermissionBitsOfTheReplacedFile) {
  TempFolder folder;
  // Each mode is set on the former file; the replacement must end with the same bits.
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
  // 0666 less the mask: 022 gives 0644, 027 gives 0640, 077 gives 0600.
  for (mode_t mask : {022u, 027u, 077u}) {
    SCOPED_TRACE(mask);
    // The umask is process-wide, so the former one is put back right after the write and the check
    // below does not depend on it.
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

  // The save follows links/second to ../first to real/p.lmq.
  WriteLines((folder.path() / "links" / "second").string(), {"new"});

  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "first"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "links" / "second"));
  EXPECT_EQ(ReadBytes(folder.path() / "real" / "p.lmq"), "new\r\n");
  // The bits of the real target stay 0640, so they were kept through both links.
  EXPECT_EQ(Mode(folder.path() / "real" / "p.lmq"), 0640u);
  // The top folder holds the same three names as before the save.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first", "links", "real"}));
  EXPECT_EQ(std::filesystem::directory_iterator(folder.path() / "real")->path().filename(),
            "p.lmq");
}

// The link points to a name that does not exist: the save creates target.lmq there and the link
// stays a link.
TEST(TextFileWriteTest, DanglingLinkCreatesItsTarget) {
  TempFolder folder;
  std::filesystem::create_symlink("target.lmq", folder.path() / "link.lmq");
  WriteLines(folder.File("link.lmq"), {"1"});
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.lmq"));
  EXPECT_EQ(ReadBytes(folder.File("target.lmq")), "1\r\n");
}

// A chain of `count` links first-1 -> first-2 -> ... -> `last`.
void MakeLinkChain(const TempFolder& folder, int count, const std::string& last) {
  // link-i points to link-(i+1) and the last to `last`; with last set to "link-1" the chain closes
  // into a loop, and for count 1 into a link to itself.
  for (int i = 1; i <= count; ++i) {
    const std::string target = i == count ? last : "link-" + std::to_string(i + 1);
    std::filesystem::create_symlink(target, folder.path() / ("link-" + std::to_string(i)));
  }
}

// A name leading through a loop or more than 40 links fails as its open would, and no link is
// ever replaced by a file; 40 links are followed.
TEST(TextFileWriteTest, LinkLoopsAndLongChainsFail) {
  // Loops and 41 links expect ELOOP and the target untouched; 40 links expect the save to reach
  // real.lmq.
  const struct {
    const char* name;
    int links;
    bool loop;
    bool saved;
  } cases[] = {
      {"loop of one", 1, true, false},
      {"loop of two", 2, true, false},
      {"chain of 41", 41, false, false},
      {"chain of 40", 40, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteBytes(folder.File("real.lmq"), "old\r\n");
    MakeLinkChain(folder, c.links, c.loop ? "link-1" : "real.lmq");
    TextFile f;
    f.Assign(folder.File("link-1"));
    f.OpenForWriting();
    // No line end is written, so a saved target holds exactly "new".
    f.WriteText("new");
    f.Close();
    if (c.saved) {
      EXPECT_EQ(f.ErrorCode(), 0);
      EXPECT_EQ(ReadBytes(folder.File("real.lmq")), "new");
    } else {
      EXPECT_EQ(f.ErrorCode(), ELOOP);
      EXPECT_EQ(ReadBytes(folder.File("real.lmq")), "old\r\n");
      // The load of the same name fails alike.
      TextFile reader;
      reader.Assign(folder.File("link-1"));
      reader.OpenForReading();
      EXPECT_EQ(reader.ErrorCode(), ELOOP);
    }
    for (int i = 1; i <= c.links; ++i)
      EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / ("link-" + std::to_string(i)))) << i;
    // Links plus real.lmq and nothing more: no link was replaced by a file and no temporary file
    // remains.
    EXPECT_EQ(folder.Names().size(), static_cast<std::size_t>(c.links) + 1);
  }
}

// What follows a mark is taken back, whether still buffered or already in the file, in a new
// file, a replaced one and one written in place; the file then holds the bytes up to the mark
// and what came after the take-back.
TEST(TextFileWriteTest, TakeBackCutsWhatFollowsTheMark) {
  for (std::size_t buffer_size : kBufferSizes) {
    // A new target, a replacement of an existing file, and a write in place, which the second hard
    // link brings about.
    for (const char* kind : {"new", "replaced", "in place"}) {
      SCOPED_TRACE(std::string(kind) + ", buffer " + std::to_string(buffer_size));
      TempFolder folder;
      const std::string path = folder.File("out.csv");
      if (std::string_view(kind) != "new") WriteBytes(path, std::string(100, 'f'));
      if (std::string_view(kind) == "in place")
        std::filesystem::create_hard_link(path, folder.File("other.csv"));
      TextFile f(buffer_size);
      f.Assign(path);
      f.OpenForWriting();
      f.WriteText("kept\n");
      // BytesWritten counts every byte written so far: "kept\n" is 5.
      const std::size_t mark = f.BytesWritten();
      EXPECT_EQ(mark, 5u);
      // Longer than buffers 1 to 5, so with those the dropped bytes have already reached the file
      // and must be cut from it; with 4096 they are still buffered.
      f.WriteText("dropped, and longer than a small buffer\n");
      // A mark past what was written is refused.
      EXPECT_FALSE(f.TakeBack(f.BytesWritten() + 1));
      EXPECT_TRUE(f.TakeBack(mark));
      EXPECT_EQ(f.BytesWritten(), mark);
      f.WriteText("after\n");
      f.Close();
      EXPECT_EQ(f.ErrorCode(), 0);
      EXPECT_EQ(ReadBytes(path), "kept\nafter\n");
    }
  }
}

// Bytes a device was given cannot be taken back: they are kept and nothing fails. A file that
// cannot be cut fails its write, and the former file stays.
TEST(TextFileWriteTest, TakeBackWhereItCannotBeDone) {
  if (std::filesystem::exists("/dev/null")) {
    TextFile f(4);
    f.Assign("/dev/null");
    f.OpenForWriting();
    // With a 4-byte buffer, bytes before mark 9 have gone to the device by now. Mark 0 would need
    // them back and is refused, while mark 9 only drops bytes still buffered.
    f.WriteText("written out");
    EXPECT_FALSE(f.TakeBack(0));
    EXPECT_TRUE(f.TakeBack(9));  // still in the buffer
    f.Close();
    EXPECT_EQ(f.ErrorCode(), 0);
  } else {
    // Prints instead of skipping, so the file half below still runs.
    std::printf("no /dev/null: the take-back on a device was NOT tested\n");
  }
  TempFolder folder;
  const std::string path = folder.File("out.csv");
  WriteBytes(path, "former\n");
  FaultyCalls calls;
  // ftruncate fails, so the file cannot be cut: TakeBack(0) is refused and the close records EIO.
  calls.Fail(FaultyCalls::Call::kFtruncate, EIO);
  ScopedSystemCalls use(calls);
  TextFile f(4);
  f.Assign(path);
  f.OpenForWriting();
  f.WriteText("written out");
  EXPECT_FALSE(f.TakeBack(0));
  f.Close();
  ExpectFailure(f, {"", EIO, "I/O error 5"});
  // The failed save leaves the former content under the name.
  EXPECT_EQ(ReadBytes(path), "former\n");
}

// A missing last name gives "File not found". A missing or non-folder component gives "Invalid
// filename", through ENOENT with the missing-folder flag or through ENOTDIR. A trailing slash
// gives ENOTDIR, even after an existing folder.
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
    // After the failed open, ReadText gives "" and NextLine moves nothing; the failure waits for
    // the Check inside ExpectFailure.
    EXPECT_EQ(f.ReadText(), "");
    f.NextLine();
    ExpectFailure(f, c.expected);
  }
}

TEST(TextFileFailureTest, OpeningForWriting) {
  TempFolder folder;
  WriteBytes(folder.File("file"), "x\r\n");
  std::filesystem::create_directory(folder.path() / "dir");
  // Opening the link to-dir for writing reaches a folder and must fail with EISDIR.
  std::filesystem::create_symlink("dir", folder.path() / "to-dir");
  // Its target ends in a slash, so following it gives ENOTDIR.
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
    // Writes after a failed open are dropped; only the open's failure is reported.
    f.WriteText("lost");
    f.WriteLineEnd();
    ExpectFailure(f, c.expected);
    f.Close();
    // The check cleared the open's code, so Close now records EBADF for the file it cannot close.
    EXPECT_EQ(f.ErrorCode(), EBADF) << "the file never opened";
  }
  // Nothing was created, whether a file or a temporary file, and "file" keeps its bytes below.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir", "file", "to-dir", "to-gone"}));
  EXPECT_EQ(ReadBytes(folder.File("file")), "x\r\n");
}

TEST(TextFileFailureTest, ClosingAFileNeverOpenedIsAFailure) {
  TextFile f;
  f.Assign("unused");
  f.Close();
  // Close without an open records EBADF.
  EXPECT_EQ(f.ErrorCode(), EBADF);
}

TEST(TextFileFailureTest, ReadOnlyTargetIsRefusedAndKept) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root from writing; "
                    "TextFileFailureTest.RefusedTargetIsKeptAndNoTemporaryFileMade simulates them";
  }
  TempFolder folder;
  WriteBytes(folder.File("ro.lmq"), "kept\r\n");
  ASSERT_EQ(::chmod(folder.File("ro.lmq").c_str(), 0444), 0);
  TextFile f;
  f.Assign(folder.File("ro.lmq"));
  f.OpenForWriting();
  // The refusal comes at the open, and the names check below shows no temporary file was made
  // either.
  ExpectFailure(f, {"read-only", EACCES, "File access denied"});
  EXPECT_EQ(ReadBytes(folder.File("ro.lmq")), "kept\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.lmq"});
}

TEST(TextFileFailureTest, RefusedTargetIsKeptAndNoTemporaryFileMade) {
  TempFolder folder;
  WriteBytes(folder.File("ro.lmq"), "kept\r\n");
  // Every refusal is reported with its own code.
  for (int error_number : {EACCES, EPERM, EROFS, ETXTBSY}) {
    SCOPED_TRACE(error_number);
    FaultyCalls calls;
    calls.RefuseWriteOpen(folder.File("ro.lmq"), error_number);
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(folder.File("ro.lmq"));
    f.OpenForWriting();
    EXPECT_FALSE(f.IsOpen());
    // The temporary string from InOutErrorMessage lives to the end of this statement, so its
    // c_str() stays valid throughout ExpectFailure.
    ExpectFailure(f, {"refused", error_number, InOutErrorMessage(error_number).c_str()});
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
    EXPECT_EQ(ReadBytes(folder.File("ro.lmq")), "kept\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ro.lmq"});
  }
}

// The identity of a saved file: its device and inode, its owner, group and permission bits.
struct Identity {
  dev_t device;
  ino_t inode;
  uid_t owner;
  gid_t group;
  mode_t mode;
  // Defaulted equality compares all five fields, so a new inode, owner, group or mode after a save
  // fails the comparison.
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const std::string& file) {
  struct stat info {};
  // stat follows links; on failure the expectation is recorded and the zeroed fields are returned.
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return {info.st_dev, info.st_ino, info.st_uid, info.st_gid, info.st_mode};
}

TEST(TextFileInPlaceTest, ReadOnlyFolderIsSavedInPlace) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root from writing; "
                    "TextFileInPlaceTest.FileThatAReplacementWouldChange simulates the folder";
  }
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "ro");
  const std::string file = (folder.path() / "ro" / "p.lmq").string();
  WriteBytes(file, "former content\r\n");
  // A 0555 folder allows no new file beside p.lmq, so the save must write into the existing file;
  // the unchanged identity shows it did.
  ASSERT_EQ(::chmod((folder.path() / "ro").c_str(), 0555), 0);
  const Identity before = IdentityOf(file);
  WriteLines(file, {"new"});
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  EXPECT_EQ(IdentityOf(file), before);
}

// Files that a replacement would change are written in place: the file keeps its inode, owner,
// every name, and nothing is left beside it.
TEST(TextFileInPlaceTest, FileThatAReplacementWouldChange) {
  // Each case makes a replacement change or fail: a second name would keep the old file, the
  // folder refuses creates with EACCES or EPERM, or fchown fails so the replacement could not keep
  // the owner.
  const struct {
    const char* name;
    bool hard_link;
    void (*arrange)(FaultyCalls&);
  } cases[] = {
      {"second hard link", true, [](FaultyCalls&) {}},
      {"folder that may not be written", false, [](FaultyCalls& c) { c.FailCreates(EACCES); }},
      {"sticky folder of another user", false, [](FaultyCalls& c) { c.FailCreates(EPERM); }},
      {"owner this user cannot give", false,
       [](FaultyCalls& c) { c.Fail(FaultyCalls::Call::kFchown, EPERM); }},
  };
  // 300 former bytes are more than the 12 new ones, so the in-place write must cut the tail;
  // "f\r\n" is shorter.
  for (const std::string& former : {std::string(300, 'f'), std::string("f\r\n")}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", former size " + std::to_string(former.size()));
      TempFolder folder;
      WriteBytes(folder.File("p.lmq"), former);
      ASSERT_EQ(::chmod(folder.File("p.lmq").c_str(), 0640), 0);
      if (c.hard_link)
        std::filesystem::create_hard_link(folder.File("p.lmq"), folder.File("q.lmq"));
      const Identity before = IdentityOf(folder.File("p.lmq"));
      FaultyCalls calls;
      c.arrange(calls);
      ScopedSystemCalls use(calls);
      // A 16-byte buffer makes the save reach the file through more than one write.
      WriteLines(folder.File("p.lmq"), {"new", "lines"}, 16);
      EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "new\r\nlines\r\n");
      EXPECT_EQ(IdentityOf(folder.File("p.lmq")), before);
      if (c.hard_link) {
        // The other name sees the new content too, so the same inode was written.
        EXPECT_EQ(ReadBytes(folder.File("q.lmq")), "new\r\nlines\r\n");
      }
      // No temporary file and no copy of the former content remain.
      EXPECT_EQ(folder.Names().size(), c.hard_link ? 2u : 1u);
      EXPECT_EQ(calls.OpenDescriptors(), 0u);
    }
  }
}

// A new file cannot be written in place, so a folder that refuses creates fails the save and stays
// empty.
TEST(TextFileInPlaceTest, NewFileInAFolderThatMayNotBeWrittenIsRefused) {
  TempFolder folder;
  FaultyCalls calls;
  calls.FailCreates(EACCES);
  ScopedSystemCalls use(calls);
  TextFile f;
  f.Assign(folder.File("new.lmq"));
  f.OpenForWriting();
  ExpectFailure(f, {"refused", EACCES, "File access denied"});
  EXPECT_TRUE(folder.Names().empty());
}

// A write in place that fails at any step puts the former content back, under every name.
TEST(TextFileInPlaceTest, FailedWriteInPlaceRestoresTheFormerContent) {
  // The new content is 64 lines of 9 bytes plus CR LF, 704 bytes, so failing after 703 bytes hits
  // the last byte.
  const struct {
    const char* name;
    void (*arrange)(FaultyCalls&);
    int code;
  } cases[] = {
      {"disk full at the first new byte", [](FaultyCalls& c) { c.FailWritesAfter(0, ENOSPC); },
       ENOSPC},
      {"disk full part-way", [](FaultyCalls& c) { c.FailWritesAfter(300, ENOSPC); }, ENOSPC},
      {"write error at the last byte", [](FaultyCalls& c) { c.FailWritesAfter(703, EIO); }, EIO},
      {"flush to disk fails", [](FaultyCalls& c) { c.FailFsync(EIO); }, EIO},
      {"close fails", [](FaultyCalls& c) { c.FailClose(EDQUOT); }, EDQUOT},
  };
  const std::vector<std::string> lines(64, "123456789");  // 704 bytes
  // Both former contents are shorter than the 704 new bytes, so putting them back also cuts the
  // grown file back.
  for (const std::string& former : {std::string("former\r\n"), std::string(200, 'f')}) {
    for (std::size_t buffer_size : {std::size_t{16}, std::size_t{4096}}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(buffer_size) +
                     ", former size " + std::to_string(former.size()));
        TempFolder folder;
        WriteBytes(folder.File("p.lmq"), former);
        // The hard link makes the save write in place; q.lmq checks that the other name sees the
        // restore too.
        std::filesystem::create_hard_link(folder.File("p.lmq"), folder.File("q.lmq"));
        FaultyCalls calls;
        c.arrange(calls);
        ScopedSystemCalls use(calls);
        TextFile f(buffer_size);
        f.Assign(folder.File("p.lmq"));
        f.OpenForWriting();
        f.Check();
        for (const std::string& line : lines) {
          f.WriteText(line);
          f.WriteLineEnd();
        }
        f.Close();
        // Close reports the code of the step that failed, whether a write, the flush to disk or
        // the close.
        EXPECT_EQ(f.ErrorCode(), c.code);
        EXPECT_EQ(calls.OpenDescriptors(), 0u);
        EXPECT_EQ(ReadBytes(folder.File("p.lmq")), former);
        EXPECT_EQ(ReadBytes(folder.File("q.lmq")), former);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.lmq", "q.lmq"}));
      }
    }
  }
}

// The TextFile leaves its scope without Close; its destruction must put back the former content,
// which q.lmq, the other name, shows.
TEST(TextFileInPlaceTest, UnfinishedWriteInPlaceIsUndoneWhenDropped) {
  TempFolder folder;
  WriteBytes(folder.File("p.lmq"), "former\r\n");
  std::filesystem::create_hard_link(folder.File("p.lmq"), folder.File("q.lmq"));
  {
    TextFile f(4);
    f.Assign(folder.File("p.lmq"));
    f.OpenForWriting();
    f.WriteText("some new bytes reach the file");
    f.Check();
  }
  EXPECT_EQ(ReadBytes(folder.File("q.lmq")), "former\r\n");
}

// A write in place needs the former content kept first; if it cannot be read, or is larger than
// the bound, the open is refused and nothing is written.
TEST(TextFileInPlaceTest, FormerContentThatCannotBeKeptRefusesTheWrite) {
  const struct {
    const char* name;
    std::size_t former_size;
    void (*arrange)(FaultyCalls&);
    FailureCase expected;
  } cases[] = {
      {"unreadable", 10, [](FaultyCalls& c) { c.FailReadsAt(0); }, {"", EIO, "I/O error 5"}},
      {"larger than a parameter file",
       kMaxFileBytes + 1,
       [](FaultyCalls&) {},
       {"", EFBIG, "File is too large"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string former(c.former_size, 'f');
    WriteBytes(folder.File("p.lmq"), former);
    std::filesystem::create_hard_link(folder.File("p.lmq"), folder.File("q.lmq"));
    FaultyCalls calls;
    c.arrange(calls);
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(folder.File("p.lmq"));
    f.OpenForWriting();
    EXPECT_FALSE(f.IsOpen());
    ExpectFailure(f, c.expected);
    EXPECT_EQ(calls.OpenDescriptors(), 0u);
    EXPECT_EQ(ReadBytes(folder.File("q.lmq")), former);
  }
}

// Failures of the calls that find the file and prepare its replacement reach the user, and
// nothing is left behind.
TEST(TextFileFailureTest, FailuresAroundTheOpen) {
  using Call = FaultyCalls::Call;
  // Each case fails one system call on the way from the link p.lmq to real.lmq. The failure must
  // arrive with its own code, leave real.lmq as it was and add no name.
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
    // Only fstat is tried on the load; the other calls are on the save's way.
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
    // Every open fails, so the name need not exist; both codes give the same text.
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
  // 64 lines of 9 bytes plus CR LF make 704 bytes, so 703 is the last byte.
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
      {"naming the unnamed file fails",
       [](FaultyCalls& c) { c.Fail(FaultyCalls::Call::kLinkat, ENOSPC); }, ENOSPC},
      {"no unnamed files, disk full",
       [](FaultyCalls& c) {
         c.FailUnnamedFiles(EOPNOTSUPP);
         c.FailWritesAfter(300, ENOSPC);
       },
       ENOSPC},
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
      // Some Check must throw, whether at the failing write or at the close, and its text is the
      // bare number form.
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
      // A failed write may leave the file open; the later Close must report the same code and
      // still not finish the save.
      if (f.IsOpen()) {
        f.Close();  // a later close does not finish the failed write
        EXPECT_EQ(f.ErrorCode(), c.code);
      }
      EXPECT_FALSE(f.IsOpen());
      EXPECT_EQ(calls.OpenDescriptors(), 0u);
      EXPECT_EQ(ReadBytes(folder.File("p.lmq")), former);
      // No temporary file remains beside the target.
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
    }
  }
}

// Destroyed mid-save without Close, the TextFile must close its descriptor, drop the new bytes and
// leave p.lmq alone.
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

// With an unnamed file the new bytes have no name while being written: the folder shows only the
// former p.lmq, or nothing for a new file, until Close names the result p.lmq.
TEST(TextFileUnnamedTest, WhileWritingTheFolderHoldsOnlyTheTarget) {
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "replacing a file" : "new file");
    TempFolder folder;
    if (exists) WriteBytes(folder.File("p.lmq"), "former\r\n");
    FaultyCalls calls;
    ScopedSystemCalls use(calls);
    TextFile f(4);
    f.Assign(folder.File("p.lmq"));
    f.OpenForWriting();
    f.WriteText("new bytes that reach the disk");
    f.Check();
    // Zero unnamed opens means the save fell back to a named file, and the test is skipped rather
    // than failed.
    if (calls.UnnamedOpens() == 0)
      GTEST_SKIP() << "the temporary folder's file system has no unnamed files (O_TMPFILE)";
    EXPECT_EQ(folder.Names(),
              exists ? std::vector<std::string>{"p.lmq"} : std::vector<std::string>{});
    f.Close();
    f.Check();
    EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "new bytes that reach the disk");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
  }
}

// A save stopped by SIGKILL leaves the former file and nothing else.
TEST(TextFileUnnamedTest, SaveKilledMidwayLeavesNothingBehind) {
  TempFolder folder;
  WriteBytes(folder.File("p.lmq"), "former\r\n");
  // The child is killed by SIGKILL, so no destructor or cleanup runs there; whatever is left shows
  // what an abrupt stop leaves. The _exit after raise is never reached.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TextFile f(4);
    f.Assign(folder.File("p.lmq"));
    f.OpenForWriting();
    f.WriteText("new bytes that reach the disk");
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have died by a signal, not by exiting.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "former\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
}

// Where the file system has no unnamed files, a named temporary file does the same work.
TEST(TextFileUnnamedTest, NamedTemporaryFileWhereUnnamedOnesAreMissing) {
  // Each code refuses the unnamed file; the save must then use a named temporary file instead of
  // failing.
  for (int error_number : {EOPNOTSUPP, EISDIR, EINVAL}) {
    SCOPED_TRACE(error_number);
    TempFolder folder;
    WriteBytes(folder.File("p.lmq"), "former\r\n");
    ASSERT_EQ(::chmod(folder.File("p.lmq").c_str(), 0604), 0);
    FaultyCalls calls;
    calls.FailUnnamedFiles(error_number);
    ScopedSystemCalls use(calls);
    TextFile f;
    f.Assign(folder.File("p.lmq"));
    f.OpenForWriting();
    f.Check();
    EXPECT_EQ(folder.Names().size(), 2u) << "a named temporary file beside the target";
    f.WriteText("new");
    f.Close();
    f.Check();
    EXPECT_EQ(ReadBytes(folder.File("p.lmq")), "new");
    // The named replacement takes over the former 0604 bits.
    EXPECT_EQ(Mode(folder.File("p.lmq")), 0604u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.lmq"});
  }
}

// /dev/full refuses every write with ENOSPC. The two bytes stay buffered until Close, so the
// failure comes only there, and the device stays a character device instead of being replaced by a
// file.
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
    // The descriptor stays open after the failure until the TextFile is destroyed at the end of
    // the block.
    EXPECT_EQ(calls.OpenDescriptors(), 1u);
  }
  // Destruction closed it.
  EXPECT_EQ(calls.OpenDescriptors(), 0u);
}

}  // namespace
}  // namespace lumaq
