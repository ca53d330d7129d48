// Colouring: blend methods, the final colour step, channel orders, stored results, pixel
// writes that stay inside the bitmap, and the two messages shown once per drawing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "bitmap32.h"
#include "colouring.h"
#include "fp_faults.h"
#include "headless_window.h"

namespace {

using Bytes = std::array<int32_t, 3>;

class Colouring : public ::testing::Test {
 protected:
  void SetUp() override {
    RearmColouringMessages();
    ClearFaults();
  }
  void TearDown() override { ClearFaults(); }
  TFormulaVars& rec() { return window.state.FormulaVars; }
  Bytes Blend(int32_t method, double a, double b) {
    rec().BlendMethod = method;
    rec().ResultA = a;
    rec().ResultB = b;
    EXPECT_TRUE(BlendColor());
    return {ChannelBytes[0], ChannelBytes[1], ChannelBytes[2]};
  }
  void SetAllColourParameters(double saturation, double offset, double step, double start) {
    rec().ColorSaturationR = rec().ColorSaturationG = rec().ColorSaturationB = saturation;
    rec().ColorOffsetR = rec().ColorOffsetG = rec().ColorOffsetB = offset;
    rec().ColorStepR = rec().ColorStepG = rec().ColorStepB = step;
    rec().ColorStartR = rec().ColorStartG = rec().ColorStartB = start;
  }
  HeadlessWindow window;
};

// ---- A plain double-precision reading of the colour rules, for values far from a rounding
// boundary (each byte's unrounded value is checked to lie away from a half).

constexpr double kTwoPi = 6.28318530718;
struct Params {
  double sat[3], off[3], step[3], start[3];
};
Params ParamsOf(const TFormulaVars& v) {
  return {{v.ColorSaturationR, v.ColorSaturationG, v.ColorSaturationB},
          {v.ColorOffsetR, v.ColorOffsetG, v.ColorOffsetB},
          {v.ColorStepR, v.ColorStepG, v.ColorStepB},
          {v.ColorStartR, v.ColorStartG, v.ColorStartB}};
}
void RefAdjust(const Params& p, double m[3]) {
  for (int i = 0; i < 3; ++i) m[i] = (m[i] * p.sat[i] + p.off[i]) * p.step[i] + p.start[i];
}
void RefMix(double m[3]) {
  m[0] = (m[1] + m[2]) * 0.5;
  m[1] = (m[2] + m[0]) * 0.5;
  m[2] = (m[0] + m[1] + m[2]) * 0.33;
}
Bytes RefFinal(const Params& p, double m[3]) {
  RefAdjust(p, m);
  Bytes out{};
  for (int i = 0; i < 3; ++i) {
    const double scaled = std::cos(kTwoPi * (m[i] / 255)) * 127;
    const double frac = std::fabs(scaled - std::trunc(scaled));
    EXPECT_GT(std::fabs(frac - 0.5), 1e-6) << "reference value too near a half: " << scaled;
    out[i] = static_cast<int32_t>(std::nearbyint(scaled)) + 127;
  }
  return out;
}
Bytes RefBlend(int method, const Params& p, double a, double b) {
  const double h = (a + b) * 0.5;
  double w[3], m[3];
  auto S = [](double v) { return std::sin(kTwoPi * v); };
  auto C = [](double v) { return std::cos(kTwoPi * v); };
  if (method == 3 || method == 4) {
    w[0] = b, w[1] = h, w[2] = a;
  } else {
    w[0] = a, w[1] = b, w[2] = h;
  }
  for (int i = 0; i < 3; ++i) {
    switch (method) {
      case 2: m[i] = -C(w[i]); break;
      case 5: m[i] = -S(w[i]); break;
      default: m[i] = S(w[i]); break;
    }
  }
  if (method != 1) {
    RefAdjust(p, m);
    if (method == 4) {
      for (double& x : m) x = C((255 - x) / 255);
    } else {
      for (double& x : m) x /= 255;
      RefMix(m);
      for (double& x : m) x = method == 2 ? C(x) : S(x);
    }
  }
  return RefFinal(p, m);
}

TEST_F(Colouring, BlendMethodsOneToFive) {
  struct Case {
    double a, b;
  };
  const Case cases[] = {{0.1, 0.37}, {1.3, -2.2}, {12.345, 0.0625}, {-0.8, 40.1}};
  for (int method = 1; method <= 5; ++method) {
    for (const Case& c : cases) {
      // Start-up parameters, and a mixed set with a different value per channel.
      SetAllColourParameters(127, 127, 1, 0);
      EXPECT_EQ(Blend(method, c.a, c.b), RefBlend(method, ParamsOf(rec()), c.a, c.b))
          << "method " << method << " a " << c.a << " b " << c.b;
      rec().ColorSaturationR = 90, rec().ColorSaturationG = 50, rec().ColorSaturationB = 200;
      rec().ColorOffsetR = 10, rec().ColorOffsetG = 127, rec().ColorOffsetB = 60;
      rec().ColorStepR = 0.5, rec().ColorStepG = 2, rec().ColorStepB = 1.25;
      rec().ColorStartR = 3, rec().ColorStartG = 0, rec().ColorStartB = -20;
      EXPECT_EQ(Blend(method, c.a, c.b), RefBlend(method, ParamsOf(rec()), c.a, c.b))
          << "mixed parameters, method " << method << " a " << c.a << " b " << c.b;
    }
  }
}

TEST_F(Colouring, AllParametersZeroGiveByte254) {
  SetAllColourParameters(0, 0, 0, 0);
  for (int method = 1; method <= 6; ++method)
    EXPECT_EQ(Blend(method, 0.3, 0.7), (Bytes{254, 254, 254})) << method;
}

TEST_F(Colouring, StartUpParametersWithZeroResultsGiveByte0) {
  // Adjusted value 127/255; 127 * cos(6.28318530718 * 127/255) = -126.99... -> -127.
  EXPECT_EQ(Blend(1, 0, 0), (Bytes{0, 0, 0}));
  rec().PicWidth = rec().PicHeight = 4;
  window.bitmap.SetSize(4, 4, 0xFFFFFFFFu);
  PlotPixel(1, 2);
  EXPECT_EQ(window.bitmap.Pixel(1, 2), 0u);  // alpha 0 as well
}

// With saturation 1, offset 0, step 1, start 0 the final step leaves m / 255 / 255 in ColorMix,
// so the blend-6 bytes can be read back.
Bytes Blend6Bytes() {
  Bytes b{};
  for (int i = 0; i < 3; ++i) b[i] = static_cast<int32_t>(std::nearbyint(ColorMix[i] * 255 * 255));
  return b;
}

TEST_F(Colouring, BlendSixFoldsIntegers) {
  SetAllColourParameters(1, 0, 1, 0);
  struct Row {
    double a, b;
    Bytes folded;  // fold(round(a*1000)), fold(round(b*1000)), fold(|difference|)
    int32_t diff;
  };
  const Row rows[] = {
      {0.3, 0.3, {211, 211, 0}, 0},        // 300 -> 511 - 300; equal values: no difference
      {-0.001, 0, {0, 0, 1}, 1},           // -1 -> low 9 bits 511 -> 0
      {0.1, 0.6, {100, 88, 11}, 500},      // 600 mod 512 = 88; |100 - 600| = 500 -> 511 - 500
      {0.0625, 0.1875, {62, 188, 126}, 126},  // 62.5 -> 62 and 187.5 -> 188: halves to even
      {-0.3125, 1.024, {200, 0, 199}, 1336},  // -312.5 -> -312 (even): low bits 200; 1024 -> 0;
                                              // 1336 mod 512 = 312 -> 511 - 312
  };
  for (const Row& row : rows) {
    rec().BlendMethod = 6;
    rec().ResultA = row.a;
    rec().ResultB = row.b;
    ASSERT_TRUE(BlendColor()) << row.a;
    EXPECT_EQ(BlendDiff, row.diff) << row.a << " " << row.b;
    EXPECT_EQ(Blend6Bytes(), row.folded) << row.a << " " << row.b;
  }
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(Colouring, BlendSixBeyondTheIntegerRangeIsAFault) {
  rec().BlendMethod = 6;
  for (double big : {9.3e15, -9.3e15, 1e300, static_cast<double>(NAN)}) {
    ClearFaults();
    rec().ResultA = 1;
    rec().ResultB = big;
    EXPECT_FALSE(BlendColor()) << big;
    EXPECT_TRUE(std::fetestexcept(FE_INVALID)) << big;
  }
  ClearFaults();
  rec().ResultA = 9.2e15;  // 9.2e18 still fits a 64-bit integer
  rec().ResultB = -9.2e15;
  EXPECT_TRUE(BlendColor());
}

TEST_F(Colouring, ColorBugMessageIsShownOncePerDrawing) {
  SetAllColourParameters(1, 0, 1, 0);
  rec().BlendMethod = 6;
  rec().ResultA = 3e6;  // |a - b| = 3e9: its low 32 bits read as negative
  rec().ResultB = 0;
  ASSERT_TRUE(BlendColor());
  EXPECT_LT(BlendDiff, 0);
  // The colour is computed all the same: fold(3e9 - 2^32 = -1294967296) = fold(low 9 bits 0) = 0.
  EXPECT_EQ(Blend6Bytes()[2], 0);
  ASSERT_TRUE(BlendColor());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|color bug,...");
  RearmColouringMessages();
  ASSERT_TRUE(BlendColor());
  EXPECT_EQ(window.messages.size(), 2u);
}

TEST_F(Colouring, OtherBlendMethodsCarryTheLastMixOver) {
  rec().ColorSaturationR = rec().ColorSaturationG = rec().ColorSaturationB = 2;
  rec().ColorOffsetR = rec().ColorOffsetG = rec().ColorOffsetB = 1;
  rec().ColorStepR = rec().ColorStepG = rec().ColorStepB = 1;
  rec().ColorStartR = rec().ColorStartG = rec().ColorStartB = 0;
  for (int32_t method : {0, 7, -3}) {
    ColorMix[0] = 0.5, ColorMix[1] = 0.25, ColorMix[2] = 0;
    rec().BlendMethod = method;
    rec().ResultA = 123;  // ignored
    ASSERT_TRUE(BlendColor());
    EXPECT_DOUBLE_EQ(ColorMix[0], 2.0 / 255);
    EXPECT_DOUBLE_EQ(ColorMix[1], 1.5 / 255);
    EXPECT_DOUBLE_EQ(ColorMix[2], 1.0 / 255);
    // Each further pixel adjusts once more.
    ASSERT_TRUE(BlendColor());
    EXPECT_DOUBLE_EQ(ColorMix[0], (2 * (2.0 / 255) + 1) / 255);
    EXPECT_EQ(ChannelBytes[0], 254);  // cos of a tiny angle
  }
}

// Everything a colour leaves behind: the bytes and the work values a later pixel may read.
struct ColourState {
  double wave[3], mix[3];
  int32_t bytes[3], blendDiff;
  bool operator==(const ColourState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
ColourState CurrentColourState() {
  ColourState s;
  std::memset(&s, 0, sizeof s);
  std::memcpy(s.wave, ColorWave, sizeof s.wave);
  std::memcpy(s.mix, ColorMix, sizeof s.mix);
  std::memcpy(s.bytes, ChannelBytes, sizeof s.bytes);
  s.blendDiff = BlendDiff;
  return s;
}

// Raw values come back often in a picture, and their colour is remembered: a value met again
// must leave the very bytes and work values of its first computation, under every blend
// method, and a change of a colour parameter or of the blend method must not bring back a
// colour of the old settings.
TEST_F(Colouring, RepeatedRawValuesLeaveWhatTheirFirstComputationLeft) {
  const double values[][2] = {{0.1, 0.37}, {0.25, 0.25}, {0.0, -0.0}, {-0.0, 0.0}, {12.345, 0.0625},
                              {-0.8, 40.1}, {3e6, 0}, {1e-300, 5e-324}, {7, 7}};
  for (int32_t method = 1; method <= 6; ++method) {
    SCOPED_TRACE(method);
    rec().BlendMethod = method;
    rec().ColorSaturationR = 90, rec().ColorSaturationG = 90, rec().ColorSaturationB = 200;
    rec().ColorOffsetR = 10, rec().ColorOffsetG = 10, rec().ColorOffsetB = 60;
    rec().ColorStepR = 0.5, rec().ColorStepG = 0.5, rec().ColorStepB = 1.25;
    rec().ColorStartR = 3, rec().ColorStartG = 3, rec().ColorStartB = -20;
    // Settings never used before: every first computation below is a fresh one.
    rec().ColorStartG = 1000 + method;
    Blend(method, 1, 1);
    rec().ColorStartG = 3;
    std::vector<ColourState> first;
    for (const auto& v : values) {
      rec().ResultA = v[0];
      rec().ResultB = v[1];
      ASSERT_TRUE(BlendColor());
      first.push_back(CurrentColourState());
    }
    for (int round = 0; round < 2; ++round) {
      for (size_t i = 0; i < std::size(values); ++i) {
        rec().ResultA = values[i][0];
        rec().ResultB = values[i][1];
        ASSERT_TRUE(BlendColor());
        EXPECT_TRUE(CurrentColourState() == first[i]) << "value " << i << ", round " << round;
        // A pixel of a blend method outside 1 .. 6 goes on from what this one left.
        const int32_t saved = rec().BlendMethod;
        rec().BlendMethod = 0;
        ASSERT_TRUE(BlendColor());
        const ColourState carried = CurrentColourState();
        rec().BlendMethod = saved;
        rec().ResultA = values[i][0];
        rec().ResultB = values[i][1];
        ASSERT_TRUE(BlendColor());
        rec().BlendMethod = 0;
        ASSERT_TRUE(BlendColor());
        EXPECT_TRUE(CurrentColourState() == carried) << "value " << i;
        rec().BlendMethod = saved;
      }
    }
    // Another green offset: the remembered colours of the old one do not come back.
    rec().ColorOffsetG = 70;
    rec().ResultA = values[0][0];
    rec().ResultB = values[0][1];
    ASSERT_TRUE(BlendColor());
    EXPECT_NE(ChannelBytes[1], first[0].bytes[1]);
    rec().ColorOffsetG = 10;
    ASSERT_TRUE(BlendColor());
    EXPECT_TRUE(CurrentColourState() == first[0]);
  }
}

TEST_F(Colouring, ChannelOrders) {
  rec().PicWidth = rec().PicHeight = 8;
  window.bitmap.SetSize(8, 8);
  ChannelBytes[0] = 10, ChannelBytes[1] = 20, ChannelBytes[2] = 30;  // R, G, B
  struct Row {
    int32_t order;
    uint32_t red, green, blue;
  };
  const Row rows[] = {{1, 10, 20, 30}, {2, 20, 30, 10}, {3, 10, 30, 20},
                      {4, 30, 10, 20}, {5, 20, 10, 30}, {6, 30, 20, 10}};
  for (const Row& row : rows) {
    rec().ChannelOrder = row.order;
    PlotPixel(row.order, 0);
    EXPECT_EQ(window.bitmap.Pixel(row.order, 0), (row.red << 16) | (row.green << 8) | row.blue)
        << row.order;
  }
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(Colouring, WrongChannelOrderWritesNothingAndIsReportedOnce) {
  rec().PicWidth = rec().PicHeight = 8;
  window.bitmap.SetSize(8, 8, 0x00ABCDEFu);
  for (int32_t order : {0, 7, -1}) {
    rec().ChannelOrder = order;
    for (int32_t x = 0; x < 8; ++x) PlotPixel(x, 3);
    EXPECT_EQ(window.bitmap.Pixel(0, 3), 0x00ABCDEFu);
    EXPECT_EQ(window.bitmap.Pixel(7, 3), 0x00ABCDEFu);
  }
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "|Wrong coloringorder number");
  RearmColouringMessages();
  PlotPixel(0, 0);
  EXPECT_EQ(window.messages.size(), 2u);
}

TEST_F(Colouring, PutStoredPixelStoresOnlyWhenThePictureFits) {
  ChannelBytes[0] = ChannelBytes[1] = ChannelBytes[2] = 1;
  rec().ResultA = 1.5;
  rec().ResultB = -2.5;
  rec().PicWidth = 1024;
  rec().PicHeight = 768;
  window.bitmap.SetSize(1024, 768);
  StoredValueA[1023][767] = StoredValueB[1023][767] = 0;
  PutStoredPixel(1023, 767);
  EXPECT_EQ(StoredValueA[1023][767], 1.5);
  EXPECT_EQ(StoredValueB[1023][767], -2.5);
  EXPECT_EQ(window.bitmap.Pixel(1023, 767), 0x010101u);
  // x-major: the entry of (x, y) is number x * 768 + y.
  EXPECT_EQ(&StoredValueA[1][0] - &StoredValueA[0][0], 768);

  rec().PicWidth = 1025;
  rec().ResultA = 9;
  window.bitmap.SetSize(1025, 768);
  PutStoredPixel(5, 5);
  EXPECT_NE(StoredValueA[5][5], 9.0);
  EXPECT_EQ(window.bitmap.Pixel(5, 5), 0x010101u);
}

TEST_F(Colouring, CellsOutsideThePictureAreSkipped) {
  rec().PicWidth = 4;
  rec().PicHeight = 4;
  window.bitmap.SetSize(8, 8, 0x00777777u);
  ChannelBytes[0] = ChannelBytes[1] = ChannelBytes[2] = 0;
  rec().ResultA = 42;
  StoredValueA[4][0] = 0;
  PutStoredPixel(4, 0);  // beyond the picture's right edge, inside the bitmap
  PutStoredPixel(0, 4);
  PutStoredPixel(-1, 0);
  PlotPixel(0, -1);
  EXPECT_EQ(window.bitmap.Pixel(4, 0), 0x00777777u);
  EXPECT_EQ(window.bitmap.Pixel(0, 4), 0x00777777u);
  EXPECT_EQ(StoredValueA[4][0], 0.0);
}

TEST_F(Colouring, WritesStayInsideASmallerBitmap) {
  // An opened picture left the bitmap smaller than the picture size.
  rec().PicWidth = 320;
  rec().PicHeight = 240;
  window.bitmap.SetSize(10, 5, 0x00777777u);
  ChannelBytes[0] = ChannelBytes[1] = ChannelBytes[2] = 0;
  rec().ResultA = 6;
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) PutStoredPixel(x, y);
  EXPECT_EQ(window.bitmap.Pixel(9, 4), 0u);
  EXPECT_EQ(StoredValueA[300][200], 6.0);  // the stored results follow the picture size
  window.bitmap.SetSize(0, 0);
  PutStoredPixel(0, 0);  // an empty bitmap takes no write
}

TEST_F(Colouring, FaultBeforeTheColouringIsReportedByIt) {
  // BlendColor tests the flags the pixel raised since it began (e.g. the intensity product).
  rec().BlendMethod = 1;
  std::feraiseexcept(FE_OVERFLOW);
  EXPECT_FALSE(BlendColor());
  ClearFaults();
  // A NaN result reaches the byte rounding: an invalid operation.
  rec().ResultA = NAN;
  EXPECT_FALSE(BlendColor());
}

// A window whose message box leaves floating-point flags behind, as a toolkit may.
class FlagLeavingWindow : public HeadlessWindow {
 public:
  void ShowMessage(const std::string& text, const std::string& title) override {
    HeadlessWindow::ShowMessage(text, title);
    std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  }
};

TEST(ColouringMessages, AMessageBoxDoesNotFaultThePixel) {
  FlagLeavingWindow window;
  RearmColouringMessages();
  ClearFaults();
  TFormulaVars& v = window.state.FormulaVars;
  v.BlendMethod = 6;
  v.ResultA = 3e6;
  v.ResultB = 0;
  EXPECT_TRUE(BlendColor());
  EXPECT_EQ(window.messages.size(), 1u);
  v.ChannelOrder = 9;
  PlotPixel(0, 0);
  EXPECT_EQ(window.messages.size(), 2u);
  EXPECT_FALSE(FaultRaised());
}

}  // namespace
