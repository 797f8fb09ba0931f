// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_test_support.h"

#include <fcntl.h>
#include <stdlib.h>  // mkdtemp
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumaq::testing {

TempFolder::TempFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's own writable buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaq-params-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overloads keep the destructor from throwing, and whatever cannot be removed
  // stays behind. Symlinks are skipped because permissions follows them, which would change modes
  // outside the folder.
  std::error_code ignored;
  // Folders a test made read-only must become writable again to be removed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  // The iterator walks only what lies inside, so the folder itself is made writable here.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  // The order of directory_iterator is unspecified, hence the sort; unlike the destructor, this
  // throws on error.
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  // trunc drops any longer old content; the check after write catches a failed open as well as a
  // failed write.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

unsigned Mode(const std::filesystem::path& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + file.string());
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits, e.g.
  // a regular file of mode 0100644 gives 0644.
  return info.st_mode & 07777;
}

// The faults are checked in this order, so FailOpens wins over the rest, and an O_TMPFILE open
// counts as a create for FailCreates. An injected failure neither reaches the system nor counts in
// Opens.
int FaultyCalls::Open(const std::string& path, int flags, mode_t mode) {
  if (open_error_) {
    errno = *open_error_;
    return -1;
  }
  // On Linux, O_TMPFILE includes the O_DIRECTORY bit, so a test for any shared bit would also
  // match a plain O_DIRECTORY open; all its bits must be set.
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  if (unnamed && unnamed_error_) {
    errno = *unnamed_error_;
    return -1;
  }
  if (create_error_ && (unnamed || (flags & O_CREAT) != 0)) {
    errno = *create_error_;
    return -1;
  }
  const auto refused = refused_write_opens_.find(path);
  // Any access mode other than O_RDONLY counts as writing, so O_WRONLY and O_RDWR are both
  // refused.
  if (refused != refused_write_opens_.end() && (flags & O_ACCMODE) != O_RDONLY) {
    errno = refused->second;
    return -1;
  }
  const int fd = SystemCalls::Open(path, flags, mode);
  if (fd >= 0) {
    open_.insert(fd);
    // A descriptor number can be reused after Close, so its read count starts again at 0.
    read_offsets_[fd] = 0;
    ++opens_;
    if (unnamed) ++unnamed_opens_;
  }
  return fd;
}

ssize_t FaultyCalls::Read(int fd, void* buffer, std::size_t count) {
  // The limit counts bytes delivered through this descriptor, not the file position: with a limit
  // of 10 and 6 bytes already read, a read of 64 gets 4, and the next read fails with EIO.
  if (read_limit_) {
    std::size_t& offset = read_offsets_[fd];
    if (offset >= *read_limit_) {
      errno = EIO;
      return -1;
    }
    count = std::min(count, *read_limit_ - offset);
  }
  const ssize_t result = SystemCalls::Read(fd, buffer, count);
  if (result > 0) {
    read_offsets_[fd] += static_cast<std::size_t>(result);
    bytes_read_ += static_cast<std::size_t>(result);
  }
  return result;
}

ssize_t FaultyCalls::Write(int fd, const void* buffer, std::size_t count) {
  if (write_limit_) {
    struct stat info;
    // Calls ::lseek and ::fstat directly, so Fail on kLseek or kFstat does not touch this check;
    // if either call fails, the write goes through with its full count.
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &info) == 0 && offset >= 0) {
      // With a limit of 100 and a file of 150 bytes, room is 150: a write of 50 at offset 120 is
      // cut to 30, and one at offset 150 fails.
      const std::size_t room = std::max(*write_limit_, static_cast<std::size_t>(info.st_size));
      const std::size_t at = static_cast<std::size_t>(offset);
      if (at >= room) {
        errno = write_error_;
        return -1;
      }
      count = std::min(count, room - at);
    }
  }
  return SystemCalls::Write(fd, buffer, count);
}

int FaultyCalls::Fsync(int fd) {
  if (fsync_error_) {
    errno = *fsync_error_;
    return -1;
  }
  return SystemCalls::Fsync(fd);
}

int FaultyCalls::Close(int fd) {
  // The descriptor is removed and really closed before the injected error, so a failed Close still
  // leaves it out of OpenDescriptors.
  open_.erase(fd);
  const int result = SystemCalls::Close(fd);
  if (close_error_) {
    errno = *close_error_;
    return -1;
  }
  return result;
}

int FaultyCalls::Rename(const std::string& from, const std::string& to) {
  if (rename_error_) {
    errno = *rename_error_;
    return -1;
  }
  return SystemCalls::Rename(from, to);
}

// Though const, it writes errno, which lies outside the object.
bool FaultyCalls::Failing(Call call) const {
  const auto failure = failures_.find(call);
  if (failure == failures_.end()) return false;
  errno = failure->second;
  return true;
}

off_t FaultyCalls::Lseek(int fd, off_t offset, int whence) {
  // Each of these nine overrides returns -1 with errno set, without reaching the system, once Fail
  // has named its call.
  if (Failing(Call::kLseek)) return -1;
  return SystemCalls::Lseek(fd, offset, whence);
}

int FaultyCalls::Ftruncate(int fd, off_t length) {
  if (Failing(Call::kFtruncate)) return -1;
  return SystemCalls::Ftruncate(fd, length);
}

int FaultyCalls::Stat(const std::string& path, struct stat* info) {
  if (Failing(Call::kStat)) return -1;
  return SystemCalls::Stat(path, info);
}

int FaultyCalls::Lstat(const std::string& path, struct stat* info) {
  if (Failing(Call::kLstat)) return -1;
  return SystemCalls::Lstat(path, info);
}

int FaultyCalls::Fstat(int fd, struct stat* info) {
  if (Failing(Call::kFstat)) return -1;
  return SystemCalls::Fstat(fd, info);
}

ssize_t FaultyCalls::Readlink(const std::string& path, char* buffer, std::size_t size) {
  if (Failing(Call::kReadlink)) return -1;
  return SystemCalls::Readlink(path, buffer, size);
}

int FaultyCalls::Fchown(int fd, uid_t owner, gid_t group) {
  if (Failing(Call::kFchown)) return -1;
  return SystemCalls::Fchown(fd, owner, group);
}

int FaultyCalls::Fchmod(int fd, mode_t mode) {
  if (Failing(Call::kFchmod)) return -1;
  return SystemCalls::Fchmod(fd, mode);
}

int FaultyCalls::Linkat(const std::string& from, const std::string& to, int flags) {
  if (Failing(Call::kLinkat)) return -1;
  return SystemCalls::Linkat(from, to, flags);
}

}  // namespace lumaq::testing
