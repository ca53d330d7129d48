// The four progressive passes, stops, drawings and recolourings nested in a drawing, the
// stored-result limit and floating-point faults in the per-pixel work.
#include <algorithm>
#include <cfenv>
#include <chrono>
#include <thread>

#include "draw_support.h"
#include "event_pacer.h"
#include "recolor.h"

namespace {

using draw_test::Calls;
using draw_test::DrawTest;
using draw_test::ExpectDrawingEnded;
using draw_test::ExpectedRaw;
using draw_test::Pixels;

constexpr uint32_t Background = 0x00ABCDEF;

class PassTest : public DrawTest {
 protected:
  int w = 30, h = 24;
  std::vector<uint32_t> full;  // the complete picture

  void SetUp() override {
    DrawTest::SetUp();
    SetSize(w, h);
    full = CompleteDrawing();
    window.state.BackgroundColor = Background;
    window.RebuildBitmap();
  }
  uint32_t Full(int x, int y) const { return full[static_cast<size_t>(y) * w + x]; }
  // After pass p, cell (x, y) shows the pixel that pass p or an earlier one computed for it.
  static int SourceColumn(int x, int pass) { return x - x % 4 + std::min(x % 4, pass); }
};

TEST_F(PassTest, TheCompletePictureHasVariedColoursEachPaintedAsItsPixel) {
  int changes = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 1; x < w; ++x) changes += Full(x, y) != Full(x - 1, y);
  EXPECT_GT(changes, w * h / 2);  // else the block checks below prove little

  // Every cell painted by a block holds the colour that the pixel alone gets: a recolouring,
  // which paints each pixel by itself from the stored results, gives the same picture.
  Recolor();
  EXPECT_EQ(Pixels(window.bitmap), full);
}

TEST_F(PassTest, EachPassRefinesTheBlocksOfThePreviousOne) {
  std::vector<std::vector<uint32_t>> shots(4);
  std::vector<std::vector<double>> stored(4);
  window.onProcessMessages = [&](HeadlessWindow& win) {
    if (DrawY != h - 1) return;  // the last row of a pass
    shots[DrawPass] = Pixels(win.bitmap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) stored[DrawPass].push_back(StoredValueA[x][y]);
  };
  DrawFractal();
  ASSERT_EQ(Calls.size(), static_cast<size_t>(w * h));

  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(testing::Message() << "after pass " << p);
    ASSERT_EQ(shots[p].size(), full.size());
    int wrong = 0, wrongStored = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        wrong += shots[p][i] != Full(SourceColumn(x, p), y);
        // the stored results mirror the blocks
        wrongStored += stored[p][i] != ExpectedRaw(window.state, SourceColumn(x, p), y);
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongStored, 0);
  }
  EXPECT_EQ(Pixels(window.bitmap), full);
}

TEST_F(PassTest, StopDuringPassZeroLeavesBlocksDownToTheRowAndTheOldPictureBelow) {
  struct Case { const char* name; bool button; };
  for (const Case& c : {Case{"menu stop", false}, Case{"stop button", true}}) {
    SCOPED_TRACE(c.name);
    window.RebuildBitmap();
    Calls.clear();
    window.AtRow(0, 7, [&](HeadlessWindow& win) {
      win.state.DrawIdle = -1;
      if (c.button) win.state.Busy = 0;
    });
    DrawFractal();

    EXPECT_EQ(Calls.size(), 8u * 8u);  // rows 0 .. 7, columns 0, 4, ..., 28
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t got = window.bitmap.Pixel(x, y);
        uint32_t want = Background;
        if (y <= 7) want = Full(x - x % 4, y);
        else if (y <= 10) want = Full(x - x % 4, 7);  // the block of row 7 reaches row 10
        wrong += got != want;
        if (y <= 10 && StoredValueA[x][y] != ExpectedRaw(window.state, x - x % 4, std::min(y, 7)))
          ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    ExpectDrawingEnded(window);
  }
}

// After a picture file was opened the bitmap can be smaller than the picture: the blocks are
// painted inside it only.
TEST_F(PassTest, BlocksStayInsideASmallerBitmap) {
  window.bitmap.SetSize(13, 10, Background);
  DrawFractal();
  int wrong = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 13; ++x) wrong += window.bitmap.Pixel(x, y) != Full(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(StoredValueA[29][23], ExpectedRaw(window.state, 29, 23));
}

TEST_F(PassTest, WrongChannelOrderPaintsNothingAndSaysSoOncePerDrawing) {
  v.ChannelOrder = 7;
  DrawFractal();
  EXPECT_EQ(Pixels(window.bitmap), std::vector<uint32_t>(full.size(), Background));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Wrong coloringorder number");
  EXPECT_EQ(StoredValueA[6][6], ExpectedRaw(window.state, 6, 6));  // still stored
  DrawFractal();
  EXPECT_EQ(window.messages.size(), 2u);
}

