// The three exports: _total, _info's texts, and _formula's preparation (inversion, orbit
// entry -1, dispatch, faults) and its contract on the record and the orbit buffers.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "library_test_support.h"

namespace {

TEST(Total, IsFortyNine) {
  EXPECT_EQ(_total(), 49);
  EXPECT_EQ(_total(), 49);
}

// ---- _info and the catalogue ------------------------------------------------------------

struct TextCase {
  int32_t row;
  const char* expression;
  const char* name;
};

// Texts as the program shows them, trailing blanks included.
TEST(Info, CatalogueTexts) {
  const TextCase cases[] = {
      {0, "z*z+c ", "Mandelbrot Method "},
      {1, "z*z+c ", "Newton Method "},
      {2, "v->z = z-((z4-1)/(4*z3))+c; ", "4th Order Nova "},
      {3, "z = z-(z3-1)/(3*z2)+c;", "3rd Order Nova "},
      {5, "z = z-c2*((z*z2-1)/(3*z2))+v->c;", "Twister Weed "},
      {7, "Phoenix", "i=0.568"},
      {8, "z = z*z*z-aa3*z+b; ", "Cubic CBAP (by Tirvan Moldrake)"},
      {9, "z = z-(z4-z)/(4*z3-z)+v->c;", "Nova Variation"},
      {10, "z = z*z*z-aa3*z+b;", "Cubic (CCAP by Tirvan Moldrake"},
      {11, "z = z-(z4-1)/(4*z3-z)+v->c;", "Nova Variation "},
      {12, "z = z = z-(z4-z2*csin(z))/(4*z3-c2*ccos(z))+v->c;", "12 "},
      {13, "z = z-(z1*z1 - z1*z*c - z*z - zsin)/(4*z*z1 - 3*z1*z - 2*z - zcos) + c;", "13 "},
      {16, "z = z-(z1*z1*c + z1*z + z + c)/(4*z1*z*c + 3*z1 + 1);", "16 "},
      {19, "z = z-(z*z4 + z2*z2*c + c)/(5*z4 + 4*z2*z*c); ", "19 "},
      {21, "z = z-(z1*z1*c-z1*z-z-c-1)/(4*z1*z*c-3*z1-1); ", "21 "},
      {23, "z = z-(z1*z1*c+z1*z+z+c)/(4*z1*z*c+3*z1+1);", "23 "},
      {29, "z = z-cexp_z()/((z4-1-zsin)/(4*z3)-zcos)+c", "29 "},
      {32, "z = z-((z4-z )/(4*z3-1))+c+cexp_c();", "32 "},
      {44, "z = z-((z2*z3-z)/(2*z*z3-1))-c);", "44 "},
      {46, "z = z-((z3*z4-z2-z)/(3*z2*z4-2*z-1))-c;", "46 "},
      {47, "z = z-((z3*z4-z2-z)/(3*z2*z4-2*z-1))-c;", "47 "},
      {48, "z = z-((z4*z5-z3-z2-z-zsin)/(4*z3*z5-3*z2-2*z-1-zcos)) - c;", "48 "},
  };
  for (const TextCase& k : cases) {
    TFormulaVars v;
    SetStartupValues(v);
    v.FormulaIndex = k.row;
    EXPECT_EQ(_info(&v), k.row);
    EXPECT_STREQ(v.FormulaText, k.expression) << "row " << k.row;
    EXPECT_STREQ(v.FormulaName, k.name) << "row " << k.row;
  }
}

struct Texts {
  const char* expression;
  const char* name;
};
Texts InfoOf(int32_t row) {
  TFormulaVars v;
  SetStartupValues(v);
  v.FormulaIndex = row;
  _info(&v);
  return {v.FormulaText, v.FormulaName};
}

// Rows 0/1 and 46/47 hand out one shared expression text; every other text is its own.
TEST(Info, SharedAndDistinctTexts) {
  EXPECT_EQ(InfoOf(0).expression, InfoOf(1).expression);
  EXPECT_EQ(InfoOf(46).expression, InfoOf(47).expression);
  std::set<std::string> names;
  std::set<const char*> expression_pointers;
  for (int32_t row = 0; row < 49; ++row) {
    const Texts t = InfoOf(row);
    ASSERT_NE(t.expression, nullptr);
    ASSERT_NE(t.name, nullptr);
    names.insert(t.name);
    expression_pointers.insert(t.expression);
    EXPECT_EQ(InfoOf(row).name, t.name);  // the same pointer every time
  }
  EXPECT_EQ(names.size(), 49u);
  EXPECT_EQ(expression_pointers.size(), 47u);
  // Names of rows 13 to 48 are the row number and a blank.
  for (int32_t row = 13; row < 49; ++row) EXPECT_EQ(std::string(InfoOf(row).name), std::to_string(row) + " ");
}

TEST(Info, LeavesEveryOtherFieldAlone) {
  TFormulaVars v;
  std::memset(&v, 0x5A, sizeof v);
  v.FormulaIndex = 7;
  TFormulaVars before;
  std::memcpy(&before, &v, sizeof v);
  EXPECT_EQ(_info(&v), 7);
  EXPECT_STREQ(v.FormulaText, "Phoenix");
  EXPECT_STREQ(v.FormulaName, "i=0.568");
  before.FormulaText = v.FormulaText;
  before.FormulaName = v.FormulaName;
  EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
}

// Outside the interface, but it must not read outside the catalogue: the texts stay.
TEST(Info, OutOfRangeIndexLeavesTheTexts) {
  for (int32_t n : {49, 1000, -1, INT_MIN}) {
    TFormulaVars v;
    SetStartupValues(v);
    v.FormulaText = "mine";
    v.FormulaName = "also mine";
    v.FormulaIndex = n;
    EXPECT_EQ(_info(&v), n);
    EXPECT_STREQ(v.FormulaText, "mine");
    EXPECT_STREQ(v.FormulaName, "also mine");
  }
}

// ---- _formula's preparation -------------------------------------------------------------

TEST(Formula, WithoutInversionRecordIsKeptBitForBit) {
  // A formula that writes neither z nor c (9), a negative zero and a tiny value.
  FormulaCall call(9, {-0.0, 1e-300}, {0.25, -0.0}, 5);
  call.Run();
  EXPECT_TRUE(SameBits(call.v.z, TComplex{-0.0, 1e-300}));
  EXPECT_TRUE(SameBits(call.v.c, TComplex{0.25, -0.0}));
  EXPECT_TRUE(SameBits(call.At(-1), TComplex{-0.0, 1e-300}));
}

TEST(Formula, StartValueAtEntryMinusOneBeforeTheFormula) {
  // Formula 2 shifts the record's z in Mandelbrot mode; entry -1 keeps the unshifted value.
  FormulaCall call(2, {0.5, 0.25}, {0, 0}, 3);
  call.Run();
  EXPECT_EQ(call.At(-1).re, 0.5);
  EXPECT_EQ(call.At(-1).im, 0.25);
  EXPECT_FALSE(call.orbit.Written(-2));
}

TEST(Formula, InsideOutInvertsCThenZAndWritesThemBack) {
  // Index 49 computes nothing, so the record shows the inversion alone.
  FormulaCall call(49, {0, 2}, {2, 0}, 5);
  call.v.InsideOut = 1;
  call.Run();
  EXPECT_EQ(call.v.c.re, 0.5);
  EXPECT_EQ(call.v.c.im, 0.0);
  EXPECT_EQ(call.v.z.re, 0.0);
  EXPECT_EQ(call.v.z.im, 0.5);  // the conjugate's reciprocal: not -0.5
  EXPECT_EQ(call.At(-1).im, 0.5);
  // (3, 4) → (3, 4)/25
  FormulaCall other(49, {3, 4}, {-4, 3}, 5);
  other.v.InsideOut = 1;
  other.Run();
  EXPECT_DOUBLE_EQ(other.v.z.re, 0.12);
  EXPECT_DOUBLE_EQ(other.v.z.im, 0.16);
  EXPECT_DOUBLE_EQ(other.v.c.re, -0.16);
  EXPECT_DOUBLE_EQ(other.v.c.im, 0.12);
}

TEST(Formula, InsideOutFeedsTheFormula) {
  // Formula 0 from z = 0.5i, c = 0.5: z_1 = −0.25 + 0.5 = 0.25.
  FormulaCall call(0, {0, 2}, {2, 0}, 0);
  call.v.InsideOut = 1;
  call.Run();
  EXPECT_EQ(call.Count(), 1);
  EXPECT_EQ(call.At(0).im, 0.5);
  EXPECT_EQ(call.At(1).re, 0.25);
  EXPECT_EQ(call.At(1).im, 0.0);
}

// The inversion of 0 is 0/0: the call ends before the record is written back, the fault
// stays raised for the caller, nothing else is written.
TEST(Formula, InsideOutOfZeroFaultsBeforeWritingBack) {
  struct Case {
    TComplex z, c;
  };
  const Case cases[] = {{{0.5, 0.5}, {0, 0}}, {{0, 0}, {2, 0}}, {{0, 0}, {0, 0}}};
  for (const Case& k : cases) {
    FormulaCall call(1, k.z, k.c, 10);
    call.v.InsideOut = 1;
    std::feclearexcept(FE_ALL_EXCEPT);
    call.Run();
    EXPECT_TRUE(std::fetestexcept(FE_INVALID));
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(call.Count(), -1);
    EXPECT_TRUE(SameBits(call.v.z, k.z));
    EXPECT_TRUE(SameBits(call.v.c, k.c));  // c is not written back even when its inversion worked
    EXPECT_FALSE(call.orbit.Written(-1));
    EXPECT_FALSE(call.orbit.Written(0));
  }
}

// Flags raised before the call are the caller's: the library leaves them raised and runs.
TEST(Formula, KeepsTheCallersFlags) {
  FormulaCall call(9, {0.5, 0.5}, {0.25, 0}, 10);
  call.v.InsideOut = 1;
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  call.Run();
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_OVERFLOW));
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_GT(call.Count(), 0);
  EXPECT_EQ(call.v.z.re, 1.0);  // (0.5, 0.5)/0.5
  EXPECT_EQ(call.v.z.im, 1.0);
  EXPECT_EQ(call.v.c.re, 4.0);
}

