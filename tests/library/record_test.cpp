/*
 * Checks that SetStartupValues overwrites a whole record whatever it held before. Named fields are
 * compared first, so a wrong default shows up by value, then the full record is compared byte by
 * byte to catch fields the list leaves out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "formula_record.h"

// A fresh record holds the start-up values and zero everywhere else.
TEST(FormulaRecord, StartupValues) {
  TFormulaVars v;
  // Without this non-zero fill, a field that SetStartupValues skips could hold zero by chance and
  // pass.
  std::memset(&v, 0xAB, sizeof v);
  SetStartupValues(v);
  EXPECT_EQ(v.Bailout, 1000000000);
  EXPECT_EQ(v.MaxIterations, 32);
  EXPECT_EQ(v.FormulaIndex, 1);
  EXPECT_EQ(v.RenderMethod, 3);
  EXPECT_EQ(v.BlendMethod, 1);
  EXPECT_EQ(v.ChannelOrder, 1);
  EXPECT_EQ(v.Reserved19, 1);
  EXPECT_EQ(v.Strands, 0.15);
  EXPECT_EQ(v.PowerFactor, 2.0);
  // A failure in these loops prints the value, not which field held it.
  for (double d : {v.Intensity, v.Factor4, v.Factor5, v.ColorStepR, v.ColorStepG, v.ColorStepB}) EXPECT_EQ(d, 1.0);
  for (double d : {v.ColorStartR, v.ColorStartG, v.ColorStartB}) EXPECT_EQ(d, 0.0);
  for (double d : {v.ColorSaturationR, v.ColorSaturationG, v.ColorSaturationB, v.ColorOffsetR, v.ColorOffsetG,
                   v.ColorOffsetB})
    EXPECT_EQ(d, 127.0);
  EXPECT_EQ(v.PicWidth, 320);
  EXPECT_EQ(v.PicHeight, 240);

  // Everything else is zero: compare with a record built by hand from zero bytes.
  TFormulaVars expected;
  std::memset(&expected, 0, sizeof expected);
  expected.Bailout = 1000000000;
  expected.MaxIterations = 32;
  expected.FormulaIndex = 1;
  expected.RenderMethod = 3;
  expected.BlendMethod = 1;
  expected.ChannelOrder = 1;
  expected.Reserved19 = 1;
  expected.Strands = 0.15;
  expected.PowerFactor = 2.0;
  expected.Intensity = expected.Factor4 = expected.Factor5 = 1.0;
  expected.ColorStepR = expected.ColorStepG = expected.ColorStepB = 1.0;
  expected.ColorSaturationR = expected.ColorSaturationG = expected.ColorSaturationB = 127.0;
  expected.ColorOffsetR = expected.ColorOffsetG = expected.ColorOffsetB = 127.0;
  expected.PicWidth = 320;
  expected.PicHeight = 240;
  // Stricter than the checks above: -0.0 equals 0.0 there but differs here in its sign bit.
  EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0);
}
