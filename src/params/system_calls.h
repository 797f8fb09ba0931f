// The system calls beneath the text files, behind one seam so that tests can make a read, a
// write or a rename fail where a real disk would.
#pragma once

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
  virtual int Fsync(int fd);
  virtual int Close(int fd);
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
