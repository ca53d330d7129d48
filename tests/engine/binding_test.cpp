// Loading and binding the formula library: the real one beside the test program, missing and
// broken files, and stand-in libraries with missing exports or no formulas.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "binding.h"
#include "headless_window.h"

namespace {

std::string FixtureFolder() { return ProgramFolder() + "fixtures/"; }

// A fresh empty folder under /tmp, removed with its files at the end.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array.
    // The member takes its own copy before the array goes out of scope.
    char pattern[] = "/tmp/palvor_binding_XXXXXX";
    path_ = mkdtemp(pattern);
    // Callers append a file name straight to Path(), so it has to end in a slash.
    path_ += '/';
  }
  ~TempFolder() {
    // rmdir removes only an empty folder, so the one file a test may have put there goes first.
    // Where none was written, this call just fails and its result is ignored.
    std::remove((path_ + "zuvex01.qvf").c_str());
    rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The bound procedures are global while each test gets a new window and record, so a binding left
// over would leak into the next test. It is therefore released on both sides of a test. TearDown
// can still pass the record because gtest destroys the fixture's members only after it.
class Binding : public ::testing::Test {
 protected:
  void SetUp() override { FreeFormulaLibrary(nullptr); }
  void TearDown() override { FreeFormulaLibrary(&rec()); }
  TFormulaVars& rec() { return window.state.FormulaVars; }
  HeadlessWindow window;
};

TEST_F(Binding, ProgramFolderIsTheTestProgramsOwn) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(access((folder + "zuvex01.qvf").c_str(), R_OK), 0) << folder;
}

TEST_F(Binding, RealLibraryBindsAndHandsOutTheCurrentFormulasTexts) {
  // Set before loading, because the load itself fetches the texts of the current index: 7 gives
  // "Phoenix" and "i=0.568".
  rec().FormulaIndex = 7;
  LoadFormulaLibrary(&rec());
  ASSERT_NE(rec().LibraryHandle, nullptr);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.title, "NEW");
  EXPECT_STREQ(rec().LibraryName, "zuvex01.qvf");
  EXPECT_STREQ(LibraryFileName, "zuvex01.qvf");
  EXPECT_EQ(rec().FormulaCount, 49);
  EXPECT_STREQ(rec().FormulaText, "Phoenix");
  EXPECT_STREQ(rec().FormulaName, "i=0.568");
  EXPECT_TRUE(FormulaBound());
  EXPECT_NE(TotalProc, nullptr);
  EXPECT_NE(InfoProc, nullptr);

  // The formula list's road: _info for another index.
  rec().FormulaIndex = 0;
  // Only the index has changed and nothing is reloaded, so the new name can come only from this
  // call. The comparison is exact, including the blank at the end of the name.
  CallInfo();
  EXPECT_STREQ(rec().FormulaName, "Mandelbrot Method ");
}

