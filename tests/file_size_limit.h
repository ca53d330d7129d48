// A full disk without root or mounts: while a FileSizeLimit lives, no file this process writes
// can grow beyond the given size. A write past it fails with EFBIG ("File too large"), as a
// write to a full disk fails with ENOSPC; the signal that would end the process is caught as
// the program catches it.
#pragma once

#include <sys/resource.h>

#include <csignal>

#include "file_size_signal.h"

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    sigaction(SIGXFSZ, nullptr, &previousSignal_);
    CatchFileSizeSignal();
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    sigaction(SIGXFSZ, &previousSignal_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit was set (a test that relies on it fails when it was not).
  bool Active() const { return active_; }

 private:
  rlimit previous_{};
  struct sigaction previousSignal_ {};
  bool active_ = false;
};
