#include "browser.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWebAddress(const QString& address) { return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)); }

bool OpenLocalFileInBrowser(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
