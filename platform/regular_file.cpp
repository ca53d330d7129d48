#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

void Say(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

constexpr char TooLarge[] = "the file is too large";

std::function<void()>& BetweenLookAndOpen() {
  static std::function<void()> between;
  return between;
}

}  // namespace

void SetBetweenLookAndOpen(std::function<void()> between) { BetweenLookAndOpen() = std::move(between); }

int OpenRegularFileForReading(const std::string& path, std::string* why) {
  struct stat byName {};
  if (::stat(path.c_str(), &byName) != 0) {
    Say(why, std::strerror(errno));
    return -1;
  }
  if (!S_ISREG(byName.st_mode)) {
    Say(why, NotARegularFile);
    return -1;
  }
  if (BetweenLookAndOpen()) BetweenLookAndOpen()();
  // Non-blocking for good: a regular file whose read would wait (some files of the kernel's
  // own file systems) fails the read at once instead of freezing the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Say(why, std::strerror(errno));
    return -1;
  }
  // The name may have been given to something else between the look and the opening. Another
  // regular file (a program saving it anew renames a new file over the name) is a whole
  // version of it and is read; anything else is refused.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    Say(why, NotARegularFile);
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string* why) {
  const int fd = OpenRegularFileForReading(path, why);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) > limit) {
    Say(why, TooLarge);
    ::close(fd);
    return false;
  }
  std::string read;
  read.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Say(why, std::strerror(errno));
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    if (read.size() + static_cast<std::size_t>(got) > limit) {  // grew, or its size did not show
      Say(why, TooLarge);
      ::close(fd);
      return false;
    }
    read.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  bytes = std::move(read);
  return true;
}