TEST(Formula, IndexOutOfRangeComputesNothing) {
  for (int32_t n : {49, 100, -1, INT_MIN, INT_MAX}) {
    FormulaCall call(n, {0.1, 0.2}, {0.3, 0.4}, 10);
    call.Run();
    EXPECT_EQ(call.Count(), -1) << n;
    EXPECT_EQ(call.At(-1).re, 0.1);
    EXPECT_EQ(call.At(-1).im, 0.2);
    EXPECT_FALSE(call.orbit.Written(0)) << n;
    EXPECT_FALSE(call.orbit.Written(-2)) << n;
  }
}

// ---- The record and buffer contract, for every formula -----------------------------------

struct Point {
  TComplex z, c;
};

// A point on which formula f iterates for a while without a fault.
Point TypicalPoint() { return {{0.3, 0.2}, {-0.4, 0.55}}; }

// What the library may write: z, c, IterationCount, the texts (only _info) and the orbit.
void ExpectSameResults(FormulaCall& a, FormulaCall& b, int32_t max) {
  EXPECT_EQ(a.Count(), b.Count());
  EXPECT_TRUE(SameBits(a.v.z, b.v.z));
  EXPECT_TRUE(SameBits(a.v.c, b.v.c));
  for (int e = -1 - OrbitBuffers::Guard; e <= max + 1 + OrbitBuffers::Guard && e <= OrbitLastEntry; ++e)
    EXPECT_TRUE(SameBits(a.At(e), b.At(e))) << "entry " << e;
}

