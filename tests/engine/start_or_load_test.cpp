// The start-up road ("NEW") and the parameter-file load road ("PARAM"), with the real
// formula library from the test program's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "binding.h"
#include "engine_unit_state.h"
#include "headless_window.h"
#include "number_format.h"
#include "parameter_file.h"
#include "parameter_test_support.h"
#include "start_or_load.h"

namespace {

namespace fs = std::filesystem;

// Runs a test in a fresh folder of its own, the current folder while it lives.
class InTempFolder {
 public:
  InTempFolder() {
    char pattern[] = "/tmp/palvor-startload-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  ~InTempFolder() {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path Dir() const { return dir_; }

 private:
  fs::path dir_, old_;
};

class StartOrLoadTest : public ::testing::Test {
 protected:
  HeadlessWindow window;
  TFormulaVars& v = window.state.FormulaVars;
  void SetUp() override {
    LastFormulaIndex = 0;  // as at program start
    LastCaption.clear();
  }
};

TEST_F(StartOrLoadTest, FirstTickDrawsTheStartViewAt320x240) {
  for (int tenth : {0, -1}) {
    SCOPED_TRACE(tenth);
    HeadlessWindow w;  // a freshly created main window: title "NEW"
    LastFormulaIndex = 0;
    w.state.ZoomTenthOnReset = tenth;
    ASSERT_EQ(w.title, "NEW");
    StartOrLoad();
    EXPECT_EQ(w.caption, "Palvor_");
    EXPECT_EQ(w.title, "Palvor");
    EXPECT_EQ(LastCaption, "Palvor_");
    const TFormulaVars& r = w.state.FormulaVars;
    EXPECT_EQ(r.PicWidth, 320);
    EXPECT_EQ(r.PicHeight, 240);
    EXPECT_EQ(w.bitmap.Width(), 320);
    EXPECT_EQ(w.bitmap.Height(), 240);
    EXPECT_EQ(r.Magnification, tenth ? 0.1 : 1.0);
    EXPECT_EQ(r.CenterX, 0.0);
    EXPECT_EQ(r.CenterY, 0.0);
    EXPECT_EQ(r.FormulaCount, 49);  // the library was bound
    EXPECT_NE(r.LibraryHandle, nullptr);
    EXPECT_EQ(w.state.DrawingDone, -1);  // and the picture drawn
    EXPECT_EQ(w.status, "Ready...");
    EXPECT_TRUE(w.messages.empty());
    // the picture is not blank
    int distinct = 0;
    for (int x = 1; x < 320; ++x) distinct += w.bitmap.Pixel(x, 120) != w.bitmap.Pixel(x - 1, 120);
    EXPECT_GT(distinct, 10);
  }
}

TEST_F(StartOrLoadTest, LoadDrawsTheFileAt320x240WithItsViewAndTitlePalvor) {
  InTempFolder folder;
  TMainState file;
  file.FormulaVars.FormulaIndex = 0;
  file.FormulaVars.RenderMethod = 1;
  file.FormulaVars.Magnification = 4;
  file.FormulaVars.CenterX = -0.5;
  file.FormulaVars.CenterY = 0.25;
  file.FormulaVars.MaxIterations = 50;
  file.FormulaVars.FormulaText = "text";
  file.FormulaVars.FormulaName = "name";
  const fs::path path = folder.Dir() / "deep view.qmz";
  ASSERT_TRUE(WriteParameterFile(path.string(), file));

  v.PicWidth = 640;
  v.PicHeight = 480;
  LastFormulaIndex = 7;
  ChooseParameterFile(path.string());
  window.formulaListVisible = true;
  StartOrLoad();

  EXPECT_TRUE(window.messages.empty()) << window.messages[0];
  EXPECT_EQ(v.PicWidth, 320);
  EXPECT_EQ(v.PicHeight, 240);
  EXPECT_EQ(window.bitmap.Width(), 320);
  EXPECT_EQ(window.title, "Palvor");
  EXPECT_EQ(window.caption, "Palvor");
  EXPECT_EQ(LastCaption, "Palvor");
  EXPECT_FALSE(window.formulaListVisible);
  EXPECT_EQ(v.FormulaIndex, 0);
  EXPECT_EQ(v.MaxIterations, 50);
  // the file's view is kept, not reset
  EXPECT_EQ(v.Magnification, 4.0);
  EXPECT_EQ(v.CenterX, -0.5);
  EXPECT_EQ(v.CenterY, 0.25);
  EXPECT_EQ(window.state.ViewXMin, -0.5 - (1 + 4.0 / 3) / 4);
  // the library's texts replaced the file's
  ASSERT_NE(v.FormulaName, nullptr);
  EXPECT_STRNE(v.FormulaName, "name");
  EXPECT_EQ(window.state.DrawingDone, -1);
  EXPECT_FALSE(fs::exists(folder.Dir() / "mex_-_-_.tmp"));
}

// A file that cannot be opened is reported; the drawing state, the picture (its size
// included) and the formula list stay as they were, and nothing is drawn. Title and caption
// go back to what they were before the load command.
TEST_F(StartOrLoadTest, UnopenableFileIsReportedAndLeavesStateAndPicture) {
  InTempFolder folder;
  v.PicWidth = 64;
  v.PicHeight = 48;
  v.Bailout = 9;
  v.Intensity = 1.5;
  window.bitmap.SetSize(64, 48, 0x123456);
  window.bitmap.SetPixel(5, 7, 0xABCDEF);
  const Bitmap32 picture = window.bitmap;
  const std::string state = FormatParameterFile(window.state, '.');
  LastCaption = "Palvor_";
  LastFormulaIndex = 7;
  window.title = "Palvor";  // the program has started
  ChooseParameterFile((folder.Dir() / "missing.qmz").string());
  window.formulaListVisible = true;
  StartOrLoad();
  EXPECT_EQ(window.messages, std::vector<std::string>{"|Error reading parameter file"});
  EXPECT_EQ(window.title, "Palvor");
  EXPECT_EQ(window.caption, "Palvor_");
  EXPECT_EQ(FormatParameterFile(window.state, '.'), state);
  EXPECT_EQ(v.PicWidth, 64);
  EXPECT_EQ(v.PicHeight, 48);
  EXPECT_EQ(window.rebuilds, 0);
  ASSERT_EQ(window.bitmap.Width(), 64);
  EXPECT_TRUE(std::equal(picture.Bits(), picture.Bits() + 64 * 48, window.bitmap.Bits()));
  EXPECT_EQ(window.state.DrawingDone, 0);  // nothing drawn
  EXPECT_EQ(window.state.Busy, 0);
  EXPECT_EQ(LastFormulaIndex, 7);
  EXPECT_TRUE(window.formulaListVisible);
}

// A file can hold magnification 0: it loads, but no drawing starts (the window stays idle).
TEST_F(StartOrLoadTest, FileWithMagnificationZeroLoadsWithoutDrawing) {
  InTempFolder folder;
  TMainState file;
  file.FormulaVars.Magnification = 0;
  const fs::path path = folder.Dir() / "flat.qmz";
  ASSERT_TRUE(WriteParameterFile(path.string(), file));
  v.Magnification = 1;
  ChooseParameterFile(path.string());
  StartOrLoad();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find("magnification is 0"), std::string::npos);
  EXPECT_EQ(window.title, "Palvor");
  EXPECT_EQ(window.caption, "Palvor");
  EXPECT_EQ(window.state.DrawIdle, -1);
  EXPECT_EQ(window.state.Busy, 0);
  EXPECT_EQ(window.state.DrawingDone, 0);
}

// A file whose reading fails after it gave magnification 0: both messages, and the window is
// idle afterwards (the failed reading had left Busy set), so the intensity edit works again.
TEST_F(StartOrLoadTest, FailedReadingAndRefusedDrawingLeaveTheWindowIdle) {
  InTempFolder folder;
  TMainState file;
  file.FormulaVars.FormulaIndex = 3;
  const fs::path path = folder.Dir() / "broken.qmz";
  std::vector<std::string> lines = SplitCrLf(FormatParameterFile(file, DecimalSeparator()));
  lines[7] = "0";   // magnification
  lines[12] = "x";  // red start: the reading fails here
  WriteBytes(path.string(), JoinCrLf(lines));

  v.FormulaIndex = 3;
  LastFormulaIndex = 3;  // the same formula: the view is not reset
  v.Magnification = 1;
  ChooseParameterFile(path.string());
  StartOrLoad();
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[0], "|Error reading parameter file");
  EXPECT_NE(window.messages[1].find("magnification is 0"), std::string::npos);
  EXPECT_EQ(window.state.Busy, 0);
  EXPECT_EQ(window.state.DrawIdle, -1);
  EXPECT_FALSE(window.abortEnabled);
  EXPECT_FALSE(window.progressTimer);
  EXPECT_EQ(window.title, "Palvor");
}

