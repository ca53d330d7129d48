/*
 * Installs an empty handler for the whole process; SA_RESTART resumes interrupted system calls
 * that can be restarted.
 */
#include "file_size_signal.h"

#include <csignal>

namespace {

void Nothing(int) {}

}  // namespace

void CatchFileSizeSignal() {
  struct sigaction action {};
  action.sa_handler = Nothing;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &action, nullptr);
}
