// Recolouring from the stored results.
#include <chrono>
#include <string>

#include "draw_support.h"
#include "event_pacer.h"
#include "recolor.h"

namespace {

using draw_test::Calls;
using draw_test::DrawTest;
using draw_test::Pixels;

class RecolorTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    SetSize(24, 16);
    DrawFractal();
    Calls.clear();
    window.syncs = 0;
    window.repaints = 0;
  }
  void SetColours(double step, double start, double saturation, double offset) {
    v.ColorStepR = step, v.ColorStepG = step * 0.5, v.ColorStepB = step * 2;
    v.ColorStartR = start, v.ColorStartG = start + 1, v.ColorStartB = start + 2;
    v.ColorSaturationR = saturation, v.ColorSaturationG = saturation / 2, v.ColorSaturationB = 9;
    v.ColorOffsetR = offset, v.ColorOffsetG = 3, v.ColorOffsetB = offset / 3;
  }
};

TEST_F(RecolorTest, GivesTheColoursOfAFreshDrawingWithoutIterating) {
  SetColours(0.37, 20, 200, 55);
  v.BlendMethod = 3;
  v.ChannelOrder = 4;
  v.Intensity = 1.9;
  const std::vector<uint32_t> before = Pixels(window.bitmap);
  Recolor();
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(window.syncs, 1);
  EXPECT_EQ(window.repaints, 1);
  const std::vector<uint32_t> recoloured = Pixels(window.bitmap);
  EXPECT_NE(recoloured, before);
  EXPECT_EQ(recoloured, CompleteDrawing());
  EXPECT_EQ(window.intensityChanges, 0);  // hidden colour window: the edit is not touched
}

TEST_F(RecolorTest, VisibleColourWindowGivesItsThirteenValues) {
  ColorMixValues m;
  m.StepR = 0.5, m.StepG = 0.25, m.StepB = 2;
  m.StartR = 10, m.StartG = 20, m.StartB = 30;
  m.SaturationR = 100, m.SaturationG = 110, m.SaturationB = 120;
  m.OffsetR = 1, m.OffsetG = 2, m.OffsetB = 3;
  m.Intensity = 4.5;
  window.colorWindow = m;
  Recolor();
  EXPECT_EQ(v.ColorStepR, 0.5);
  EXPECT_EQ(v.ColorStepG, 0.25);
  EXPECT_EQ(v.ColorStepB, 2.0);
  EXPECT_EQ(v.ColorStartR, 10.0);
  EXPECT_EQ(v.ColorStartG, 20.0);
  EXPECT_EQ(v.ColorStartB, 30.0);
  EXPECT_EQ(v.ColorSaturationR, 100.0);
  EXPECT_EQ(v.ColorSaturationG, 110.0);
  EXPECT_EQ(v.ColorSaturationB, 120.0);
  EXPECT_EQ(v.ColorOffsetR, 1.0);
  EXPECT_EQ(v.ColorOffsetG, 2.0);
  EXPECT_EQ(v.ColorOffsetB, 3.0);
  EXPECT_EQ(v.Intensity, 4.5);
  EXPECT_EQ(window.intensitySpinEdit, 4.5);
  EXPECT_EQ(window.intensityChanges, 1);
  const std::vector<uint32_t> recoloured = Pixels(window.bitmap);
  window.colorWindow.reset();
  EXPECT_EQ(recoloured, CompleteDrawing());
}

TEST_F(RecolorTest, PicturesAbove1024x768AreDrawnAnew) {
  struct Case { int w, h; size_t calls; };
  const Case cases[] = {{1024, 768, 0}, {1025, 8, 1025 * 8}, {8, 769, 8 * 769}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetSize(c.w, c.h);
    Calls.clear();
    Recolor();
    EXPECT_EQ(Calls.size(), c.calls);
  }
}

TEST_F(RecolorTest, ColouringMessagesAreShownOncePerRecolouring) {
  v.ChannelOrder = 9;
  Recolor();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Wrong coloringorder number");
  Recolor();
  EXPECT_EQ(window.messages.size(), 2u);
  DrawFractal();  // and once per drawing
  EXPECT_EQ(window.messages.size(), 3u);
}

TEST_F(RecolorTest, FaultInTheColouringEndsTheRecolouringWithOneMessage) {
  v.BlendMethod = 6;
  v.Intensity = 1e18;
  Recolor();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find("Recolouring stopped"), std::string::npos);
  EXPECT_EQ(window.syncs, 1);
  EXPECT_FALSE(FaultRaised());
}

TEST_F(RecolorTest, SmallerBitmapThanThePictureIsPaintedInsideOnly) {
  window.bitmap.SetSize(10, 5, 0);  // an opened picture file of another size
  v.ChannelOrder = 2;
  Recolor();
  EXPECT_EQ(window.bitmap.Width(), 10);
  EXPECT_NE(window.bitmap.Pixel(9, 4), 0u);
}