// The chosen file is the one read, whatever a command put into the caption before the start
// timer (a save writes its own name there); a choice dropped before then is not read.
TEST_F(StartOrLoadTest, TheChosenFileIsReadUnlessDropped) {
  InTempFolder folder;
  TMainState file;
  file.FormulaVars.MaxIterations = 77;
  file.FormulaVars.Magnification = 1;
  const fs::path path = folder.Dir() / "chosen.qmz";
  ASSERT_TRUE(WriteParameterFile(path.string(), file));
  LastCaption = "Palvor_";

  ChooseParameterFile(path.string());
  EXPECT_EQ(window.title, "PARAM");
  EXPECT_EQ(window.caption, path.string());
  window.caption = "saved.bmp";
  StartOrLoad();
  EXPECT_TRUE(window.messages.empty()) << window.messages[0];
  EXPECT_EQ(v.MaxIterations, 77);
  EXPECT_EQ(window.state.DrawingDone, -1);
  EXPECT_EQ(window.caption, "Palvor");
  DropChosenParameterFile();  // nothing chosen any more: changes nothing
  EXPECT_EQ(window.title, "Palvor");
  EXPECT_EQ(window.caption, "Palvor");

  // Dropped: the caption goes back while it shows the path, and stays when a command renamed it.
  for (const bool renamed : {false, true}) {
    SCOPED_TRACE(renamed);
    HeadlessWindow w;
    w.title = "Palvor";  // the program has started
    LastCaption = "Palvor_";
    ChooseParameterFile(path.string());
    if (renamed) w.caption = "saved.bmp";
    DropChosenParameterFile();
    EXPECT_EQ(w.title, "Palvor");
    EXPECT_EQ(w.caption, renamed ? "saved.bmp" : "Palvor_");
    StartOrLoad();
    EXPECT_EQ(w.rebuilds, 0);
    EXPECT_EQ(w.state.DrawingDone, 0);
    EXPECT_TRUE(w.messages.empty());
  }
}

