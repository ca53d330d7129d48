// View extents, the pixel-to-plane mapping with its near-zero guard, the Julia c rule, the
// progress count, message processing, the parameters window and refused drawings.
#include <cmath>

#include "draw_support.h"

namespace {

using draw_test::Calls;
using draw_test::DrawTest;

TEST_F(DrawTest, StartViewAt320x240HasSquarePixelsOf7Over480) {
  SetSize(320, 240);
  DrawFractal();

  const TMainState& s = window.state;
  // x over +-(1 + 4/3), y over +-(1 + 3/4)
  EXPECT_DOUBLE_EQ(s.ViewXMin, -7.0 / 3);
  EXPECT_DOUBLE_EQ(s.ViewXMax, 7.0 / 3);
  EXPECT_EQ(s.ViewYMin, -1.75);
  EXPECT_EQ(s.ViewYMax, 1.75);
  EXPECT_DOUBLE_EQ(s.ViewStepX, 7.0 / 480);
  EXPECT_DOUBLE_EQ(s.ViewStepY, 7.0 / 480);
  EXPECT_EQ(v.HalfExtentX, 2.0);
  EXPECT_DOUBLE_EQ(v.AspectX, 7.0 / 6);
  EXPECT_EQ(v.AspectY, 0.875);

  ASSERT_EQ(Calls.size(), 320u * 240u);
  EXPECT_DOUBLE_EQ(Calls[0].z.re, -7.0 / 3);  // pixel (0, 0) of pass 0
  EXPECT_EQ(Calls[0].z.im, -1.75);
  EXPECT_DOUBLE_EQ(Calls[1].z.re, -7.0 / 3 + 4 * 7.0 / 480);  // pixel (4, 0)
}

TEST_F(DrawTest, ExtentsFollowCentreMagnificationAndAspect) {
  struct Case { int w, h; double mag, cx, cy; };
  const Case cases[] = {{1, 1, 1, 0, 0}, {320, 240, 1, 0, 0}, {100, 300, 2.5, 1, -0.5},
                        {1023, 7, 1e6, -0.75, 0.1}, {640, 480, 0.1, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mag " << c.mag);
    v.PicWidth = c.w;
    v.PicHeight = c.h;
    v.Magnification = c.mag;
    v.CenterX = c.cx;
    v.CenterY = c.cy;
    ComputeViewExtents(window.state);
    const double halfX = (1.0 + static_cast<double>(c.w) / c.h) / c.mag;
    const double halfY = (1.0 + static_cast<double>(c.h) / c.w) / c.mag;
    const double tol = 1e-13 * (std::fabs(c.cx) + std::fabs(c.cy) + halfX + halfY);
    EXPECT_NEAR(v.XMin, c.cx - halfX, tol);
    EXPECT_NEAR(v.XMax, c.cx + halfX, tol);
    EXPECT_NEAR(v.YMin, c.cy - halfY, tol);
    EXPECT_NEAR(v.YMax, c.cy + halfY, tol);
    // square pixels: 2 (W + H) / (mag W H) each way
    const double pixel = 2.0 * (c.w + c.h) / (c.mag * c.w * c.h);
    // (edges far from 0 carry the rounding of the centre)
    EXPECT_NEAR((v.XMax - v.XMin) / c.w, pixel, 1e-12 * pixel + 2 * tol / c.w);
    EXPECT_NEAR((v.YMax - v.YMin) / c.h, pixel, 1e-12 * pixel + 2 * tol / c.h);
  }
}

// The step is the extent's difference divided by the pixel count, worked in extended
// precision and rounded once; rounding the difference first gives another last bit here.
TEST_F(DrawTest, PixelStepIsRoundedOnceFromTheFrozenView) {
  SetSize(320, 240);
  v.CenterX = 0.7071;
  v.CenterY = -0.3;
  v.Magnification = 3;
  DrawFractal();
  const TMainState& s = window.state;
  const double once = static_cast<double>((static_cast<long double>(s.ViewXMax) - s.ViewXMin) / 320);
  const double twice = (s.ViewXMax - s.ViewXMin) / 320;
  ASSERT_NE(once, twice);  // the case tells the two roundings apart
  EXPECT_EQ(s.ViewStepX, once);
  EXPECT_EQ(s.ViewStepY,
            static_cast<double>((static_cast<long double>(s.ViewYMax) - s.ViewYMin) / 240));
  EXPECT_EQ(Calls[1].z.re, static_cast<double>(4.0L * s.ViewStepX + s.ViewXMin));
}

// A 1 x 1 picture draws the one point (CenterX - 2/mag, CenterY - 2/mag).
TEST_F(DrawTest, NearZeroGuardDependsOnMagnificationAbove10) {
  struct Case {
    double mag, offRe, offIm;  // the point's parts, as offsets from 2/mag
    double re, im;             // expected z; NAN: the offset itself (unguarded)
  };
  const Case cases[] = {
      {1, -0.0004, 0.0015, 0.001, NAN},    // a negative part becomes +0.001
      {10, 0.0005, -0.0009, 0.001, 0.001}, // at 10 exactly the 0.001 guard holds
      {10.5, 0.0005, 0, NAN, 1e-20},       // above 10 only parts below 1e-20 move
      {1e6, -5e-21, 3e-20, 1e-20, NAN},
      {1, 0, 0.002, 0.001, NAN},           // a part of exactly 0 is guarded too
  };
  SetSize(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mag " << c.mag);
    const double half = static_cast<double>(2.0L / static_cast<long double>(c.mag));
    v.Magnification = c.mag;
    v.CenterX = half + c.offRe;
    v.CenterY = half + c.offIm;
    Calls.clear();
    DrawFractal();
    ASSERT_EQ(Calls.size(), 1u);
    const TComplex z = Calls[0].z;
    if (std::isnan(c.re)) {
      EXPECT_NEAR(z.re, c.offRe, 1e-15 * half);
    } else {
      EXPECT_EQ(z.re, c.re);
    }
    if (std::isnan(c.im)) {
      EXPECT_NEAR(z.im, c.offIm, 1e-15 * half);
    } else {
      EXPECT_EQ(z.im, c.im);
    }
    // Mandelbrot mode: c is the guarded point
    EXPECT_EQ(Calls[0].c.re, z.re);
    EXPECT_EQ(Calls[0].c.im, z.im);
  }
}

TEST_F(DrawTest, JuliaConstantUsedUntilAJuliaDrawingHasEnded) {
  SetSize(8, 8);
  v.JuliaMode = 1;
  v.JuliaTaken = 0;
  v.JuliaC = {0.3, -0.2};
  DrawFractal();
  ASSERT_EQ(Calls.size(), 64u);
  for (const auto& call : Calls) {
    EXPECT_EQ(call.c.re, 0.3);
    EXPECT_EQ(call.c.im, -0.2);
  }
  EXPECT_EQ(v.JuliaTaken, 1);

  // Taken: c is left as it stands, whatever the Julia constant says.
  Calls.clear();
  v.c = {0.7, 0.1};
  v.JuliaC = {-1, -1};
  DrawFractal();
  ASSERT_EQ(Calls.size(), 64u);
  for (const auto& call : Calls) {
    EXPECT_EQ(call.c.re, 0.7);
    EXPECT_EQ(call.c.im, 0.1);
  }

  // Back in Mandelbrot mode the end of the drawing clears JuliaTaken.
  v.JuliaMode = 0;
  DrawFractal();
  EXPECT_EQ(v.JuliaTaken, 0);
}

TEST_F(DrawTest, PercentLeftCountsDownFrom100) {
  SetSize(20, 20);  // 400 pixels
  DrawFractal();
  ASSERT_EQ(Calls.size(), 400u);
  EXPECT_EQ(Calls[0].percentLeft, 100);
  EXPECT_EQ(Calls[100].percentLeft, 75);  // 300 of 400 left
  EXPECT_EQ(Calls[200].percentLeft, 50);
  EXPECT_EQ(Calls[399].percentLeft, 0);   // (1 - 1/400) * 100 = 99.75 rounds to 100
  for (size_t k = 1; k < Calls.size(); ++k) EXPECT_LE(Calls[k].percentLeft, Calls[k - 1].percentLeft);
  EXPECT_EQ(window.state.PercentLeft, 0);

  SetSize(10, 10);  // 100 pixels: the last one still shows 1
  Calls.clear();
  DrawFractal();
  ASSERT_EQ(Calls.size(), 100u);
  EXPECT_EQ(Calls[99].percentLeft, 1);
}

TEST_F(DrawTest, MessagesAreProcessedAfterEveryEighthRowOfEveryPass) {
  struct Case { int h, calls; };
  const Case cases[] = {{7, 0}, {8, 4}, {16, 8}, {23, 8}, {24, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    SetSize(5, c.h);
    window.processCalls = 0;
    DrawFractal();
    EXPECT_EQ(window.processCalls, c.calls);
  }
}

TEST_F(DrawTest, RunningAndEndedStatesOfTheControls) {
  SetSize(8, 8);
  LastCaption = "/home/user/pictures/spiral.qmz";
  window.AtRow(0, 7, [this](HeadlessWindow& w) {
    EXPECT_EQ(w.state.DrawIdle, 0);
    EXPECT_EQ(w.state.Busy, -1);
    EXPECT_TRUE(w.abortEnabled);
    EXPECT_TRUE(w.progressTimer);
    EXPECT_EQ(w.syncs, 1);
    EXPECT_EQ(w.zoomClears, 1);
  });
  DrawFractal();
  EXPECT_EQ(window.state.DrawIdle, -1);
  EXPECT_EQ(window.state.Busy, 0);
  EXPECT_EQ(window.state.DrawingDone, -1);
  EXPECT_FALSE(window.abortEnabled);
  EXPECT_FALSE(window.progressTimer);
  EXPECT_EQ(window.status, "Ready...");
  EXPECT_EQ(window.caption, "spiral.qmz");
  EXPECT_EQ(window.repaints, 1);
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(DrawTest, VisibleParametersWindowGivesItsValuesToEveryDrawing) {
  SetSize(4, 4);
  window.paramsWindow = ParamsWindowValues{60, 3.5, 0.5, 2.25, 0.3};
  DrawFractal();
  EXPECT_EQ(v.MaxIterations, 60);
  EXPECT_EQ(v.PowerFactor, 3.5);
  EXPECT_EQ(v.Factor4, 0.5);
  EXPECT_EQ(v.Factor5, 2.25);
  EXPECT_EQ(v.Strands, 0.3);
  EXPECT_EQ(window.detailsSpinEdit, 60);
  EXPECT_EQ(window.detailsChanges, 1);

  // Hidden: the state stands and the iteration edit is not touched.
  window.paramsWindow.reset();
  v.MaxIterations = 80;
  DrawFractal();
  EXPECT_EQ(v.MaxIterations, 80);
  EXPECT_EQ(window.detailsSpinEdit, 60);
  EXPECT_EQ(window.detailsChanges, 1);
}

TEST_F(DrawTest, FormulaChangeRebuildsTheBitmapAndResetsTheView) {
  SetSize(8, 8);
  for (int tenth : {0, -1}) {
    SCOPED_TRACE(tenth);
    window.state.ZoomTenthOnReset = tenth;
    v.Magnification = 3;
    v.CenterX = 0.5;
    v.CenterY = -0.25;
    v.PendingCenterX = 9;
    v.FormulaIndex = LastFormulaIndex + 4;
    const int rebuilds = window.rebuilds;
    DrawFractal();
    EXPECT_EQ(window.rebuilds, rebuilds + 1);
    EXPECT_EQ(LastFormulaIndex, v.FormulaIndex);
    EXPECT_EQ(v.Magnification, tenth ? 0.1 : 1.0);
    EXPECT_EQ(v.PendingMagnification, v.Magnification);
    EXPECT_EQ(v.CenterX, 0.0);
    EXPECT_EQ(v.CenterY, 0.0);
    EXPECT_EQ(v.PendingXMin, -4.0);
    EXPECT_EQ(v.PendingYMax, 4.0);
    EXPECT_EQ(v.PendingCenterX, 9.0);  // not part of a reset
  }

  // The same formula again: the view is kept and the bitmap painted over.
  v.Magnification = 3;
  v.CenterX = 0.5;
  const int rebuilds = window.rebuilds;
  DrawFractal();
  EXPECT_EQ(window.rebuilds, rebuilds);
  EXPECT_EQ(v.Magnification, 3.0);
  EXPECT_EQ(v.CenterX, 0.5);
}

TEST_F(DrawTest, ResetAndDrawAndApplyImageSize) {
  SetSize(8, 8);
  v.Magnification = 7;
  v.CenterX = 1;
  ResetAndDraw();
  EXPECT_EQ(v.Magnification, 1.0);
  EXPECT_EQ(v.CenterX, 0.0);
  EXPECT_EQ(Calls.size(), 64u);

  // A visible XY size window gives the size; the bitmap is rebuilt before the drawing.
  window.sizeWindow = ImageSizeValues{12, 6};
  Calls.clear();
  const int rebuilds = window.rebuilds;
  ApplyImageSize();
  EXPECT_EQ(v.PicWidth, 12);
  EXPECT_EQ(v.PicHeight, 6);
  EXPECT_EQ(window.rebuilds, rebuilds + 1);
  EXPECT_EQ(window.bitmap.Width(), 12);
  EXPECT_EQ(Calls.size(), 72u);

  // Hidden: the size already in the state is used.
  window.sizeWindow.reset();
  v.PicWidth = 5;
  v.PicHeight = 3;
  Calls.clear();
  ApplyImageSize();
  EXPECT_EQ(window.bitmap.Width(), 5);
  EXPECT_EQ(Calls.size(), 15u);
}

// A state that cannot be drawn (a parameter file can give magnification 0, the size window
// any size) starts no drawing and says why, instead of failing half-way with the flags set.
// It leaves the window idle as a drawing's end does, also after a parameter file whose
// reading failed and left Busy set.
TEST_F(DrawTest, ZeroMagnificationOrSizeStartsNoDrawing) {
  struct Case { int w, h; double mag; const char* says; };
  const Case cases[] = {{320, 240, 0.0, "magnification is 0"},
                        {0, 240, 1.0, "picture size is 0 x 240"},
                        {320, 0, 1.0, "picture size is 320 x 0"},
                        {-5, 240, 1.0, "picture size is -5 x 240"},
                        {320, 240, 1e-320, "view is out of range"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    window.messages.clear();
    window.syncs = 0;
    window.status = "";
    v.PicWidth = c.w;
    v.PicHeight = c.h;
    v.Magnification = c.mag;
    v.XMin = -11;
    v.XMax = 11;
    window.state.Busy = -1;  // as a failed reading leaves it
    window.state.PercentLeft = 37;
    DrawFractal();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find(c.says), std::string::npos) << window.messages[0];
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(window.state.DrawIdle, -1);
    EXPECT_EQ(window.state.Busy, 0);
    EXPECT_EQ(window.state.PercentLeft, 0);
    EXPECT_EQ(window.state.DrawingDone, 0);
    EXPECT_FALSE(window.abortEnabled);
    EXPECT_FALSE(window.progressTimer);
    EXPECT_EQ(window.syncs, 0);
    EXPECT_EQ(window.status, "");
    EXPECT_EQ(v.XMin, -11.0);  // the view is not half-computed
    EXPECT_EQ(v.XMax, 11.0);
    EXPECT_FALSE(FaultRaised());
  }
  // The next drawable state draws normally.
  SetSize(4, 4);
  v.Magnification = 1;
  DrawFractal();
  EXPECT_EQ(Calls.size(), 16u);
}

}  // namespace