// A recolouring lets the window answer about every 50 ms, its user input excepted. Here the
// clock moves a second at every reading, so events are due at each one.
class PacedRecolorTest : public DrawTest {
 protected:
  static EventPacer::Clock::time_point Ticking() {
    static EventPacer::Clock::rep seconds = 0;
    return EventPacer::Clock::time_point(std::chrono::seconds(++seconds));
  }
  static EventPacer::Clock::time_point Still() { return {}; }

  void SetUp() override {
    DrawTest::SetUp();
    window.state.BackgroundColor = 0x00ABCDEF;  // a colour the recolouring does not give
    SetSize(100, 100);  // a reading of the clock about every 1,500 pixels
    DrawFractal();      // the stored results
    Calls.clear();
    v.BlendMethod = 3;
  }
  void TearDown() override {
    EventPacer::ReadClock = &EventPacer::Clock::now;
    DrawTest::TearDown();
  }
  // The picture a recolouring gives that lets nothing through.
  std::vector<uint32_t> Unpaced() {
    EventPacer::ReadClock = &Still;
    const Bitmap32 saved = window.bitmap;
    Recolor();
    std::vector<uint32_t> picture = Pixels(window.bitmap);
    window.bitmap = saved;
    return picture;
  }
};

TEST_F(PacedRecolorTest, LetsTheWindowAnswerAndACommandRunInThereEndsIt) {
  // A recolouring of 100 x 100 reads the clock after every `perReading` pixels.
  constexpr int perReading =
      (EventPacer::WorkBetweenReadings + EventPacer::PixelWork - 1) / EventPacer::PixelWork;
  constexpr int perRecolouring = 100 * 100 / perReading;
  struct Case {
    const char* name;
    std::function<void()> command;  // run by a timer at the first chance
    bool endsIt;                    // the picture is the command's own, else the recolouring's
    int inputlessCalls;             // of the outer recolouring and the command
    int processCalls;               // a drawing's own
    const char* message;            // the one message shown, if any
  };
  const Case cases[] = {
      {"nothing", nullptr, false, perRecolouring, 0, nullptr},
      {"another recolouring", [this] { v.ColorStartR += 7; Recolor(); }, true, 1 + perRecolouring, 0, nullptr},
      {"a drawing", [this] { v.BlendMethod = 2; DrawFractal(); }, true, 1, -1, nullptr},
      // Refused before it paints anything: the recolouring goes on.
      {"a refused drawing", [this] { v.Magnification = 0; DrawFractal(); }, false, perRecolouring, 0,
       "|Cannot draw: the magnification is 0"},
      // Another formula rebuilds the bitmap (and resets the view, magnification included)
      // before the picture size refuses the drawing: the recolouring's picture is gone.
      {"a refused drawing of another formula", [this] { ++v.FormulaIndex; v.PicHeight = 0; DrawFractal(); }, true, 1, 0,
       "|Cannot draw: the picture size is 100 x 0"},
  };
  const TFormulaVars start = v;
  const int32_t startFormula = LastFormulaIndex;
  const auto restore = [&] {
    v = start;
    LastFormulaIndex = startFormula;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restore();
    std::vector<uint32_t> expected;
    if (c.endsIt) {  // the picture of the command alone
      const Bitmap32 saved = window.bitmap;
      EventPacer::ReadClock = &Still;
      c.command();
      expected = Pixels(window.bitmap);
      window.bitmap = saved;
      restore();
    } else {
      expected = Unpaced();
    }
    window.RebuildBitmap();
    Calls.clear();
    window.messages.clear();
    window.inputlessCalls = 0;
    window.processCalls = 0;
    int paintedAtCall = -1;
    window.onProcessMessagesButInput = [&](HeadlessWindow& w) {
      if (paintedAtCall >= 0) return;
      paintedAtCall = 0;  // the recolouring paints row by row over the cleared bitmap
      for (uint32_t p : Pixels(w.bitmap)) paintedAtCall += p != w.state.BackgroundColor;
      if (c.command) c.command();
    };
    EventPacer::ReadClock = &Ticking;
    Recolor();
    window.onProcessMessagesButInput = nullptr;

    EXPECT_EQ(paintedAtCall, perReading);
    EXPECT_EQ(window.inputlessCalls, c.inputlessCalls);
    if (c.processCalls >= 0) EXPECT_EQ(window.processCalls, c.processCalls);
    else EXPECT_GT(window.processCalls, 0);
    EXPECT_EQ(Pixels(window.bitmap), expected);
    EXPECT_EQ(window.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
  restore();
}

}  // namespace
