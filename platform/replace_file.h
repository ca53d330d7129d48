// Writing a file so that a failure loses nothing: the new content goes whole into a temporary
// file beside the old one, every write, the flush to the disk and the close are checked, and
// only then does the new file take the name. Until that moment the old file stays as it was;
// on any failure no temporary file is left behind.
#pragma once

#include <string>
#include <string_view>

// Why nothing can be written under `path`, found from the kind of file its name belongs to
// (nothing is opened or created, and whether it may be written is not looked at): empty when
// it is absent, a regular file or a link to one; NotARegularFile for a pipe, device, socket or
// folder; otherwise the reason (a link to nothing, a name that cannot be looked at).
std::string FileKindProblem(const std::string& path);

// Makes `bytes` the whole content of `path`. A file it replaces keeps its permission bits; a
// link to a regular file stays a link and the file it points at is replaced. False, with
// `why` set, when it could not; the old file is then untouched. The reason is the system's
// ("No space left on device", "File too large", "Permission denied" for a file we may not
// write), FileKindProblem's, or, when no new file can be made in the folder, one that names
// the folder ("cannot create a file in the folder /pictures/: Permission denied").
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string* why = nullptr);
