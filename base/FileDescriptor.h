#pragma once
// An open file descriptor that is closed on every path out of the code that opened it. The normal
// path closes it itself with Close(), so that a failing close can be reported.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd = -1) noexcept : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(other.Release()) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.Release();
    }
    return *this;
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  // Opens `name` for reading; IsOpen() is false when that failed, and errno says why. Non-blocking,
  // so that a named pipe picked by mistake cannot hang the editor in open or read; it makes no
  // difference to a regular file.
  static TFileDescriptor OpenForReading(const std::string& name) {
    return TFileDescriptor(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  }

  bool IsOpen() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Hands the descriptor over; this holder no longer closes it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes it now: 0, or -1 with errno set when the close failed. Either way it is no longer held.
  int Close() { return fd_ >= 0 ? ::close(Release()) : 0; }

 private:
  int fd_;
};
