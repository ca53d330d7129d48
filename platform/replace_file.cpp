#include "replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "regular_file.h"

namespace {

constexpr char LinkToNothing[] = "the link points to no file";

void Say(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

// The file a write to `path` replaces: `path` itself, or the file a link there finally points
// at. `exists` tells whether there is one; false with `why` set when it is no regular file or,
// with `mayWrite`, when we may not write it.
bool WriteTarget(const std::string& path, bool mayWrite, std::string& target, struct stat& existing, bool& exists,
                 std::string* why) {
  target = path;
  exists = false;
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0) {
    if (errno == ENOENT) return true;  // a new file (a missing folder shows when it is made)
    Say(why, std::strerror(errno));
    return false;
  }
  if (S_ISLNK(own.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      Say(why, errno == ENOENT ? std::string(LinkToNothing) : std::string(std::strerror(errno)));
      return false;
    }
    target = resolved;
    std::free(resolved);
  }
  if (::stat(target.c_str(), &existing) != 0) {
    Say(why, std::strerror(errno));
    return false;
  }
  if (!S_ISREG(existing.st_mode)) {
    Say(why, NotARegularFile);
    return false;
  }
  // A file we may not write stays as it is, although its folder would let us replace it.
  if (mayWrite && ::access(target.c_str(), W_OK) != 0) {
    Say(why, std::strerror(errno));
    return false;
  }
  exists = true;
  return true;
}

// Creates a new, empty temporary file beside `target` (same folder, so the rename that ends
// the writing stays on one file system), readable and writable as a new file would be.
int CreateTemporaryBeside(const std::string& target, std::string& name, std::string* why) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  // A name of its own, short enough to be a valid name whatever the target's length; a long
  // name is cut before a whole character, never inside one of several bytes.
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) {
    std::size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  // The folder is what refused: say so, or a file we may write seems to be refused.
  const int error = errno;
  Say(why, "cannot create a file in the folder " + (folder.empty() ? std::string("./") : folder) + ": " +
               std::strerror(error));
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {  // nothing written and no reason given: count it as a full disk
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

std::string FileKindProblem(const std::string& path) {
  std::string target, why;
  struct stat existing {};
  bool exists = false;
  return WriteTarget(path, false, target, existing, exists, &why) ? std::string() : why;
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string* why) {
  std::string target;
  struct stat existing {};
  bool exists = false;
  if (!WriteTarget(path, true, target, existing, exists, why)) return false;

  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary, why);
  if (fd < 0) return false;
  bool ok = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    Say(why, std::strerror(error));
  }
  return ok;
}
