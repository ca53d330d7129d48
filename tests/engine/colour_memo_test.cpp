// The remembered colours of repeated raw values: a colour that comes from the memory must be
// the colour a fresh computation gives under the settings of the moment, whatever changed in
// between (a colour setting, the blend method, a colouring that ran inside a message box).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "binding.h"
#include "colouring.h"
#include "draw_fractal.h"
#include "fp_faults.h"
#include "headless_window.h"
#include "parameter_file.h"
#include "recolor.h"

namespace {

struct Colour {
  double wave[3], mix[3];
  int32_t bytes[3];
  bool operator==(const Colour& o) const {
    for (int i = 0; i < 3; ++i)
      if (wave[i] != o.wave[i] || mix[i] != o.mix[i] || bytes[i] != o.bytes[i]) return false;
    return true;
  }
};

Colour ColourOf(TFormulaVars& v, double a, double b) {
  v.ResultA = a;
  v.ResultB = b;
  EXPECT_TRUE(BlendColor());
  Colour c;
  for (int i = 0; i < 3; ++i) c.wave[i] = ColorWave[i], c.mix[i] = ColorMix[i], c.bytes[i] = ChannelBytes[i];
  return c;
}

// The thirteen settings a colour depends on besides the raw values.
struct ColourSettings {
  double values[12];
  int32_t method;
  void Apply(TFormulaVars& v) const {
    double* fields[12] = {&v.ColorSaturationR, &v.ColorSaturationG, &v.ColorSaturationB,
                          &v.ColorOffsetR,     &v.ColorOffsetG,     &v.ColorOffsetB,
                          &v.ColorStepR,       &v.ColorStepG,       &v.ColorStepB,
                          &v.ColorStartR,      &v.ColorStartG,      &v.ColorStartB};
    for (int i = 0; i < 12; ++i) *fields[i] = values[i];
    v.BlendMethod = method;
  }
};

// Settings A, then A with one setting changed, colour the same raw values: the second colour
// is the one a fresh computation under the changed settings gives, never A's. The fresh one
// is computed after settings that differ from both in every field, so that it cannot come
// from a memory that overlooks one field.
TEST(ColourMemo, ChangingAnyOneColourSettingGivesTheFreshColour) {
  HeadlessWindow window;
  TFormulaVars& v = window.state.FormulaVars;
  RearmColouringMessages();
  ClearFaults();
  const ColourSettings base{{90, 110, 200, 10, 20, 60, 0.5, 0.75, 1.25, 3, 5, -20}, 3};
  const ColourSettings elsewhere{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1};
  const double a = 0.3721, b = 1.618;
  for (int field = 0; field <= 12; ++field) {
    SCOPED_TRACE(field == 12 ? std::string("blend method") : "colour setting " + std::to_string(field));
    ColourSettings changed = base;
    if (field == 12) changed.method = 5;
    else changed.values[field] += 37.5;

    elsewhere.Apply(v);
    ColourOf(v, a, b);
    changed.Apply(v);
    const Colour fresh = ColourOf(v, a, b);
    elsewhere.Apply(v);
    ColourOf(v, a, b);

    base.Apply(v);
    const Colour before = ColourOf(v, a, b);
    ASSERT_FALSE(before == fresh) << "the change does not alter the colour: no test";
    changed.Apply(v);
    EXPECT_TRUE(ColourOf(v, a, b) == fresh);
  }
  EXPECT_TRUE(window.messages.empty());
}

// Blend method 6's "color bug,..." box runs a message loop in the middle of a pixel; a
// recolouring run inside it overwrites the colour work values. Nothing of that pixel may be
// remembered: after the drawing, a recolouring gives the colours a fresh one gives.
TEST(ColourMemo, AColouringInsideTheColorBugBoxLeavesNoWrongColourBehind) {
  HeadlessWindow window;
  TFormulaVars& v = window.state.FormulaVars;
  LoadFormulaLibrary(&v);
  ASSERT_TRUE(FormulaBound());
  window.caption = (std::filesystem::path(PALVOR_GOLDEN_DIR) / "views" / "nova.qmz").string();
  ReadParameterFile();
  ASSERT_TRUE(window.messages.empty());
  v.PicWidth = 64;
  v.PicHeight = 48;
  v.BlendMethod = 6;
  v.Intensity = 1e9;
  window.RebuildBitmap();
  int nested = 0;
  window.onShowMessage = [&nested](HeadlessWindow&) {
    if (nested++ == 0) Recolor();
  };
  DrawFractal();
  ASSERT_GE(nested, 1) << "the drawing showed no \"color bug,...\" box";
  ASSERT_EQ(window.messages.front(), "|color bug,...");

  Recolor();
  const std::vector<uint32_t> recoloured(window.bitmap.Bits(),
                                         window.bitmap.Bits() + v.PicWidth * v.PicHeight);
  // A fresh recolouring: another colour setting for a moment makes every remembered colour
  // stale.
  const double start = v.ColorStartR;
  v.ColorStartR = start + 1;
  Recolor();
  v.ColorStartR = start;
  Recolor();
  const std::vector<uint32_t> fresh(window.bitmap.Bits(), window.bitmap.Bits() + v.PicWidth * v.PicHeight);
  int differing = 0;
  for (size_t i = 0; i < fresh.size(); ++i) differing += recoloured[i] != fresh[i];
  EXPECT_EQ(differing, 0);
  ClearFaults();
}

}  // namespace