TEST_F(PassTest, NestedDrawingRunsToItsEndAndEndsTheInterruptedOne) {
  window.repaints = 0;
  window.AtRow(0, 7, [](HeadlessWindow&) { DrawFractal(); });
  DrawFractal();

  // The outer drawing computed rows 0 .. 7 of pass 0, the inner one everything; the outer
  // then computed nothing more.
  EXPECT_EQ(Calls.size(), 8u * 8u + static_cast<size_t>(w * h));
  EXPECT_EQ(Pixels(window.bitmap), full);
  EXPECT_EQ(window.repaints, 2);  // both ran their end steps
  EXPECT_EQ(window.state.DrawIdle, -1);
  EXPECT_EQ(window.state.Busy, 0);
  EXPECT_EQ(window.status, "Ready...");
  EXPECT_FALSE(window.abortEnabled);
}

// A drawing refused inside another one (a parameter file with magnification 0 loaded while
// a picture is drawn) leaves the window idle as a nested drawing's end does: the interrupted
// drawing computes nothing more and ends.
TEST_F(PassTest, NestedRefusedDrawingEndsTheInterruptedOne) {
  window.AtRow(0, 7, [this](HeadlessWindow&) {
    v.Magnification = 0;
    DrawFractal();
  });
  DrawFractal();
  EXPECT_EQ(Calls.size(), 8u * 8u);
  ASSERT_EQ(window.messages.size(), 1u);
  ExpectDrawingEnded(window);
}

// A message box shown in the middle of a pixel lets a command run that draws a smaller
// picture (a parameter file loaded by the start timer). The interrupted pixel's block then
// lies outside the new bitmap, past its right edge or below its last row: nothing of it is
// read or written, and the nested drawing's picture stays as it drew it.
TEST_F(PassTest, APictureShrunkDuringAPixelIsNotPaintedOutsideTheBitmap) {
  const struct {
    int x, y;  // the pixel of pass 0 whose colouring shows the message
  } cases[] = {{20, 4}, {4, 16}, {28, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << ", " << c.y);
    SetSize(w, h);
    window.messages.clear();
    Calls.clear();
    const size_t call = static_cast<size_t>(c.y * ((w + 3) / 4) + c.x / 4 + 1);
    draw_test::DuringFormula = [call](TFormulaVars& rec) {
      if (Calls.size() == call) rec.ChannelOrder = 7;  // its colouring shows a message
    };
    window.onShowMessage = [this](HeadlessWindow&) {
      draw_test::DuringFormula = nullptr;
      v.ChannelOrder = 1;
      SetSize(12, 8);
      DrawFractal();
    };
    DrawFractal();
    window.onShowMessage = nullptr;
    EXPECT_EQ(window.messages, std::vector<std::string>{"|Wrong coloringorder number"});
    EXPECT_EQ(window.bitmap.Width(), 12);
    EXPECT_EQ(window.bitmap.Height(), 8);
    EXPECT_EQ(Calls.size(), call + 12u * 8u);  // the interrupted drawing computed no more
    const std::vector<uint32_t> drawn = Pixels(window.bitmap);
    EXPECT_EQ(drawn, CompleteDrawing());
  }
}

