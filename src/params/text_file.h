// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A text file of bytes, read line by line and written in one piece.
//
// Every operation that fails records the system's error number instead of stopping; Check()
// turns a recorded error into an EInOutError. While an error is recorded the reading and
// writing operations do nothing (a read gives an empty text). Texts are bytes: nothing is
// trimmed and no character set is changed.
//
// Reading: a line ends at a CR; an LF right after that CR belongs to the line end, any other
// LF is an ordinary character. The first 0x1A byte ends the data. At the end of the data every
// read gives an empty text, which is no error.
//
// Reading refuses a file of more than kMaxFileBytes bytes at the open, and a stream (FIFO,
// device) once it has given that many, with EFBIG.
//
// Writing never destroys the file it replaces: the bytes go to a temporary file beside the
// target (unnamed where the file system allows, so nothing is left behind if the program
// stops), which replaces the target only at a Close that has written and flushed them all. A
// symbolic link is followed (the link stays, its target is replaced); a name that leads through
// more than 40 links fails with ELOOP, as its open would. An existing file keeps its owner,
// group and permission bits; a new one gets 0666 less the umask. A file that a replacement
// would change (more than one hard link, an owner this user cannot give, a folder this user may
// not write) is written in place, its former content kept in memory and put back if the write
// fails. Targets that are not regular files, such as devices, are written in place.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaq {

// The most bytes a file may hold to be read, or to be written in place: a parameter file is a
// few hundred bytes, and a larger one is refused ("File is too large") before much is read.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// The most bytes of a study's output (a summary, a CSV, a chart) that writing in place keeps
// to put back: such files grow far past a parameter file, and the former content is held in
// memory while the new one is written.
constexpr std::size_t kMaxOutputBytesInPlace = std::size_t{256} << 20;

class TextFile {
 public:
  explicit TextFile(std::size_t buffer_size = 4096);
  // Closes a file still open, silently; an unfinished write leaves its target as it was.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Binds the file to a name; the file itself is not touched.
  void Assign(const std::string& name);
  // Opens the existing file for reading, at its start.
  void OpenForReading();
  // Opens for writing: the target will hold exactly what is written before Close.
  void OpenForWriting();
  // How many bytes a file written in place may hold before (kMaxFileBytes unless set); a
  // larger one is refused with EFBIG at the open. Set before OpenForWriting.
  void SetInPlaceLimit(std::size_t bytes) { in_place_limit_ = bytes; }

  // The text of the current line up to, not including, its line end; "" at the end of data.
  std::string ReadText();
  // Passes over the rest of the line and its line end; at the end of the data does nothing.
  void NextLine();

  // Appends the bytes unchanged.
  void WriteText(std::string_view text);
  // Appends CR LF.
  void WriteLineEnd();

  // The bytes written so far.
  std::size_t BytesWritten() const { return written_ + length_; }
  // Takes back every byte written after the first `bytes`, as though they had never been
  // written. False, with everything kept, where they cannot be taken back: bytes already given
  // to a device or a FIFO, or a write with a failure recorded; a failure of the file system
  // while cutting is recorded.
  bool TakeBack(std::size_t bytes);

  // Closes the file. After writing: writes out what is buffered, flushes it to the disk and
  // only then replaces the target. A failure, now or earlier in the write, leaves the target as
  // it was and is recorded.
  void Close();

  // The error number recorded since the last check; 0 when none.
  int ErrorCode() const { return error_code_; }
  // If an error is recorded: clears it and throws EInOutError with its code and message.
  void Check();

  bool IsOpen() const { return mode_ != Mode::kClosed; }

 private:
  enum class Mode { kClosed, kReading, kWriting };

  void Record(int error_number, bool missing_folder = false);
  // Records a failed open of `path`, telling a missing file from a missing folder.
  void RecordOpenFailure(int error_number, const std::string& path);
  // The file that writing to the name reaches: symbolic links followed to their last target,
  // which need not exist yet. Records the failure of reading a link and returns nothing.
  std::optional<std::string> ResolveLinks();
  // The ways of opening an existing or new target for writing.
  void OpenDevice(const std::string& target);
  // Whether the file may be written, asked without emptying it; records the refusal.
  bool ProbeWritable(const std::string& target);
  enum class Replacement { kOpened, kRefused, kFailed };
  // Opens a temporary file beside `target` that replaces it at Close, taking the owner, group
  // and permission bits of `existing` when given: an unnamed file where the file system has
  // them, else a named one. kRefused, with nothing recorded, when the replacement could not
  // keep the existing file's folder entry or owner; kFailed when a failure is recorded.
  Replacement OpenReplacement(const std::string& target, const struct stat* existing);
  // Opens the existing file itself for writing, keeping its former content to put back.
  void OpenInPlace(const std::string& target);
  // Gives the unnamed replacement a temporary name beside the target; records a failure.
  bool NameUnnamedFile();
  // Puts the former content back into the file written in place; false when that failed.
  bool Restore(int fd);
  // Restore after the file's descriptor was closed.
  void RestoreByName();
  // Refills the read buffer; false at the end of the data or on a failure.
  bool Fill();
  // Writes out the write buffer; false on a failure.
  bool Flush();
  // Closes the descriptor and removes an unfinished temporary file, recording nothing.
  void Discard();

  std::string name_;
  Mode mode_ = Mode::kClosed;
  // How a write reaches its target: directly (devices and FIFOs), through a replacement that
  // is renamed over it, or in place.
  enum class WriteKind { kDevice, kReplacement, kInPlace };
  WriteKind write_kind_ = WriteKind::kDevice;
  int fd_ = -1;
  std::string target_path_;  // the file a write replaces
  std::string temp_path_;    // the named temporary file of a replacement; empty while unnamed
  std::string former_;       // the content of a file written in place, as it was
  std::size_t in_place_limit_ = kMaxFileBytes;
  bool touched_ = false;     // bytes of a file written in place may have changed
  std::size_t written_ = 0;  // bytes written so far
  std::size_t bytes_read_ = 0;
  std::vector<char> buffer_;
  std::size_t buffer_size_;
  std::size_t position_ = 0;  // next unread byte of buffer_
  std::size_t length_ = 0;    // bytes held in buffer_
  bool data_end_ = false;     // the end of the file or a 0x1A byte was reached
  int error_code_ = 0;
  std::string error_message_;
  // The first failure of the current write: such a write never replaces its target, even after
  // the failure was checked, and a later Close reports it again.
  int write_failure_ = 0;
};

}  // namespace lumaq
