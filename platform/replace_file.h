// Writing a file so that a failure loses nothing: the new content goes whole into a temporary
// file beside the old one, every write, the flush to the disk and the close are checked, and
// only then does the new file take the name. Until that moment the old file stays as it was;
// on any failure no temporary file is left behind.
#pragma once

#include <string>
#include <string_view>

// Why `path` cannot be written, found from its name alone (nothing is opened or created):
// empty when it is absent, a regular file or a link to one; NotARegularFile for a pipe,
// device, socket or folder; otherwise the reason (a link to nothing, a name that cannot be
// looked at).
std::string WritableFileProblem(const std::string& path);

// Makes `bytes` the whole content of `path`. A file it replaces keeps its permission bits; a
// link to a regular file stays a link and the file it points at is replaced. False, with
// `why` set to the system's reason ("No space left on device", "File too large", ...) or
// WritableFileProblem's, when it could not; the old file is then untouched.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string* why = nullptr);