// The library reads only its twelve fields: noise in every other byte changes nothing, and
// it writes nothing else.
TEST(FormulaContract, FieldsOutsideTheLibrarysTwelveDoNotMatter) {
  std::mt19937 random(12345);
  for (int32_t f = 0; f < 49; ++f) {
    for (int32_t julia : {0, 1}) {
      for (int32_t inside_out : {0, 1}) {
        const Point p = TypicalPoint();
        FormulaCall clean(f, p.z, p.c, 60, julia);
        clean.v.InsideOut = inside_out;
        FormulaCall noisy(f, p.z, p.c, 60, julia);
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&noisy.v);
        for (size_t i = 0; i < sizeof noisy.v; ++i) bytes[i] = static_cast<unsigned char>(random());
        noisy.v.z = p.z;
        noisy.v.c = p.c;
        noisy.v.OrbitRe = noisy.orbit.Re();
        noisy.v.OrbitIm = noisy.orbit.Im();
        noisy.v.Bailout = clean.v.Bailout;
        noisy.v.MaxIterations = 60;
        noisy.v.FormulaIndex = f;
        noisy.v.JuliaMode = julia;
        noisy.v.InsideOut = inside_out;
        TFormulaVars before;
        std::memcpy(&before, &noisy.v, sizeof before);
        clean.Run();
        noisy.Run();
        SCOPED_TRACE(testing::Message() << "formula " << f << " julia " << julia << " inside-out " << inside_out);
        ExpectSameResults(clean, noisy, 60);
        // Nothing else in the record changed.
        before.z = noisy.v.z;
        before.c = noisy.v.c;
        before.IterationCount = noisy.v.IterationCount;
        EXPECT_EQ(std::memcmp(&before, &noisy.v, sizeof before), 0);
      }
    }
  }
}

