// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls beneath the text files, behind one seam so that tests can make any of them
// fail where a real disk, file system or permission would.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace lumaq {

// Each operation returns what the POSIX call of the same name returns and sets errno when it
// fails. The default implementation calls the system.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, std::size_t count);
  virtual ssize_t Write(int fd, const void* buffer, std::size_t count);
  virtual off_t Lseek(int fd, off_t offset, int whence);
  virtual int Ftruncate(int fd, off_t length);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Fcntl(int fd, int command, int argument);
  virtual int Stat(const std::string& path, struct stat* info);
  virtual int Lstat(const std::string& path, struct stat* info);
  virtual int Fstat(int fd, struct stat* info);
  virtual ssize_t Readlink(const std::string& path, char* buffer, std::size_t size);
  virtual int Fchown(int fd, uid_t owner, gid_t group);
  virtual int Fchmod(int fd, mode_t mode);
  // linkat(AT_FDCWD, from, AT_FDCWD, to, flags).
  virtual int Linkat(const std::string& from, const std::string& to, int flags);
  virtual int Unlink(const std::string& path);
  virtual int Rename(const std::string& from, const std::string& to);
};

// The calls the text files use: the system's own unless a ScopedSystemCalls is alive.
SystemCalls& CurrentSystemCalls();

// Makes `calls` the calls in use for the guard's lifetime, then restores the former ones.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(SystemCalls& calls);
  ~ScopedSystemCalls();
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  SystemCalls* former_;
};

}  // namespace lumaq
