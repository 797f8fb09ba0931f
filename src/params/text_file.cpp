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
  if (fd_ >= 0) calls.Close(fd_);
  if (!temp_path_.empty()) calls.Unlink(temp_path_);
  fd_ = -1;
  temp_path_.clear();
  target_path_.clear();
  mode_ = Mode::kClosed;
  position_ = length_ = 0;
  data_end_ = false;
  write_failure_ = 0;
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
  if (calls.Fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error_number = S_ISDIR(info.st_mode) ? EISDIR : errno;
    calls.Close(fd);
    Record(error_number);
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
    if (!S_ISLNK(info.st_mode) || followed == kMaxLinks) return current;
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
  } else if (ProbeWritable(*target)) {
    OpenReplacement(*target, &existing);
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

void TextFile::OpenReplacement(const std::string& target, const struct stat* existing) {
  SystemCalls& calls = CurrentSystemCalls();
  int fd = -1;
  std::string temp;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TemporaryName(target, attempt);
    fd = calls.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == kMaxTemporaryAttempts - 1)) {
      RecordOpenFailure(errno, target);
      return;
    }
  }
  fd_ = fd;
  temp_path_ = temp;
  target_path_ = target;
  mode_ = Mode::kWriting;
  if (existing) {
    // The replacement keeps the owner where the system lets us, and the permission bits.
    if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
      (void)calls.Fchown(fd, existing->st_uid, existing->st_gid);
    if (calls.Fchmod(fd, existing->st_mode & 07777) != 0) Record(errno);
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
  std::size_t done = 0;
  while (done < length_) {
    const ssize_t count = CurrentSystemCalls().Write(fd_, buffer_.data() + done, length_ - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      Record(count < 0 ? errno : ENOSPC);
      length_ = 0;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  length_ = 0;
  return true;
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
  // A write that failed anywhere never replaces its target.
  if (write_failure_ != 0) Record(write_failure_);
  bool complete = write_failure_ == 0 && Flush();
  if (complete && !temp_path_.empty() && calls.Fsync(fd_) != 0) {
    Record(errno);
    complete = false;
  }
  const int result = calls.Close(fd_);
  const int close_error = errno;
  fd_ = -1;
  if (complete && result != 0) {
    Record(close_error);
    complete = false;
  }
  if (complete && !temp_path_.empty()) {
    if (calls.Rename(temp_path_, target_path_) == 0) {
      temp_path_.clear();
      SyncFolder(FolderOf(target_path_));
    } else {
      Record(errno);
    }
  }
  Discard();  // removes the temporary file unless it became the target
}

}  // namespace lumaq
