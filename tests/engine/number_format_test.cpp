#include "number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "fp_faults.h"

namespace {

struct Formatted {
  double value;
  const char* text;
};

// The writer's general format, worked out digit by digit: 15 significant digits, trailing
// zeros dropped, plain from 0.0001 up to below 1e15 (after rounding), else d.dddE[-]x.
TEST(NumberFormat, WritesTheGeneralFormat) {
  const Formatted cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {2.0, "2"},
      {127.0, "127"},
      {0.05, "0.05"},
      {-1.75, "-1.75"},
      {123.456, "123.456"},
      {1000.0, "1000"},
      {1e14, "100000000000000"},
      {999999999999999.0, "999999999999999"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {9.9e-5, "9.9E-5"},
      {9.99999999999999e-5, "9.99999999999999E-5"},
      {1e-5, "1E-5"},
      {1e-20, "1E-20"},
      {-2.5e-7, "-2.5E-7"},
      {1e15, "1E15"},
      {2.5e15, "2.5E15"},
      {-2.5e15, "-2.5E15"},
      {1e100, "1E100"},
      // 15-digit rounding.
      {2.0 / 3.0, "0.666666666666667"},
      {-2.0 / 3.0, "-0.666666666666667"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0000000000000002, "1"},
      {1234567.891, "1234567.891"},
      {123456789012345678.0, "1.23456789012346E17"},
      // 999999999999999.875 rounds to 1.00000000000000E15: the rounded magnitude decides.
      {999999999999999.9, "1E15"},
      {1000000000000002.0, "1E15"},
      // An exact half in the 16th digit rounds up: 2^-22 = 2.384185791015625E-7.
      {std::ldexp(1.0, -22), "2.38418579101563E-7"},
      {-std::ldexp(1.0, -22), "-2.38418579101563E-7"},
      // At the top of the range the 15 digits are cut, not rounded up past the largest
      // value: 1.79769313486232E308 would not read back.
      {std::numeric_limits<double>::max(), "1.79769313486231E308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486231E308"},
      {1.797693134862315e308, "1.79769313486231E308"},
      {1.79769313486231e308, "1.79769313486231E308"},
      {1.79769313486230e308, "1.7976931348623E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
  };
  for (const Formatted& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, '.'), c.text) << "value " << c.value;
  }
}

TEST(NumberFormat, UsesTheGivenSeparator) {
  EXPECT_EQ(FormatNumber(0.05, ','), "0,05");
  EXPECT_EQ(FormatNumber(-1.75, ','), "-1,75");
  EXPECT_EQ(FormatNumber(2.5e15, ','), "2,5E15");
  EXPECT_EQ(FormatNumber(127.0, ','), "127");
  EXPECT_EQ(FormatNumber(1e-20, ','), "1E-20");
}

// Values outside the range are written as values that read back: infinities as the largest
// value, a NaN as 0. The parser itself still refuses those words.
TEST(NumberFormat, WritesNonFiniteValuesAsValuesThatReadBack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatNumber(nan, '.'), "0");
  EXPECT_EQ(FormatNumber(inf, '.'), "1.79769313486231E308");
  EXPECT_EQ(FormatNumber(-inf, '.'), "-1.79769313486231E308");
  double v = 5;
  for (const char* text : {"NAN", "INF", "-INF"}) EXPECT_FALSE(ParseNumber(text, '.', v)) << text;
  EXPECT_EQ(v, 5);
}

// The ends of the range: the largest values, the smallest normal and subnormal values and
// both zeros are written so that they read back, to the same text and (above the subnormals)
// to 15 digits.
TEST(NumberFormat, ReadsBackAtTheEndsOfTheRange) {
  using limits = std::numeric_limits<double>;
  const double max = limits::max(), normal = limits::min(), tiny = limits::denorm_min();
  const double values[] = {max,
                           std::nextafter(max, 0.0),
                           1.797693134862315e308,
                           normal,
                           std::nextafter(normal, 1.0),
                           std::nextafter(normal, 0.0),  // the largest subnormal
                           tiny,
                           2 * tiny,
                           0.0};
  for (const char separator : {'.', ','}) {
    for (const double magnitude : values) {
      for (const double value : {magnitude, -magnitude}) {
        const std::string text = FormatNumber(value, separator);
        double back = 7;
        ASSERT_TRUE(ParseNumber(text, separator, back)) << value << " written " << text;
        EXPECT_EQ(FormatNumber(back, separator), text);
        EXPECT_EQ(std::signbit(back), std::signbit(value) && value != 0) << text;
        if (std::fabs(value) >= normal) {
          EXPECT_LE(std::fabs(back - value), 5e-15 * std::fabs(value)) << text;
        } else if (value != 0) {
          EXPECT_NE(back, 0) << text;
        }
      }
    }
  }
}

