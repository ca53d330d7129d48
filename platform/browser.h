// Opens a web address or a local file in the user's web browser. The address travels as one
// argument: nothing of it is parsed by a shell. Returns whether a browser could be asked.
#pragma once

#include <QString>

bool OpenWebAddress(const QString& address);
bool OpenLocalFileInBrowser(const QString& path);
