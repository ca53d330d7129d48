// Which files of a folder were opened (or read): a watch on the folder that reports the names
// of the files (not the folder itself) opened since the last look.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class OpenedFiles {
 public:
  // `events`: what is seen, IN_OPEN or also IN_ACCESS (reads).
  explicit OpenedFiles(const std::string& folder, uint32_t events = IN_OPEN) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), events) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~OpenedFiles() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Whether the folder is watched (a test that relies on it fails when it is not).
  bool Watching() const { return fd_ >= 0; }

  // Adds the names opened since the last look to `names`, those not there yet, in order, and
  // returns how many events there were, the folder's own included. The events of an open are
  // queued when the open returns, so all opens made before the call are seen.
  int Read(std::vector<std::string>& names) {
    int events = 0;
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while (fd_ >= 0 && (got = ::read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && !(event->mask & IN_ISDIR)) {
          const std::string name(event->name);
          if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
        ++events;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return events;
  }

  // The names opened since the last look.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    Read(names);
    return names;
  }

 private:
  int fd_ = -1;
};
