// A named pipe for the tests of code that must never wait on one, and a way to run such code
// so that a wait shows as a failure instead of a hung test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

// Makes a named pipe at `path`; false when it cannot.
inline bool MakeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs `action` on the calling thread while a watcher waits up to `seconds` for it. When it
// is still running then (blocked opening the pipe `pipe`), the watcher opens the pipe at both
// ends so that the blocked open returns, and reads what is written into it until the action
// ends. True when the action ended in time; what the action throws is thrown on.
template <class Action>
bool EndsWithoutWaitingOn(const std::string& pipe, Action action, int seconds = 5) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false, late = false;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) return;
    late = true;
    // A reader, drained until the action ends, lets a waiting open for writing and the writes
    // go on; a writer that comes and goes lets a waiting open for reading go on, and its
    // reads then end.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    char buffer[4096];
    for (int round = 0; !ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; }); ++round) {
      if (round == 5 && writer >= 0) ::close(writer), writer = -1;
      while (reader >= 0 && ::read(reader, buffer, sizeof buffer) > 0) {
      }
    }
    if (writer >= 0) ::close(writer);
    if (reader >= 0) ::close(reader);
  });
  std::exception_ptr thrown;
  try {
    action();
  } catch (...) {
    thrown = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  ended.notify_all();
  watcher.join();
  if (thrown) std::rethrow_exception(thrown);
  return !late;
}

// Whatever is waiting in the pipe `fd` (opened without blocking), read without waiting.
inline std::string PendingBytes(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}
