#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Opens `path` without blocking (a pipe without its other end would block), keeps the
// descriptor only when it names a regular file, and then lets it block as usual.
int OpenRegular(const std::string& path, int flags, std::string* why) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (why != nullptr) *why = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (why != nullptr) *why = "not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int OpenRegularFileForReading(const std::string& path, std::string* why) { return OpenRegular(path, O_RDONLY, why); }

int OpenRegularFileForWriting(const std::string& path, std::string* why) {
  const int fd = OpenRegular(path, O_WRONLY | O_CREAT, why);
  if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
    if (why != nullptr) *why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}
