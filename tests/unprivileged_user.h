// Permissions are what a user meets and root does not: root may write any file and any folder.
// A test of them runs as a user who is not root. Started as root (as CI runs), the process
// becomes the unprivileged user nobody (uid and gid 65534, no other groups) for good before it
// does anything else; started as another user it stays that user.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

constexpr uid_t UnprivilegedId = 65534;

// False, with the reason, when the process is still root or cannot stop being root.
inline bool BecomeUnprivilegedUser(std::string& why) {
  if (::geteuid() == 0 || ::getuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0) {
      why = std::string("cannot become the user ") + std::to_string(UnprivilegedId) + ": " + std::strerror(errno);
      return false;
    }
    // The home and run-time folders were root's: nothing of theirs is used from here on.
    ::setenv("HOME", "/tmp", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  if (::geteuid() == 0 || ::getuid() == 0 || ::setuid(0) == 0) {
    why = "still root";
    return false;
  }
  return true;
}

// For a test's main: becomes the unprivileged user or ends the program with a failure.
inline void RunAsUnprivilegedUser() {
  std::string why;
  if (!BecomeUnprivilegedUser(why)) {
    std::fprintf(stderr, "FAIL: the permission tests must run as a user who is not root: %s\n", why.c_str());
    std::exit(1);
  }
}
