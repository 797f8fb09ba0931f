// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/system_calls.h"

#include <fcntl.h>
#include <stdio.h>  // rename
#include <unistd.h>

namespace lumaq {

namespace {

// The default calls stay alive for the whole program. current_calls starts at them, and
// CurrentSystemCalls returns whatever current_calls points at.
SystemCalls system_calls;
SystemCalls* current_calls = &system_calls;

}  // namespace

// The mode goes with every call, but the system reads it only when the flags create a file, as
// O_CREAT and O_TMPFILE do for the text files.
int SystemCalls::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}

ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t count) {
  return ::read(fd, buffer, count);
}

ssize_t SystemCalls::Write(int fd, const void* buffer, std::size_t count) {
  return ::write(fd, buffer, count);
}

off_t SystemCalls::Lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

int SystemCalls::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int SystemCalls::Fsync(int fd) { return ::fsync(fd); }

int SystemCalls::Close(int fd) { return ::close(fd); }

int SystemCalls::Fcntl(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }

int SystemCalls::Stat(const std::string& path, struct stat* info) {
  return ::stat(path.c_str(), info);
}

int SystemCalls::Lstat(const std::string& path, struct stat* info) {
  return ::lstat(path.c_str(), info);
}

int SystemCalls::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }

ssize_t SystemCalls::Readlink(const std::string& path, char* buffer, std::size_t size) {
  return ::readlink(path.c_str(), buffer, size);
}

int SystemCalls::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int SystemCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

// Both paths resolve against the current folder. With AT_SYMLINK_FOLLOW, a /proc/self/fd entry
// links the open file it stands for, which is how an unnamed file gets a name.
int SystemCalls::Linkat(const std::string& from, const std::string& to, int flags) {
  return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

int SystemCalls::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

// rename replaces an existing `to` in one step.
int SystemCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

SystemCalls& CurrentSystemCalls() { return *current_calls; }

// Each guard saves the calls in use, and its destructor puts them back, so nested guards must end
// in the reverse order of their creation.
ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : former_(current_calls) {
  current_calls = &calls;
}

ScopedSystemCalls::~ScopedSystemCalls() { current_calls = former_; }

}  // namespace lumaq