// The limit: IterationCount = S with 0 ≤ S ≤ MaxIterations + 1; no entry above
// MaxIterations + 1 and none below -1 is written.
TEST(FormulaContract, CountsAndEntriesStayWithinTheLimit) {
  for (int32_t f = 0; f < 49; ++f) {
    for (int32_t max : {-5, -1, 0, 1, 7}) {
      const Point p = TypicalPoint();
      FormulaCall call(f, p.z, p.c, max);
      call.Run();
      SCOPED_TRACE(testing::Message() << "formula " << f << " max " << max);
      const int32_t s = call.Count();
      EXPECT_GE(s, 0);
      EXPECT_LE(s, std::max(max, -1) + 1);
      if (max == 0 && f != 0) {
        EXPECT_EQ(s, 1);  // exactly one step
      }
      if (max < 0) {
        EXPECT_EQ(s, 0);
      }
      EXPECT_FALSE(call.orbit.Written(std::max(max, -1) + 2));
      EXPECT_FALSE(call.orbit.Written(-2));
    }
  }
}

// Shapes A and B store z_S at entry S; shape C stores z_1 .. z_S at entries 0 .. S − 1.
TEST(FormulaContract, ShapeOfTheOrbit) {
  for (int32_t f = 0; f < 49; ++f) {
    const bool shape_c = (f >= 2 && f <= 12) || f >= 29;
    for (int32_t max : {-1, 0, 5}) {
      const Point p = TypicalPoint();
      FormulaCall call(f, p.z, p.c, max);
      call.Run();
      SCOPED_TRACE(testing::Message() << "formula " << f << " max " << max);
      const int32_t s = call.Count();
      if (shape_c) {
        EXPECT_FALSE(call.orbit.Written(s));
        if (s > 0) {
          EXPECT_TRUE(call.orbit.Written(s - 1));
        }
      } else {
        EXPECT_TRUE(call.orbit.Written(s));
        EXPECT_FALSE(call.orbit.Written(s + 1));
        EXPECT_TRUE(SameBits(call.At(s), call.v.z));  // the record's z is z_S
      }
    }
  }
}

// MaxIterations 49,999: a point that runs to the limit writes entry 50,000 in shapes A and B
// (49,999 in shape C) and nothing beyond the buffer.
TEST(FormulaContract, LargestLimitFillsTheBufferExactly) {
  struct Case {
    int32_t formula;
    Point p;
    int32_t last_entry;
  };
  const Case cases[] = {
      {0, {{0, 0}, {0, 0}}, 50000},   // never escapes
      {1, {{0, 0}, {-1, 0}}, 50000},  // period 2: never converges
      {8, {{0, 0}, {1, 0}}, 49999},   // no converged test
  };
  for (const Case& k : cases) {
    FormulaCall call(k.formula, k.p.z, k.p.c, MaxIterationLimit);
    call.v.Bailout = 4;
    call.Run();
    SCOPED_TRACE(testing::Message() << "formula " << k.formula);
    EXPECT_EQ(call.Count(), 50000);
    EXPECT_TRUE(call.orbit.Written(k.last_entry));
    for (int e = k.last_entry + 1; e <= OrbitLastEntry + OrbitBuffers::Guard; ++e)
      EXPECT_FALSE(call.orbit.Written(e)) << e;
    for (int e = -1 - OrbitBuffers::Guard; e < -1; ++e) EXPECT_FALSE(call.orbit.Written(e)) << e;
    EXPECT_TRUE(SameBits(call.At(-1), k.p.z));
  }
}

// No value passes from one call to the next: a call gives the same result after any other.
TEST(FormulaContract, CallsAreSelfContained) {
  const Point p = TypicalPoint();
  for (int32_t f = 0; f < 49; ++f) {
    FormulaCall first(f, p.z, p.c, 30);
    first.Run();
    FormulaCall other((f * 17 + 5) % 49, {1.7, -0.9}, {0.2, 0.8}, 30);
    other.Run();
    FormulaCall again(f, p.z, p.c, 30);
    again.Run();
    SCOPED_TRACE(testing::Message() << "formula " << f);
    ExpectSameResults(first, again, 30);
  }
}

}  // namespace
