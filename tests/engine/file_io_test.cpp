// Reading regular files only, and replacing files only by new ones written whole: what the
// parameter files and the pictures are read and written with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "../file_size_limit.h"
#include "../named_pipe.h"
#include "../opened_files.h"
#include "file_size_signal.h"
#include "parameter_test_support.h"
#include "regular_file.h"
#include "replace_file.h"

namespace {

namespace fs = std::filesystem;

// Every entry of a folder (and of its subfolders) with what it holds: a file's bytes, a
// link's target, or the kind of anything else.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      entries[name] = ReadBytes(entry.path().string());
    } else {
      entries[name] = entry.is_directory() ? "folder" : "special";
    }
  }
  return entries;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A listening socket bound to `path`, closed with the object (the name stays).
struct BoundSocket {
  int fd = -1;
  explicit BoundSocket(const std::string& path) {
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~BoundSocket() {
    if (fd >= 0) ::close(fd);
  }
};

// A full disk while a file is replaced: the write fails, the reason is the system's, and the
// folder holds exactly what it held (the old file whole, no temporary file). Right at the
// limit the new file fits and replaces the old one.
TEST(ReplaceFileWhole, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const struct {
    const char* name;
    rlim_t limit;
    std::size_t size;
  } cases[] = {
      {"much larger than the room", 4096, 300000},
      {"smaller than a write buffer", 64, 246},
      {"one byte over", 1000, 1001},
      {"just fits", 1000, 1000},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.File("pic.bmp");
    WriteBytes(path, "the old picture");
    WriteBytes(folder.File("pic.qmz"), "its parameters");
    const auto before = Snapshot(folder.path());
    const std::string bytes(c.size, 'n');
    bool replaced = false;
    std::string why;
    {
      FileSizeLimit full(c.limit);
      ASSERT_TRUE(full.Active());
      replaced = ReplaceFileWhole(path, bytes, &why);
    }
    if (c.size <= c.limit) {
      EXPECT_TRUE(replaced) << c.name << ": " << why;
      EXPECT_EQ(ReadBytes(path), bytes) << c.name;
      EXPECT_EQ(Snapshot(folder.path()).size(), before.size()) << c.name;
    } else {
      EXPECT_FALSE(replaced) << c.name;
      EXPECT_EQ(why, "File too large") << c.name;
      EXPECT_EQ(Snapshot(folder.path()), before) << c.name;
    }
  }
}

TEST(ReplaceFileWhole, KeepsPermissionBitsAndLinks) {
  ScratchFolder folder;
  // A replaced file keeps its permission bits; a new one gets those of any new file.
  for (const mode_t mode : {0640, 0604, 0755}) {
    const std::string path = folder.File("mode" + std::to_string(mode));
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    std::string why;
    ASSERT_TRUE(ReplaceFileWhole(path, "new", &why)) << why;
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path), mode);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(ReplaceFileWhole(folder.File("fresh"), "new"));
  EXPECT_EQ(ModeOf(folder.File("fresh")), 0666 & ~mask);

  // A link (relative, into another folder, and a link to that link) stays a link: the file
  // it finally points at is replaced, in its own folder.
  fs::create_directory(folder.path() / "pictures");
  WriteBytes(folder.File("pictures/real.bmp"), "old");
  fs::create_symlink("pictures/real.bmp", folder.path() / "link.bmp");
  fs::create_symlink("link.bmp", folder.path() / "link2.bmp");
  for (const char* name : {"link.bmp", "link2.bmp"}) {
    const std::string content = std::string("through ") + name;
    std::string why;
    ASSERT_TRUE(ReplaceFileWhole(folder.File(name), content, &why)) << why;
    EXPECT_EQ(ReadBytes(folder.File("pictures/real.bmp")), content);
  }
  EXPECT_EQ(fs::read_symlink(folder.path() / "link.bmp"), "pictures/real.bmp");
  EXPECT_EQ(fs::read_symlink(folder.path() / "link2.bmp"), "link.bmp");
  // Three modes, the fresh file, two links, a folder and the real file: nothing left over.
  EXPECT_EQ(Snapshot(folder.path()).size(), 8u);

  // A folder where no new file can be made (here one that does not exist) is named as what
  // refused, with the system's reason.
  std::string why;
  EXPECT_FALSE(ReplaceFileWhole(folder.File("missing/pic.qmz"), "new", &why));
  EXPECT_EQ(why, "cannot create a file in the folder " + folder.File("missing/") + ": No such file or directory");
}