TEST_F(Binding, ReloadKeepsTheHandleAndReplacesTextsReadFromAFile) {
  LoadFormulaLibrary(&rec());
  void* const first = rec().LibraryHandle;
  ASSERT_NE(first, nullptr);
  rec().FormulaIndex = 7;
  rec().FormulaText = "text from a parameter file";
  rec().FormulaName = "name from a parameter file";
  LoadFormulaLibrary(&rec());
  // dlopen returns the same handle for a library that is still loaded and adds a reference to it.
  EXPECT_EQ(rec().LibraryHandle, first);
  EXPECT_STREQ(rec().FormulaText, "Phoenix");
  EXPECT_STREQ(rec().FormulaName, "i=0.568");
  // One release frees it: the second load dropped its extra reference.
  FreeFormulaLibrary(&rec());
  // RTLD_NOLOAD loads nothing and gives a handle only if the library is still in memory, so null
  // shows that the last reference is gone.
  EXPECT_EQ(dlopen((ProgramFolder() + "zuvex01.qvf").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(Binding, ReloadCallsTotalAgain) {
  LoadFormulaLibrary(&rec(), FixtureFolder(), "probe.qvf");
  ASSERT_NE(rec().LibraryHandle, nullptr);
  LoadFormulaLibrary(&rec(), FixtureFolder(), "probe.qvf");
  // The counter is read from the library itself: 2 means that each of the two loads called its
  // total function.
  auto calls = reinterpret_cast<int32_t (*)()>(dlsym(rec().LibraryHandle, "probe_total_calls"));
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls(), 2);
  EXPECT_EQ(rec().FormulaCount, 5);
}

TEST_F(Binding, MissingFileIsReportedAndNothingIsCalled) {
  TempFolder empty;
  rec().FormulaText = "kept";
  LoadFormulaLibrary(&rec(), empty.Path(), "zuvex01.qvf");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Error loading DLL: zuvex01.qvf");
  EXPECT_EQ(window.title, "ERROR");
  EXPECT_EQ(rec().LibraryHandle, nullptr);
  EXPECT_STREQ(rec().LibraryName, "zuvex01.qvf");
  EXPECT_EQ(rec().FormulaCount, 0);
  EXPECT_STREQ(rec().FormulaText, "kept");
  EXPECT_FALSE(FormulaBound());

  // No library call while unbound: the record is left alone.
  FormulaRec = &rec();
  rec().IterationCount = 1234;
  EXPECT_EQ(CallFormula(), 0);
  EXPECT_EQ(rec().IterationCount, 1234);
  CallInfo();
  EXPECT_STREQ(rec().FormulaText, "kept");
}

TEST_F(Binding, FileThatIsNoLibraryIsReportedLikeAMissingOne) {
  TempFolder folder;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load opens it.
  std::ofstream(folder.Path() + "zuvex01.qvf") << "this is not a shared library\n";
  LoadFormulaLibrary(&rec(), folder.Path(), "zuvex01.qvf");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Error loading DLL: zuvex01.qvf");
  EXPECT_EQ(window.title, "ERROR");
  EXPECT_FALSE(FormulaBound());
}

TEST_F(Binding, NoSearchPathIsEverUsed) {
  // The current folder holds the library, but a folder that is not absolute loads nothing.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // From here the file could be found both by its bare name and through "./", so a failure to load
  // comes from the folder given and not from an absent file.
  ASSERT_EQ(chdir(ProgramFolder().c_str()), 0);
  LoadFormulaLibrary(&rec(), "", "zuvex01.qvf");
  LoadFormulaLibrary(&rec(), "./", "zuvex01.qvf");
  // The current folder belongs to the whole process, so it is put back before the results are
  // checked.
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(window.messages.size(), 2u);
  EXPECT_FALSE(FormulaBound());
}

TEST_F(Binding, FailedReloadKeepsTheEarlierLibraryBound) {
  LoadFormulaLibrary(&rec(), FixtureFolder(), "probe.qvf");
  ASSERT_TRUE(FormulaBound());
  TempFolder empty;
  LoadFormulaLibrary(&rec(), empty.Path(), "zuvex01.qvf");
  // The record's handle and the global binding part here: the failed load clears the handle, while
  // the procedures still point into the probe library.
  EXPECT_EQ(rec().LibraryHandle, nullptr);
  ASSERT_TRUE(FormulaBound());
  // Still callable: probe formula 4 only resets the count.
  double orbitRe[4], orbitIm[4];
  // The pointers start at the second element, so index -1 is inside the arrays too.
  rec().OrbitRe = orbitRe + 1;
  rec().OrbitIm = orbitIm + 1;
  rec().FormulaIndex = 4;
  rec().IterationCount = 99;
  FormulaRec = &rec();
  CallFormula();
  EXPECT_EQ(rec().IterationCount, -1);
}

TEST_F(Binding, TotalOfZeroIsReportedAndTheTextsAreStillFetched) {
  rec().FormulaIndex = 3;
  LoadFormulaLibrary(&rec(), FixtureFolder(), "total_zero.qvf");
  ASSERT_NE(rec().LibraryHandle, nullptr);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Error, Total formula = 0");
  EXPECT_EQ(window.title, "NEW");
  EXPECT_EQ(rec().FormulaCount, 0);
  EXPECT_STREQ(rec().FormulaText, "zero total text");
  EXPECT_STREQ(rec().FormulaName, "zero total name");
  EXPECT_TRUE(FormulaBound());
}

TEST_F(Binding, MissingTotalCountsAsNoFormulas) {
  // A count left from before, so that the 0 below has to come from the load.
  rec().FormulaCount = 49;
  LoadFormulaLibrary(&rec(), FixtureFolder(), "no_total.qvf");
  ASSERT_NE(rec().LibraryHandle, nullptr);
  EXPECT_EQ(TotalProc, nullptr);
  EXPECT_EQ(rec().FormulaCount, 0);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Error, Total formula = 0");
  EXPECT_STREQ(rec().FormulaText, "no total text");
  EXPECT_TRUE(FormulaBound());
}

TEST_F(Binding, MissingFormulaAndInfoStayUnboundAndAreNeverCalled) {
  LoadFormulaLibrary(&rec(), FixtureFolder(), "probe.qvf");
  EXPECT_STREQ(rec().FormulaName, "Probe 1");  // FormulaIndex 1 at start-up
  LoadFormulaLibrary(&rec(), FixtureFolder(), "total_only.qvf");
  ASSERT_NE(rec().LibraryHandle, nullptr);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(rec().FormulaCount, 49);
  EXPECT_FALSE(FormulaBound());
  EXPECT_EQ(InfoProc, nullptr);
  // The released probe library's texts are not left dangling.
  EXPECT_EQ(rec().FormulaText, nullptr);
  EXPECT_EQ(rec().FormulaName, nullptr);
  FormulaRec = &rec();
  rec().IterationCount = 77;
  EXPECT_EQ(CallFormula(), 0);
  EXPECT_EQ(CallInfo(), 0);
  EXPECT_EQ(rec().IterationCount, 77);
  EXPECT_EQ(rec().FormulaText, nullptr);
}

TEST_F(Binding, InfoIsCalledOnlyForIndicesOfTheInterface) {
  LoadFormulaLibrary(&rec(), FixtureFolder(), "probe.qvf");
  FormulaRec = &rec();
  // -1 and 49 lie just outside the indices 0 to 48. The limit is the interface's 49, not the 5
  // formulas the probe library reports.
  for (int32_t index : {-1, 49, 1000}) {
    rec().FormulaIndex = index;
    rec().FormulaText = "untouched";
    EXPECT_EQ(CallInfo(), 0);
    EXPECT_STREQ(rec().FormulaText, "untouched") << index;
  }
  rec().FormulaIndex = 3;
  // The 3 returned tells a real call from the 0 of a skipped one.
  EXPECT_EQ(CallInfo(), 3);
  EXPECT_STREQ(rec().FormulaText, "probe fill");
  // Loading with an index outside the interface binds without calling _info.
  rec().FormulaIndex = 60;
  rec().FormulaText = "from a file";
  LoadFormulaLibrary(&rec(), FixtureFolder(), "probe.qvf");
  EXPECT_TRUE(FormulaBound());
  EXPECT_STREQ(rec().FormulaText, "from a file");
}

TEST_F(Binding, FreeReleasesAndUnbinds) {
  LoadFormulaLibrary(&rec());
  ASSERT_NE(rec().LibraryHandle, nullptr);
  FreeFormulaLibrary(&rec());
  EXPECT_EQ(rec().LibraryHandle, nullptr);
  EXPECT_FALSE(FormulaBound());
  EXPECT_EQ(TotalProc, nullptr);
  EXPECT_EQ(InfoProc, nullptr);
  EXPECT_EQ(rec().FormulaText, nullptr);
  EXPECT_EQ(dlopen((ProgramFolder() + "zuvex01.qvf").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  // TearDown frees once more after this, so releasing with nothing loaded has to stay harmless.
  FreeFormulaLibrary(&rec());  // nothing loaded: nothing happens
}

}  // namespace