TEST(NumberFormat, ParsesTheWritersForms) {
  const Formatted cases[] = {
      {2.0, "2"},       {-1.75, "-1.75"},   {0.05, "0.05"},  {1e-20, "1E-20"},
      {2.5e15, "2.5E15"}, {0.0001, "0.0001"}, {7.0, "007"},   {-2.5e-7, "-2.5E-7"},
      {0.666666666666667, "0.666666666666667"}, {4.94065645841247e-324, "4.94065645841247E-324"},
  };
  for (const Formatted& c : cases) {
    double v = -99;
    ASSERT_TRUE(ParseNumber(c.text, '.', v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double v = 0;
  ASSERT_TRUE(ParseNumber("-0", '.', v));
  EXPECT_TRUE(v == 0 && std::signbit(v));
  ASSERT_TRUE(ParseNumber("0,05", ',', v));
  EXPECT_EQ(v, 0.05);
  ASSERT_TRUE(ParseNumber("-2,5E-7", ',', v));
  EXPECT_EQ(v, -2.5e-7);
}

TEST(NumberFormat, RefusesEverythingElse) {
  const char* refused[] = {
      "", "-", " 1", "1 ", "+1", "1.", ".5", "-.5", "1e5", "1E", "1E+5", "1E-", "E5",
      "nan", "NAN", "inf", "Infinity", "0x10", "0X1p3", "1.2.3", "--1", "1E5.5", "1-", "1,5",
      "1E400", "-1E400", "1E-400", "1\t", "1\r", "\xEF\xBB\xBF" "1",
  };
  for (const char* text : refused) {
    double v = 42;
    EXPECT_FALSE(ParseNumber(text, '.', v)) << '"' << text << '"';
    EXPECT_EQ(v, 42) << text;
  }
  double v = 42;
  EXPECT_FALSE(ParseNumber("1.5", ',', v));  // with ',' the point is no separator
  EXPECT_FALSE(ParseNumber("1,5", '.', v));
}

TEST(NumberFormat, ParsesIntegersWithin32Bits) {
  struct IntCase {
    const char* text;
    int32_t value;
  };
  const IntCase accepted[] = {
      {"0", 0}, {"-1", -1}, {"49999", 49999}, {"00012", 12},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
  };
  for (const IntCase& c : accepted) {
    int32_t v = 5;
    ASSERT_TRUE(ParseInteger(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  const char* refused[] = {"", "-", "+1", " 1", "1 ", "1.0", "1,0", "1E3", "0x1A", "1a",
                           "2147483648", "-2147483649", "99999999999999999999", "--1"};
  for (const char* text : refused) {
    int32_t v = 5;
    EXPECT_FALSE(ParseInteger(text, v)) << text;
    EXPECT_EQ(v, 5) << text;
  }
}

// Whatever the writer writes, the parser reads back to the same 15 digits.
TEST(NumberFormat, ReadsBackWhatItWritesTo15Digits) {
  // A random bit pattern may be a signalling NaN, and testing it raises the invalid-operation
  // flag: the test leaves the flags as it found them.
  const FaultShield flagsKept;
  std::mt19937_64 random(20240517);
  for (const char separator : {'.', ','}) {
    for (int i = 0; i < 20000; ++i) {
      double value;
      if (i % 2 == 0) {  // any finite bit pattern
        const uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
      } else {  // the magnitudes parameter files hold
        const double fraction = std::uniform_real_distribution<double>(-1, 1)(random);
        value = std::ldexp(fraction, static_cast<int>(random() % 121) - 60);
      }
      const std::string text = FormatNumber(value, separator);
      double back = 0;
      ASSERT_TRUE(ParseNumber(text, separator, back)) << text;
      EXPECT_EQ(FormatNumber(back, separator), text);
      // Half a unit of the 15th digit, plus half a unit of the 18th (the digits are rounded
      // twice) and the rounding of the text to a double.
      if (std::fabs(value) >= std::numeric_limits<double>::min()) {
        EXPECT_LE(std::fabs(back - value), 5.12e-15 * std::fabs(value)) << text;
      }
    }
  }
}

TEST(NumberFormat, SeparatorFollowsTheCLibraryUnlessSet) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  SetDecimalSeparator(0);
  EXPECT_EQ(DecimalSeparator(), '.');
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  SetDecimalSeparator('7');  // a digit cannot separate anything: back to the locale's
  EXPECT_EQ(DecimalSeparator(), '.');
  SetDecimalSeparator(0);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
