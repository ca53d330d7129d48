/*
 * Sends both kinds of address through one replaceable launcher held in a function-local static, so
 * a replacement governs every later open; with none set, Qt's desktop services answer.
 */
#include "browser.h"

#include <QDesktopServices>

namespace {

std::function<bool(const QUrl&)>& Launcher() {
  static std::function<bool(const QUrl&)> launcher;
  return launcher;
}

bool Open(const QUrl& url) { return Launcher() ? Launcher()(url) : QDesktopServices::openUrl(url); }

}  // namespace

void SetBrowserLauncher(std::function<bool(const QUrl&)> launcher) { Launcher() = std::move(launcher); }

bool OpenWebAddress(const QString& address) { return Open(QUrl(address, QUrl::StrictMode)); }

bool OpenLocalFileInBrowser(const QString& path) { return Open(QUrl::fromLocalFile(path)); }
