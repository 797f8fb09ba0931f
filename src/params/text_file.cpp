// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>  // PATH_MAX
#include <cstring>  // memchr, memcpy
#include <filesystem>

#include "params/in_out_error.h"
#include "params/system_calls.h"

namespace lumaq {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kDataEnd = '\x1A';
constexpr int kMaxLinks = 40;  // as many symbolic links as the system follows in one path
constexpr int kMaxTemporaryAttempts = 100;

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool EndsInSlash(const std::string& name) { return !name.empty() && name.back() == '/'; }

bool IsFolder(const std::string& path) {
  struct stat info;
  return CurrentSystemCalls().Stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// A fresh name beside `target` for the temporary file of a write.
std::string TemporaryName(const std::string& target, int attempt) {
  static unsigned counter = 0;
  constexpr std::size_t kMaxStem = 200;  // leaves room for the suffix within a name's 255 bytes
  const std::string stem = std::filesystem::path(target).filename().string().substr(0, kMaxStem);
  return (std::filesystem::path(FolderOf(target)) /
          ("." + stem + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(attempt) + ".tmp"))
      .string();
}

// Opens may not block on a FIFO without a partner; the file is then used blocking.
void MakeBlocking(int fd) {
  SystemCalls& calls = CurrentSystemCalls();
  const int flags = calls.Fcntl(fd, F_GETFL, 0);
  if (flags >= 0) calls.Fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Whether an open with O_TMPFILE failed because the file system or kernel has no unnamed files.
bool NoUnnamedFiles(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// The folder in /proc through whose entries an unnamed file is given a name.
constexpr char kDescriptorFolder[] = "/proc/self/fd";

std::string DescriptorPath(int fd) {
  return std::string(kDescriptorFolder) + "/" + std::to_string(fd);
}

// Writes all of `bytes` at the descriptor's offset; false with errno set on a failure.
bool WriteAll(int fd, std::string_view bytes) {
  SystemCalls& calls = CurrentSystemCalls();
  while (!bytes.empty()) {
    const ssize_t count = calls.Write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  SystemCalls& calls = CurrentSystemCalls();
  const int fd = calls.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  calls.Fsync(fd);  // best effort: the rename is done, the data was flushed before it
  calls.Close(fd);
}

}  // namespace

TextFile::TextFile(std::size_t buffer_size)
    : buffer_(buffer_size == 0 ? 1 : buffer_size), buffer_size_(buffer_.size()) {}

TextFile::~TextFile() { Discard(); }

void TextFile::Assign(const std::string& name) {
  Discard();
  name_ = name;
}

void TextFile::Record(int error_number, bool missing_folder) {
  if (mode_ == Mode::kWriting && write_failure_ == 0) write_failure_ = error_number;
  if (error_code_ != 0) return;  // the first failure is the one reported
  error_code_ = error_number;
  error_message_ = InOutErrorMessage(error_number, missing_folder);
}

void TextFile::RecordOpenFailure(int error_number, const std::string& path) {
  Record(error_number, error_number == ENOENT && !IsFolder(FolderOf(path)));
}

void TextFile::Check() {
  if (error_code_ == 0) return;
  const int code = error_code_;
  const std::string message = error_message_;
  error_code_ = 0;
  error_message_.clear();
  throw EInOutError(code, message);
}

void TextFile::Discard() {
  SystemCalls& calls = CurrentSystemCalls();
  if (fd_ >= 0) {
    if (touched_) Restore(fd_);
    calls.Close(fd_);
  }
  if (!temp_path_.empty()) calls.Unlink(temp_path_);
  fd_ = -1;
  temp_path_.clear();
  target_path_.clear();
  mode_ = Mode::kClosed;
  write_kind_ = WriteKind::kDevice;
  position_ = length_ = 0;
  bytes_read_ = 0;
  data_end_ = false;
  write_failure_ = 0;
  former_.clear();
  former_.shrink_to_fit();
  touched_ = false;
  written_ = 0;
}

bool TextFile::Restore(int fd) {
  SystemCalls& calls = CurrentSystemCalls();
  touched_ = false;
  return calls.Lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, former_) &&
         calls.Ftruncate(fd, static_cast<off_t>(former_.size())) == 0 && calls.Fsync(fd) == 0;
}

void TextFile::OpenForReading() {
  Discard();
  if (error_code_ != 0) return;
  if (EndsInSlash(name_)) {
    Record(ENOTDIR);  // a name ending in "/" names no file
    return;
  }
  SystemCalls& calls = CurrentSystemCalls();
  const int fd = calls.Open(name_, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    RecordOpenFailure(errno, name_);
    return;
  }
  struct stat info;
  int refusal = 0;
  if (calls.Fstat(fd, &info) != 0) {
    refusal = errno;
  } else if (S_ISDIR(info.st_mode)) {
    refusal = EISDIR;
  } else if (S_ISREG(info.st_mode) && info.st_size > static_cast<off_t>(kMaxFileBytes)) {
    refusal = EFBIG;  // refused before a byte is read
  }
  if (refusal != 0) {
    calls.Close(fd);
    Record(refusal);
    return;
  }
  MakeBlocking(fd);
  fd_ = fd;
  mode_ = Mode::kReading;
}

std::optional<std::string> TextFile::ResolveLinks() {
  SystemCalls& calls = CurrentSystemCalls();
  std::string current = name_;
  for (int followed = 0;; ++followed) {
    struct stat info;
    if (calls.Lstat(current, &info) != 0) {
      if (errno == ENOENT) return current;  // a new file, or a missing folder the open reports
      RecordOpenFailure(errno, current);
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return current;
    if (followed == kMaxLinks) {
      Record(ELOOP);  // as opening the name would: a loop, or a chain too long to follow
      return std::nullopt;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = calls.Readlink(current, target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      Record(length < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    const std::filesystem::path link(target);
    current =
        link.is_absolute() ? target : (std::filesystem::path(FolderOf(current)) / link).string();
  }
}

void TextFile::OpenForWriting() {
  Discard();
  if (error_code_ != 0) return;
  if (name_.empty()) {
    Record(ENOENT);
    return;
  }
  if (EndsInSlash(name_)) {
    Record(ENOTDIR);  // a name ending in "/" names no file
    return;
  }
  const std::optional<std::string> target = ResolveLinks();
  if (!target) return;
  struct stat existing;
  if (CurrentSystemCalls().Stat(*target, &existing) != 0) {
    if (errno != ENOENT) {
      RecordOpenFailure(errno, *target);
    } else if (EndsInSlash(*target)) {
      Record(ENOTDIR);  // a link to a name ending in "/"
    } else {
      OpenReplacement(*target, nullptr);
    }
    return;
  }
  if (S_ISDIR(existing.st_mode)) {
    Record(EISDIR);
  } else if (!S_ISREG(existing.st_mode)) {
    OpenDevice(*target);
  } else if (!ProbeWritable(*target)) {
    return;
  } else if (existing.st_nlink > 1) {
    OpenInPlace(*target);  // a new file would split the names that share this one
  } else if (OpenReplacement(*target, &existing) == Replacement::kRefused) {
    OpenInPlace(*target);
  }
}

void TextFile::OpenDevice(const std::string& target) {
  const int fd = CurrentSystemCalls().Open(target, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    RecordOpenFailure(errno, target);
    return;
  }
  MakeBlocking(fd);
  fd_ = fd;
  mode_ = Mode::kWriting;
}

bool TextFile::ProbeWritable(const std::string& target) {
  SystemCalls& calls = CurrentSystemCalls();
  const int probe = calls.Open(target, O_WRONLY | O_CLOEXEC, 0);
  if (probe < 0) {
    RecordOpenFailure(errno, target);
    return false;
  }
  calls.Close(probe);
  return true;
}

TextFile::Replacement TextFile::OpenReplacement(const std::string& target,
                                                const struct stat* existing) {
  SystemCalls& calls = CurrentSystemCalls();
  // A replacement that cannot be made beside an existing file (a folder the user may not
  // write, a sticky folder) leaves the file to be written in place.
  const auto refused = [&](int error_number) {
    if (existing && (error_number == EACCES || error_number == EPERM)) return Replacement::kRefused;
    RecordOpenFailure(error_number, target);
    return Replacement::kFailed;
  };
  // An unnamed file leaves nothing behind whatever stops the save; it needs /proc to be named.
  int fd = -1;
  struct stat proc;
  if (calls.Stat(kDescriptorFolder, &proc) == 0 && S_ISDIR(proc.st_mode)) {
    fd = calls.Open(FolderOf(target), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && !NoUnnamedFiles(errno)) return refused(errno);
  }
  std::string temp;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TemporaryName(target, attempt);
    fd = calls.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == kMaxTemporaryAttempts - 1)) return refused(errno);
  }
  fd_ = fd;
  temp_path_ = temp;
  target_path_ = target;
  mode_ = Mode::kWriting;
  write_kind_ = WriteKind::kReplacement;
  if (!existing) return Replacement::kOpened;
  // The replacement takes the file's owner, group and permission bits; a file whose owner or
  // group this user cannot give is written in place instead, keeping them.
  if (calls.Fchown(fd, existing->st_uid, existing->st_gid) != 0) {
    Discard();
    return Replacement::kRefused;
  }
  if (calls.Fchmod(fd, existing->st_mode & 07777) != 0) {
    const int error_number = errno;
    Discard();
    Record(error_number);
    return Replacement::kFailed;
  }
  return Replacement::kOpened;
}

void TextFile::OpenInPlace(const std::string& target) {
  SystemCalls& calls = CurrentSystemCalls();
  const int fd = calls.Open(target, O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) {
    RecordOpenFailure(errno, target);
    return;
  }
  fd_ = fd;
  target_path_ = target;
  mode_ = Mode::kWriting;
  write_kind_ = WriteKind::kInPlace;
  // The former content, to put back should the write fail.
  std::vector<char> chunk(4096);
  for (;;) {
    const ssize_t count = calls.Read(fd, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) break;
    const int error_number = count < 0 ? errno : EFBIG;
    if (count > 0) former_.append(chunk.data(), static_cast<std::size_t>(count));
    if (count < 0 || former_.size() > in_place_limit_) {
      Discard();
      Record(error_number);
      return;
    }
  }
  if (calls.Lseek(fd, 0, SEEK_SET) != 0) {
    const int error_number = errno;
    Discard();
    Record(error_number);
  }
}

bool TextFile::Fill() {
  if (data_end_ || error_code_ != 0) return false;
  ssize_t count;
  do {
    count = CurrentSystemCalls().Read(fd_, buffer_.data(), buffer_size_);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    Record(errno);
    return false;
  }
  if (count == 0) {
    data_end_ = true;
    return false;
  }
  bytes_read_ += static_cast<std::size_t>(count);
  if (bytes_read_ > kMaxFileBytes) {
    Record(EFBIG);  // a stream without end, such as /dev/zero, or a file that grew
    return false;
  }
  position_ = 0;
  length_ = static_cast<std::size_t>(count);
  return true;
}

std::string TextFile::ReadText() {
  std::string text;
  if (error_code_ != 0) return text;
  if (mode_ != Mode::kReading) {
    Record(EBADF);
    return text;
  }
  while (position_ < length_ || Fill()) {
    const char* start = buffer_.data() + position_;
    const std::size_t available = length_ - position_;
    const char* cr = static_cast<const char*>(std::memchr(start, kCR, available));
    const char* end_mark = static_cast<const char*>(
        std::memchr(start, kDataEnd, cr ? static_cast<std::size_t>(cr - start) : available));
    if (end_mark) {
      text.append(start, end_mark);
      data_end_ = true;
      position_ = length_;
      return text;
    }
    if (cr) {
      text.append(start, cr);
      position_ += static_cast<std::size_t>(cr - start);  // the CR stays for NextLine
      return text;
    }
    text.append(start, available);
    position_ = length_;
  }
  return text;
}

void TextFile::NextLine() {
  if (error_code_ != 0) return;
  if (mode_ != Mode::kReading) {
    Record(EBADF);
    return;
  }
  while (position_ < length_ || Fill()) {
    const char byte = buffer_[position_++];
    if (byte == kDataEnd) {
      data_end_ = true;
      position_ = length_;
      return;
    }
    if (byte == kCR) {
      if ((position_ < length_ || Fill()) && buffer_[position_] == kLF) ++position_;
      return;
    }
  }
}

bool TextFile::Flush() {
  if (length_ == 0) return true;
  if (write_kind_ == WriteKind::kInPlace) touched_ = true;
  const bool written = WriteAll(fd_, std::string_view(buffer_.data(), length_));
  if (!written) Record(errno);
  written_ += length_;
  length_ = 0;
  return written;
}

void TextFile::WriteText(std::string_view text) {
  if (error_code_ != 0) return;
  if (mode_ != Mode::kWriting) {
    Record(EBADF);
    return;
  }
  while (!text.empty()) {
    const std::size_t part = std::min(text.size(), buffer_size_ - length_);
    std::memcpy(buffer_.data() + length_, text.data(), part);
    length_ += part;
    text.remove_prefix(part);
    if (length_ == buffer_size_ && !Flush()) return;
  }
}

void TextFile::WriteLineEnd() { WriteText("\r\n"); }

bool TextFile::TakeBack(std::size_t bytes) {
  if (mode_ != Mode::kWriting || error_code_ != 0 || bytes > BytesWritten()) return false;
  if (bytes >= written_) {  // still in the buffer
    length_ = bytes - written_;
    return true;
  }
  if (write_kind_ == WriteKind::kDevice) return false;
  SystemCalls& calls = CurrentSystemCalls();
  if (calls.Ftruncate(fd_, static_cast<off_t>(bytes)) != 0 ||
      calls.Lseek(fd_, static_cast<off_t>(bytes), SEEK_SET) < 0) {
    Record(errno);
    return false;
  }
  written_ = bytes;
  length_ = 0;
  return true;
}

void TextFile::Close() {
  SystemCalls& calls = CurrentSystemCalls();
  switch (mode_) {
    case Mode::kClosed:
      Record(EBADF);
      return;
    case Mode::kReading: {
      const int result = calls.Close(fd_);
      const int error_number = errno;
      fd_ = -1;
      Discard();
      if (result != 0) Record(error_number);
      return;
    }
    case Mode::kWriting:
      break;
  }
  // A write that failed anywhere never replaces its target, and a file written in place gets
  // its former content back.
  if (write_failure_ != 0) Record(write_failure_);
  bool complete = write_failure_ == 0 && Flush();
  if (complete && write_kind_ == WriteKind::kInPlace) {
    touched_ = true;
    if (calls.Ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
      Record(errno);
      complete = false;
    }
  }
  if (complete && write_kind_ != WriteKind::kDevice && calls.Fsync(fd_) != 0) {
    Record(errno);
    complete = false;
  }
  if (complete && write_kind_ == WriteKind::kReplacement && temp_path_.empty())
    complete = NameUnnamedFile();
  if (!complete && touched_) Restore(fd_);
  touched_ = false;
  const int result = calls.Close(fd_);
  const int close_error = errno;
  fd_ = -1;
  if (complete && result != 0) {
    Record(close_error);
    complete = false;
    if (write_kind_ == WriteKind::kInPlace) RestoreByName();
  }
  if (complete && write_kind_ == WriteKind::kReplacement) {
    if (calls.Rename(temp_path_, target_path_) == 0) {
      temp_path_.clear();
      SyncFolder(FolderOf(target_path_));
    } else {
      Record(errno);
    }
  }
  Discard();  // removes the temporary file unless it became the target
}

bool TextFile::NameUnnamedFile() {
  SystemCalls& calls = CurrentSystemCalls();
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    const std::string temp = TemporaryName(target_path_, attempt);
    if (calls.Linkat(DescriptorPath(fd_), temp, AT_SYMLINK_FOLLOW) == 0) {
      temp_path_ = temp;
      return true;
    }
    if (errno != EEXIST) break;
  }
  Record(errno);
  return false;
}

void TextFile::RestoreByName() {
  SystemCalls& calls = CurrentSystemCalls();
  const int fd = calls.Open(target_path_, O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) return;
  Restore(fd);
  calls.Close(fd);
}

}  // namespace lumaq