// Whether `text` is well-formed UTF-8.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The temporary file of a long name is named by a cut of that name: the cut falls between
// characters, whatever their lengths, so the folder never holds a name that is no text.
TEST(ReplaceFileWhole, TheTemporaryNameOfALongNameCutsNoCharacter) {
  const struct {
    const char* name;
    std::string picture;
  } cases[] = {
      // Byte 200 is the second, third or fourth byte of a character: the cut steps back over
      // each continuation byte.
      {"second of two bytes", "a" + Repeated("\u00e9", 120) + ".bmp"},
      {"second of three bytes", "a" + Repeated("\u6c34", 80) + ".jpg"},
      {"third of three bytes", "abc" + Repeated("\u6c34", 80) + ".jpg"},
      {"second of four bytes", "abc" + Repeated("\U0001F300", 60) + ".qmz"},
      {"third of four bytes", "ab" + Repeated("\U0001F300", 60) + ".qmz"},
      {"fourth of four bytes", "a" + Repeated("\U0001F300", 60) + ".qmz"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(IsUtf8(c.picture)) << c.name;
    ScratchFolder folder;
    OpenedFiles created(folder.path().string(), IN_CREATE);
    ASSERT_TRUE(created.Watching());
    std::string why;
    ASSERT_TRUE(ReplaceFileWhole(folder.File(c.picture), "new", &why)) << c.name << ": " << why;
    const std::vector<std::string> names = created.Names();
    ASSERT_EQ(names.size(), 1u) << c.name;  // the temporary file, renamed to the picture's name
    const std::string& temporary = names[0];
    EXPECT_TRUE(IsUtf8(temporary)) << c.name;
    EXPECT_EQ(temporary[0], '.') << c.name;
    const std::size_t cut = temporary.find('.', 1);
    ASSERT_NE(cut, std::string::npos) << c.name;
    // As much of the name as fits in 200 bytes without cutting a character.
    EXPECT_LE(cut - 1, 200u) << c.name;
    EXPECT_GT(cut - 1, 196u) << c.name;
    EXPECT_EQ(c.picture.compare(0, cut - 1, temporary, 1, cut - 1), 0) << c.name;
    EXPECT_EQ(ReadBytes(folder.File(c.picture)), "new") << c.name;
  }
}

// Names that belong to no regular file are refused by their names alone: nothing is opened,
// written or waited on, whether a pipe has a reader or not, and reading refuses them the same.
TEST(RegularFiles, WhatIsNoRegularFileIsRefusedWithoutBeingOpened) {
  ScratchFolder folder;
  ASSERT_TRUE(MakeNamedPipe(folder.File("pipe")));
  ASSERT_TRUE(MakeNamedPipe(folder.File("read pipe")));
  fs::create_directory(folder.path() / "folder");
  fs::create_symlink("/dev/null", folder.path() / "device");
  fs::create_symlink("nowhere", folder.path() / "dangling");
  const BoundSocket socket(folder.File("socket"));
  ASSERT_GE(socket.fd, 0);
  const int reader = ::open(folder.File("read pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto before = Snapshot(folder.path());

  const struct {
    const char* name;
    std::string writing, reading;
  } cases[] = {
      {"pipe", NotARegularFile, NotARegularFile},
      {"read pipe", NotARegularFile, NotARegularFile},
      {"folder", NotARegularFile, NotARegularFile},
      {"device", NotARegularFile, NotARegularFile},
      {"socket", NotARegularFile, NotARegularFile},
      {"dangling", "the link points to no file", "No such file or directory"},
  };
  OpenedFiles opened(folder.path().string());
  ASSERT_TRUE(opened.Watching());
  for (const auto& c : cases) {
    const std::string path = folder.File(c.name);
    std::string writeWhy, readWhy, bytes = "kept";
    bool replaced = true, read = true;
    EXPECT_TRUE(EndsWithoutWaitingOn(path, [&] {
      replaced = ReplaceFileWhole(path, "new", &writeWhy);
      read = ReadRegularFile(path, 1000, bytes, &readWhy);
    })) << c.name;
    EXPECT_EQ(FileKindProblem(path), c.writing) << c.name;
    EXPECT_FALSE(replaced) << c.name;
    EXPECT_EQ(writeWhy, c.writing) << c.name;
    EXPECT_FALSE(read) << c.name;
    EXPECT_EQ(readWhy, c.reading) << c.name;
    EXPECT_EQ(bytes, "kept") << c.name;
    EXPECT_EQ(opened.Names(), std::vector<std::string>{}) << c.name;
  }
  EXPECT_EQ(PendingBytes(reader), "");
  ::close(reader);
  EXPECT_EQ(Snapshot(folder.path()), before);
}

TEST(RegularFiles, ReadsWholeFilesUpToALimitWithoutWaiting) {
  ScratchFolder folder;
  const std::string path = folder.File("text");
  WriteBytes(path, std::string(1000, 'a') + "\r\nend");
  std::string bytes, why;
  ASSERT_TRUE(ReadRegularFile(path, 1005, bytes, &why)) << why;
  EXPECT_EQ(bytes, std::string(1000, 'a') + "\r\nend");
  // One byte over the limit, or a file far larger than it (2 GB, sparse: it takes no room),
  // is refused, and what was read before stays.
  WriteBytes(folder.File("huge"), "");
  ASSERT_EQ(::truncate(folder.File("huge").c_str(), off_t{1} << 31), 0);
  for (const std::string& name : {path, folder.File("huge")}) {
    std::string kept = "kept";
    EXPECT_FALSE(ReadRegularFile(name, 1004, kept, &why)) << name;
    EXPECT_EQ(why, "the file is too large");
    EXPECT_EQ(kept, "kept");
  }
  // The descriptor stays non-blocking, so a regular file whose read would wait (a kernel log
  // file) fails the read at once instead of freezing the program.
  const int fd = OpenRegularFileForReading(path, &why);
  ASSERT_GE(fd, 0) << why;
  EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
  EXPECT_FALSE(ReadRegularFile(folder.File("missing"), 1000, bytes, &why));
  EXPECT_EQ(why, "No such file or directory");
}

// Another program may save the file anew (a new file renamed over the name) between the look
// at the name and the opening: the file then opened is a whole version and is read. What is
// not a regular file once opened is refused, without waiting.
TEST(RegularFiles, AFileSavedAnewWhileItIsOpenedIsRead) {
  ScratchFolder folder;
  const std::string path = folder.File("view.qmz");
  const struct {
    const char* name;
    std::function<void()> between;  // what the other program does
    bool read;
    std::string content;  // what is read, or why not
  } cases[] = {
      {"saved anew", [&] { WriteBytes(folder.File("new"), "new version"); fs::rename(folder.File("new"), path); },
       true, "new version"},
      {"a pipe put in its place", [&] { MakeNamedPipe(folder.File("pipe")); fs::rename(folder.File("pipe"), path); },
       false, NotARegularFile},
      {"removed", [&] { fs::remove(path); }, false, "No such file or directory"},
  };
  for (const auto& c : cases) {
    fs::remove(path);
    WriteBytes(path, "old version");
    SetBetweenLookAndOpen(c.between);
    std::string bytes = "kept", why;
    bool read = false;
    EXPECT_TRUE(EndsWithoutWaitingOn(path, [&] { read = ReadRegularFile(path, 1000, bytes, &why); })) << c.name;
    SetBetweenLookAndOpen(nullptr);
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(read ? bytes : why, c.content) << c.name;
    if (!read) {
      EXPECT_EQ(bytes, "kept") << c.name;
    }
  }
}

// The file-size signal is caught, not ignored: a write past the limit fails with "File too
// large" and the program goes on, and a program started from here (the help command's web
// browser) begins with the signal at its default, even when this program was started with it
// ignored.
TEST(FileSizeSignal, IsCaughtSoThatStartedProgramsHaveItsDefault) {
  const struct sigaction previous = [] {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &old);
    return old;
  }();
  CatchFileSizeSignal();

  // What a started program's status says of SIGXFSZ (signal 25: bit 24 of the masks).
  ScratchFolder folder;
  const std::string status = folder.File("status");
  const std::string command = "grep -E '^Sig(Ign|Cgt):' /proc/$$/status > '" + status + "'";
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  int result = 0;
  ASSERT_EQ(::waitpid(child, &result, 0), child);
  ASSERT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0) << result;
  std::istringstream lines(ReadBytes(status));
  std::map<std::string, unsigned long long> masks;
  for (std::string name, mask; lines >> name >> mask;) masks[name] = std::stoull(mask, nullptr, 16);
  ASSERT_EQ(masks.size(), 2u) << ReadBytes(status);
  const unsigned long long bit = 1ull << (SIGXFSZ - 1);
  EXPECT_EQ(masks["SigIgn:"] & bit, 0u);
  EXPECT_EQ(masks["SigCgt:"] & bit, 0u);

  // A write past the limit fails as a full disk does, and this process lives on.
  std::string why;
  bool replaced = true;
  {
    FileSizeLimit full(100);
    ASSERT_TRUE(full.Active());
    replaced = ReplaceFileWhole(folder.File("pic.bmp"), std::string(1000, 'p'), &why);
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(why, "File too large");
  sigaction(SIGXFSZ, &previous, nullptr);
}

}  // namespace
