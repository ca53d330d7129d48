// Opening files that must be regular files. A named pipe, device or socket found under the
// name is refused without waiting: opening a pipe would otherwise wait for its other end, and
// a device is no place for a picture or a parameter file.
#pragma once

#include <string>

// A descriptor open for reading of the regular file `path`; -1, with `why` set, when it is
// missing, unreadable or not a regular file.
int OpenRegularFileForReading(const std::string& path, std::string* why = nullptr);

// A descriptor open for writing of `path`, created or emptied; -1, with `why` set, when it
// cannot be created or opened, or when the name belongs to something other than a regular
// file (then nothing is written or emptied there).
int OpenRegularFileForWriting(const std::string& path, std::string* why = nullptr);
