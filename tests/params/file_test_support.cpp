#include "file_test_support.h"

#include <fcntl.h>
#include <stdlib.h>  // mkdtemp
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumaq::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaq-params-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Folders a test made read-only must become writable again to be removed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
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
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

unsigned Mode(const std::filesystem::path& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + file.string());
  return info.st_mode & 07777;
}

int FaultyCalls::Open(const std::string& path, int flags, mode_t mode) {
  if (open_error_) {
    errno = *open_error_;
    return -1;
  }
  const auto refused = refused_write_opens_.find(path);
  if (refused != refused_write_opens_.end() && (flags & O_ACCMODE) != O_RDONLY) {
    errno = refused->second;
    return -1;
  }
  const int fd = SystemCalls::Open(path, flags, mode);
  if (fd >= 0) {
    open_.insert(fd);
    read_offsets_[fd] = 0;
    ++opens_;
  }
  return fd;
}

ssize_t FaultyCalls::Read(int fd, void* buffer, std::size_t count) {
  if (read_limit_) {
    std::size_t& offset = read_offsets_[fd];
    if (offset >= *read_limit_) {
      errno = EIO;
      return -1;
    }
    count = std::min(count, *read_limit_ - offset);
  }
  const ssize_t result = SystemCalls::Read(fd, buffer, count);
  if (result > 0) read_offsets_[fd] += static_cast<std::size_t>(result);
  return result;
}

ssize_t FaultyCalls::Write(int fd, const void* buffer, std::size_t count) {
  if (write_limit_) {
    if (written_ >= *write_limit_) {
      errno = write_error_;
      return -1;
    }
    count = std::min(count, *write_limit_ - written_);
  }
  const ssize_t result = SystemCalls::Write(fd, buffer, count);
  if (result > 0) written_ += static_cast<std::size_t>(result);
  return result;
}

int FaultyCalls::Fsync(int fd) {
  if (fsync_error_) {
    errno = *fsync_error_;
    return -1;
  }
  return SystemCalls::Fsync(fd);
}

int FaultyCalls::Close(int fd) {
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

}  // namespace lumaq::testing
