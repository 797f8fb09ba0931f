#include "params/system_calls.h"

#include <fcntl.h>
#include <stdio.h>  // rename
#include <unistd.h>

namespace lumaq {

namespace {

SystemCalls system_calls;
SystemCalls* current_calls = &system_calls;

}  // namespace

int SystemCalls::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}

ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t count) {
  return ::read(fd, buffer, count);
}

ssize_t SystemCalls::Write(int fd, const void* buffer, std::size_t count) {
  return ::write(fd, buffer, count);
}

int SystemCalls::Fsync(int fd) { return ::fsync(fd); }

int SystemCalls::Close(int fd) { return ::close(fd); }

int SystemCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

SystemCalls& CurrentSystemCalls() { return *current_calls; }

ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : former_(current_calls) {
  current_calls = &calls;
}

ScopedSystemCalls::~ScopedSystemCalls() { current_calls = former_; }

}  // namespace lumaq
