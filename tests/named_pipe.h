// A named pipe for the tests of code that must never wait on one, and a way to run such code
// so that a wait shows as a failure instead of a hung test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Makes a named pipe at `path`; false when it cannot.
inline bool MakeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs `action` on the calling thread while a watcher waits up to `seconds` for it. When it
// is still running then (blocked opening the pipe `pipe`), the watcher opens the pipe at both
// ends so that the blocked open returns, and reads what is written into it until the action
// ends. True when the action ended in time.
template <class Action>
bool EndsWithoutWaitingOn(const std::string& pipe, Action action, int seconds = 5) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false, late = false;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) return;
    late = true;
    // Both ends, drained until the action ends: an open or a write that waits goes on.
    const int unblocker = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    char buffer[4096];
    while (!ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; }))
      while (unblocker >= 0 && ::read(unblocker, buffer, sizeof buffer) > 0) {
      }
    if (unblocker >= 0) ::close(unblocker);
  });
  action();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  ended.notify_all();
  watcher.join();
  return !late;
}

// Whatever is waiting in the pipe `fd` (opened without blocking), read without waiting.
inline std::string PendingBytes(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}
