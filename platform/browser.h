// Opens a web address or a local file in the user's web browser. The address travels as one
// argument: nothing of it is parsed by a shell. Returns whether a browser could be asked; on a
// desktop without a launcher (no xdg-open or the like) it is false and nothing is shown.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

bool OpenWebAddress(const QString& address);
bool OpenLocalFileInBrowser(const QString& path);

// Tests replace the desktop's launcher (returning whether it started); an empty function
// restores it.
void SetBrowserLauncher(std::function<bool(const QUrl&)> launcher);