TEST_F(PassTest, NestedRecolouringRepaintsFromStoredResultsAndTheDrawingGoesOn) {
  // The stored results hold the complete picture of SetUp.
  window.AtRow(0, 7, [&](HeadlessWindow& win) {
    Recolor();
    EXPECT_EQ(win.state.DrawIdle, 0);
    EXPECT_EQ(win.state.Busy, -1);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t want = Full(x, y);  // not yet reached: the last drawing's results
        if (y <= 7) want = Full(x - x % 4, y);
        else if (y <= 10) want = Full(x - x % 4, 7);
        wrong += win.bitmap.Pixel(x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  });
  DrawFractal();
  EXPECT_EQ(Calls.size(), static_cast<size_t>(w * h));  // resumed, nothing computed twice
  EXPECT_EQ(Pixels(window.bitmap), full);
}

TEST_F(PassTest, NestedRecolouringOfALargePictureIsANestedDrawing) {
  SetSize(1025, 16);
  window.AtRow(0, 7, [](HeadlessWindow&) { Recolor(); });
  DrawFractal();
  EXPECT_EQ(Calls.size(), 8u * 257u + 1025u * 16u);
  EXPECT_EQ(window.state.DrawIdle, -1);
}

// Slow pixels: between two pixels the drawing lets messages through once about 50 ms have
// passed, not only after every 8th row. A pixel that sleeps longer than that is followed by
// such a point within the next reading of the clock; what a command does there acts as it
// does after a row.
class SlowPixelTest : public PassTest {
 protected:
  // The iteration limit at which the clock is read after every second pixel.
  static constexpr int32_t Iterations = EventPacer::WorkBetweenReadings / 2 - EventPacer::PixelWork;
  static_assert(Iterations > 0 && Iterations <= MaxIterationLimit);
  static constexpr size_t PixelsPerReading = 2;
  static constexpr int RowPixels = 8;  // pass 0 of a 30-pixel row: columns 0, 4, ..., 28

  struct Point { size_t pixels; int pass, row, column; };
  std::vector<Point> points;  // every message processing: pixels computed so far, and where

  void SetUp() override {
    PassTest::SetUp();
    v.MaxIterations = Iterations;
    full = CompleteDrawing();
  }
  // Pixels numbered from 1 in `slow` sleep 60 ms in the formula; `action` runs inside the
  // first message processing at or after the first slow pixel.
  void Draw(std::vector<size_t> slow, std::function<void(HeadlessWindow&)> action = nullptr) {
    draw_test::DuringFormula = [slow](TFormulaVars&) {
      for (size_t k : slow)
        if (Calls.size() == k) std::this_thread::sleep_for(std::chrono::milliseconds(60));
    };
    const size_t first = slow.front();
    window.onProcessMessages = [this, first, action, done = false](HeadlessWindow& win) mutable {
      points.push_back({Calls.size(), DrawPass, DrawY, DrawX});
      if (done || Calls.size() < first) return;
      done = true;
      if (action) action(win);
    };
    DrawFractal();
    window.onProcessMessages = nullptr;
    draw_test::DuringFormula = nullptr;
  }
  // The first message processing at or after pixel `k`.
  const Point* FirstFrom(size_t k) const {
    for (const Point& p : points)
      if (p.pixels >= k) return &p;
    return nullptr;
  }
};

TEST_F(SlowPixelTest, MessagesGoThroughInTheMiddleOfARowAndCommandsActAsAfterARow) {
  constexpr size_t slowPixel = 3;  // (8, 0): row 0 has no point of its own
  struct Case {
    const char* name;
    std::function<void(HeadlessWindow&)> action;
    bool drawingGoesOn;
    size_t innerPixels;  // computed by a nested drawing
    int repaints;        // the end steps of each drawing, and a recolouring, repaint
  };
  const Case cases[] = {
      {"nothing to do", nullptr, true, 0, 1},
      {"menu stop", [](HeadlessWindow& w) { w.state.DrawIdle = -1; }, false, 0, 1},
      {"stop button", [](HeadlessWindow& w) { w.state.DrawIdle = -1; w.state.Busy = 0; }, false, 0, 1},
      {"nested drawing", [](HeadlessWindow&) { DrawFractal(); }, false, 30 * 24, 2},
      {"nested recolouring", [](HeadlessWindow&) { Recolor(); }, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.RebuildBitmap();
    Calls.clear();
    points.clear();
    window.repaints = 0;
    Draw({slowPixel}, c.action);

    const Point* p = FirstFrom(slowPixel);
    ASSERT_NE(p, nullptr);
    EXPECT_LT(p->pixels, slowPixel + PixelsPerReading);
    EXPECT_EQ(p->pass, 0);
    EXPECT_EQ(p->row, 0);
    EXPECT_EQ(p->column, static_cast<int>(p->pixels) * 4);  // the next pixel's column
    if (c.drawingGoesOn) {
      EXPECT_EQ(Calls.size(), static_cast<size_t>(w * h));
      EXPECT_EQ(Pixels(window.bitmap), full);
    } else {
      // Nothing more computed, no more messages processed by this drawing, its end steps run.
      EXPECT_EQ(Calls.size(), p->pixels + c.innerPixels);
      EXPECT_EQ(points.back().pixels, p->pixels + c.innerPixels);
      EXPECT_EQ(std::count_if(points.begin(), points.end(),
                              [&](const Point& q) { return q.pixels == points.back().pixels; }),
                1);
      if (c.innerPixels) {
        EXPECT_EQ(Pixels(window.bitmap), full);
      } else {
        EXPECT_EQ(window.bitmap.Pixel(4, 3), Full(4, 0));  // the block of (4, 0)
        EXPECT_EQ(window.bitmap.Pixel(4, 4), Background);  // row 4 not reached
      }
    }
    EXPECT_EQ(window.repaints, c.repaints);
    ExpectDrawingEnded(window);
  }
}

// Every pixel of row 7 is slow, so the clock finds events due after its last pixel as well:
// that point is the row's own point, and events go through there once.
TEST_F(SlowPixelTest, TheLastPixelOfAnEighthRowLetsMessagesThroughOnce) {
  std::vector<size_t> row7;
  for (size_t k = 7 * RowPixels + 1; k <= 8 * RowPixels; ++k) row7.push_back(k);
  Draw(row7);
  EXPECT_EQ(Calls.size(), static_cast<size_t>(w * h));
  EXPECT_EQ(Pixels(window.bitmap), full);

  size_t atRowEnd = 0;
  for (const Point& p : points) atRowEnd += p.pixels == 8 * RowPixels;
  EXPECT_EQ(atRowEnd, 1u);
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_NE(points[i].pixels, points[i - 1].pixels) << "twice after pixel " << points[i].pixels;
  // The slow row's points: pixels 58, 60, 62 and 64.
  size_t inRow7 = 0;
  for (const Point& p : points) inRow7 += p.pass == 0 && p.row == 7;
  EXPECT_EQ(inRow7, RowPixels / PixelsPerReading);
}

TEST_F(DrawTest, ResultsAreStoredUpTo1024x768) {
  struct Case { int w, h; bool stores; };
  const Case cases[] = {{1024, 768, true}, {1025, 8, false}, {8, 769, false}, {8, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetSize(c.w, c.h);
    StoredValueA[3][5] = -7;
    StoredValueB[3][5] = -7;
    DrawFractal();
    ASSERT_EQ(Calls.size(), static_cast<size_t>(c.w) * c.h);
    Calls.clear();
    const double want = c.stores ? ExpectedRaw(window.state, 3, 5) : -7;
    EXPECT_EQ(StoredValueA[3][5], want);
    EXPECT_EQ(StoredValueB[3][5], want);
  }
}

TEST_F(DrawTest, IntensityScalesTheColourNotTheStoredResults) {
  SetSize(16, 8);
  const std::vector<uint32_t> plain = CompleteDrawing();
  v.Intensity = 3.7;
  const std::vector<uint32_t> bright = CompleteDrawing();
  EXPECT_NE(plain, bright);
  EXPECT_EQ(StoredValueA[5][6], ExpectedRaw(window.state, 5, 6));
}

// A floating-point fault in the per-pixel work ends the drawing at that pixel; the drawing
// runs its end steps, so the window is not left in the drawing state.
TEST_F(DrawTest, FaultInThePerPixelWorkEndsTheDrawingCleanlyWithOneMessage) {
  SetSize(16, 16);
  v.JuliaMode = 1;
  v.JuliaTaken = 1;
  v.c = {0.25, 0.5};
  draw_test::DuringFormula = [](TFormulaVars& rec) {
    if (Calls.size() != 10) return;
    rec.c = {99, 99};
    volatile double zero = 0;
    volatile double r = 1.0 / zero;
    (void)r;
  };
  DrawFractal();

  EXPECT_EQ(Calls.size(), 10u);  // nothing after the faulting pixel
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find("floating-point fault (division by zero) at pixel 4, 2"),
            std::string::npos)
      << window.messages[0];
  // The loop position stays at the faulting pixel: call 10 of pass 0 is (4, 2).
  EXPECT_EQ(DrawPass, 0);
  EXPECT_EQ(DrawX, 4);
  EXPECT_EQ(DrawY, 2);
  EXPECT_EQ(v.c.re, 0.25);
  EXPECT_EQ(v.c.im, 0.5);
  ExpectDrawingEnded(window);
  EXPECT_FALSE(FaultRaised());

  // The next drawing runs normally.
  draw_test::DuringFormula = nullptr;
  Calls.clear();
  DrawFractal();
  EXPECT_EQ(Calls.size(), 256u);
  EXPECT_EQ(window.messages.size(), 1u);
}

TEST_F(DrawTest, FaultInTheColouringEndsTheDrawingWithOneMessage) {
  SetSize(16, 16);
  v.BlendMethod = 6;
  v.Intensity = 1e18;  // blend 6 rounds A * 1000 to a 64-bit integer: beyond its range
  DrawFractal();
  EXPECT_EQ(Calls.size(), 1u);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find("invalid operation"), std::string::npos) << window.messages[0];
  EXPECT_EQ(window.state.DrawIdle, -1);
  EXPECT_EQ(window.state.Busy, 0);
}

// Flags that other code (the window's message handling) leaves raised are not faults of
// the drawing. The fixture puts the flags back as they were after the test.
TEST_F(DrawTest, FlagsRaisedWhileMessagesAreProcessedDoNotEndTheDrawing) {
  SetSize(8, 16);
  window.onProcessMessages = [](HeadlessWindow&) { std::feraiseexcept(FE_INVALID | FE_OVERFLOW); };
  DrawFractal();
  EXPECT_EQ(Calls.size(), 128u);
  EXPECT_TRUE(window.messages.empty());
}

}  // namespace