// A parameter file chosen before the first start (its tick still to come) never loses the
// start: whether the file is read, cannot be opened, or the choice is dropped (twice chosen
// first), the program ends started: the formula library bound, a picture of the start size
// drawn, title "Palvor", and only the message the file itself gives.
TEST_F(StartOrLoadTest, AChoiceBeforeTheFirstStartNeverLosesTheStart) {
  InTempFolder folder;
  TMainState file;
  file.FormulaVars.MaxIterations = 77;
  file.FormulaVars.Magnification = 2;
  const fs::path readable = folder.Dir() / "chosen.qmz";
  ASSERT_TRUE(WriteParameterFile(readable.string(), file));
  const fs::path missing = folder.Dir() / "missing.qmz";

  struct Row {
    const char* name;
    fs::path path;
    bool chooseTwice, drop;
    int32_t limit;
    double magnification;
    const char* caption;
    std::vector<std::string> messages;
  };
  const Row rows[] = {
      {"readable", readable, false, false, 77, 2, "Palvor", {}},
      {"unopenable", missing, false, false, 32, 1, "Palvor_", {"|Error reading parameter file"}},
      {"unopenable, chosen twice", missing, true, false, 32, 1, "Palvor_", {"|Error reading parameter file"}},
      {"dropped", readable, false, true, 32, 1, "Palvor_", {}},
      {"dropped, chosen twice", readable, true, true, 32, 1, "Palvor_", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeadlessWindow w;  // freshly created: title "NEW", no bitmap yet, no library bound
    w.bitmap.SetSize(0, 0);
    w.state.FormulaVars.MaxIterations = 32;
    LastFormulaIndex = 0;
    LastCaption.clear();
    ChooseParameterFile(row.path.string());
    if (row.chooseTwice) ChooseParameterFile(row.path.string());
    EXPECT_EQ(w.title, "PARAM");
    if (row.drop) {
      DropChosenParameterFile();
      EXPECT_EQ(w.title, "NEW");
      EXPECT_EQ(w.caption, "Palvor");
      EXPECT_EQ(w.rebuilds, 0);
    }
    StartOrLoad();  // the start timer's tick

    const TFormulaVars& r = w.state.FormulaVars;
    EXPECT_EQ(w.messages, row.messages);
    EXPECT_EQ(w.title, "Palvor");
    EXPECT_EQ(w.caption, row.caption);
    EXPECT_EQ(r.FormulaCount, 49);
    EXPECT_NE(r.LibraryHandle, nullptr);
    EXPECT_EQ(w.bitmap.Width(), 320);
    EXPECT_EQ(w.bitmap.Height(), 240);
    EXPECT_EQ(w.state.DrawingDone, -1);
    EXPECT_EQ(w.status, "Ready...");
    EXPECT_EQ(r.MaxIterations, row.limit);
    EXPECT_EQ(r.Magnification, row.magnification);
    // The next tick (none is armed, but a stray one) finds nothing more to do.
    const int rebuilds = w.rebuilds;
    StartOrLoad();
    EXPECT_EQ(w.rebuilds, rebuilds);
  }
}

TEST_F(StartOrLoadTest, AnyOtherTitleDoesNothing) {
  for (const char* title : {"Palvor", "new", "ERROR", ""}) {
    window.title = title;
    window.caption = "Palvor";
    StartOrLoad();
    EXPECT_EQ(window.title, title);
    EXPECT_EQ(window.rebuilds, 0);
    EXPECT_EQ(window.state.DrawingDone, 0);
  }
}

}  // namespace
