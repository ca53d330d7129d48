// Reading files that must be regular files. The kind of file is checked by its name before it
// is opened, so a named pipe, device, socket or folder is refused without being opened (opening
// a pipe can wait for its other end, opening some devices does something). A file is read
// without waiting: a read that would wait fails at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The reason every pipe, device, socket and folder is refused for.
inline constexpr char NotARegularFile[] = "not a regular file";

// A descriptor open for reading of the regular file `path`, that stays non-blocking; -1, with
// `why` set, when it is missing, unreadable, or not a regular file when looked at by its name
// or once opened.
int OpenRegularFileForReading(const std::string& path, std::string* why = nullptr);

// Reads the whole regular file `path` into `bytes`. False, with `why` set and `bytes` as it was,
// when it cannot be opened (as above), a read fails or would wait, or it holds more than
// `limit` bytes (then it is refused by its size before anything is read, when its size shows).
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string* why = nullptr);

// Tests run `between` after a file is looked at by its name and before it is opened, where
// another program may give the name to another file; an empty function runs nothing there.
void SetBetweenLookAndOpen(std::function<void()> between);
