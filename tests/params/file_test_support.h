// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the parameter-file tests: a temporary folder, whole-file bytes, and system calls
// that fail on demand.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "params/system_calls.h"

namespace lumaq::testing {

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of `name` inside the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names the folder holds, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// The permission bits of a file.
unsigned Mode(const std::filesystem::path& file);

// The system's calls, with faults the test switches on, and a record of the descriptors that
// are still open.
class FaultyCalls : public SystemCalls {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, std::size_t count) override;
  ssize_t Write(int fd, const void* buffer, std::size_t count) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  off_t Lseek(int fd, off_t offset, int whence) override;
  int Ftruncate(int fd, off_t length) override;
  int Stat(const std::string& path, struct stat* info) override;
  int Lstat(const std::string& path, struct stat* info) override;
  int Fstat(int fd, struct stat* info) override;
  ssize_t Readlink(const std::string& path, char* buffer, std::size_t size) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  int Fchmod(int fd, mode_t mode) override;
  int Linkat(const std::string& from, const std::string& to, int flags) override;

  // The calls that fail on demand through Fail().
  enum class Call {
    kLseek,
    kFtruncate,
    kStat,
    kLstat,
    kFstat,
    kReadlink,
    kFchown,
    kFchmod,
    kLinkat
  };
  // Every later `call` fails with `error_number`.
  void Fail(Call call, int error_number) { failures_[call] = error_number; }

  // Opens of `path` for writing fail with `error_number` (reads still work).
  void RefuseWriteOpen(const std::string& path, int error_number) {
    refused_write_opens_[path] = error_number;
  }
  // Every open fails with `error_number`.
  void FailOpens(int error_number) { open_error_ = error_number; }
  // Opens that create a file (O_CREAT or O_TMPFILE) fail with `error_number`, as in a folder
  // that may not be written.
  void FailCreates(int error_number) { create_error_ = error_number; }
  // Opens of unnamed files (O_TMPFILE) fail with `error_number`, as on a file system without
  // them.
  void FailUnnamedFiles(int error_number) { unnamed_error_ = error_number; }
  // Reads deliver the first `bytes` bytes of each file, then fail with EIO.
  void FailReadsAt(std::size_t bytes) { read_limit_ = bytes; }
  // Writes that would make a file longer than `bytes`, or than the file already is when that
  // is longer, fail with `error_number`; a full disk still lets bytes be overwritten.
  void FailWritesAfter(std::size_t bytes, int error_number) {
    write_limit_ = bytes;
    write_error_ = error_number;
  }
  void FailFsync(int error_number) { fsync_error_ = error_number; }
  void FailRename(int error_number) { rename_error_ = error_number; }
  void FailClose(int error_number) { close_error_ = error_number; }

  // Descriptors opened through these calls and not yet closed.
  std::size_t OpenDescriptors() const { return open_.size(); }
  int Opens() const { return opens_; }
  // Bytes that reads have delivered.
  std::size_t BytesRead() const { return bytes_read_; }
  // Unnamed files (O_TMPFILE) opened.
  int UnnamedOpens() const { return unnamed_opens_; }

 private:
  std::map<std::string, int> refused_write_opens_;
  std::optional<int> open_error_;
  std::optional<std::size_t> read_limit_;
  std::optional<int> create_error_;
  std::optional<int> unnamed_error_;
  std::optional<std::size_t> write_limit_;
  int write_error_ = 0;
  // Sets errno and says so when `call` is to fail.
  bool Failing(Call call) const;
  std::map<Call, int> failures_;
  int unnamed_opens_ = 0;
  std::size_t bytes_read_ = 0;
  std::optional<int> fsync_error_;
  std::optional<int> rename_error_;
  std::optional<int> close_error_;
  std::map<int, std::size_t> read_offsets_;
  std::set<int> open_;
  int opens_ = 0;
};

}  // namespace lumaq::testing
