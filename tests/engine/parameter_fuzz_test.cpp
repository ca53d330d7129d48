// Damaged parameter files: the reader must neither crash nor hand the drawing a value that
// the rest of the program cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "headless_window.h"
#include "number_format.h"
#include "parameter_file.h"
#include "parameter_test_support.h"

namespace {

// Damages a sample parameter file 4000 times and reads each result into a new window. Mutator
// first changes the list of lines, partly with entries from this table, then joins them and may
// change the bytes too. After each read the test checks ranges, finite numbers, flags, texts and
// messages, and counts the outcomes. The seed is fixed, so a reported round meets the same damage
// when the same build runs again.
const char* const Tokens[] = {
    "", " ", "1", "0", "-1", "-0", "true", "nan", "NAN", "inf", "-inf", "INF", "0x1F", "1e5",
    "1E999", "-1E999", "1E-999", "99999999999", "2147483647", "-2147483648", "2147483648",
    "49", "48", "27", "26", "50000", "49999", "1,5", "1.5", "0,05", "1E15", "1E-20",
    "4.94065645841247E-324", "1.79769313486232E308", "1.8E308", "-", "E", ",", ".", "\t1",
};

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  std::string Mutate(std::vector<std::string> lines) {
    const int steps = 1 + Below(4);
    // The list can run empty on the way, by erasing its last line or cutting at index 0, and
    // Below(0) would divide by zero.
    for (int i = 0; i < steps && !lines.empty(); ++i) {
      const std::size_t at = Below(static_cast<int>(lines.size()));
      switch (Below(8)) {
        case 0: lines[at] = Tokens[Below(std::size(Tokens))]; break;
        case 1: lines.erase(lines.begin() + at); break;
        case 2: lines.insert(lines.begin() + at, lines[at]); break;
        case 3: std::swap(lines[at], lines[Below(static_cast<int>(lines.size()))]); break;
        case 4: lines.resize(at); break;
        case 5: lines[at] = RandomBytes(Below(300)); break;
        case 6: lines[at] = ReplaceChar(lines[at], '.', ','); break;
        case 7: lines[at] = std::string(Below(2000), static_cast<char>('0' + Below(10))); break;
      }
    }
    std::string ends[] = {"\r\n", "\n", "\r"};
    // One file in four draws its line end, and a third of those draws give CR LF again, so about
    // five in six keep it.
    const std::string end = Below(4) == 0 ? ends[Below(3)] : "\r\n";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    switch (Below(6)) {
      // The added 1 lets the full length be drawn and keeps the argument above zero for an empty
      // text.
      case 0: bytes.resize(Below(static_cast<int>(bytes.size()) + 1)); break;
      case 1:
        // Counts down to 0 inclusive, so one to eight bytes are overwritten.
        for (int k = Below(8); k >= 0 && !bytes.empty(); --k) {
          bytes[Below(static_cast<int>(bytes.size()))] = static_cast<char>(Below(256));
        }
        break;
      case 2: bytes += RandomBytes(Below(500)); break;
      default: break;
    }
    return bytes;
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  int Below(std::size_t n) { return Below(static_cast<int>(n)); }
  std::string RandomBytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(Below(256));
    return s;
  }

  std::mt19937 random_;
};

bool TextIsSound(const char* text) {
  // The search stops after 100 bytes, so a text without a terminator is not followed further.
  return text == nullptr || strnlen(text, 100) <= 99;
}

TEST(ParameterFuzz, DamagedFilesLeaveADrawableState) {
  ScratchFolder folder;
  const std::string path = folder.File("fuzz.qmz");
  TMainState sample;
  FillSample(sample, 0);
  Mutator mutator(12345);
  int failures = 0, clean = 0, blendMessages = 0;

  for (int round = 0; round < 4000; ++round) {
    const char separator = round % 3 == 0 ? ',' : '.';
    SetDecimalSeparator(separator);
    WriteBytes(path, mutator.Mutate(SplitCrLf(FormatParameterFile(sample, separator))));
    // Writing and reading follow different cycles, so the separators often disagree: round 3
    // writes commas and reads with a point, round 5 the reverse, round 15 uses commas for both.
    SetDecimalSeparator(round % 5 == 0 ? ',' : '.');

    HeadlessWindow w;
    w.caption = path;
    ReadParameterFile();

    const TFormulaVars& v = w.state.FormulaVars;
    ASSERT_LE(v.MaxIterations, 49999) << "round " << round;
    ASSERT_GE(v.FormulaIndex, 0) << "round " << round;
    ASSERT_LE(v.FormulaIndex, 48) << "round " << round;
    ASSERT_LE(v.BlendMethod, 26) << "round " << round;
    for (const FileField& f : FileFields(w.state)) {
      if (f.kind == FileField::Number) {
        ASSERT_TRUE(std::isfinite(*f.number)) << "round " << round << ", line " << f.line;
      } else if (f.kind == FileField::Flag) {
        ASSERT_TRUE(*f.integer == 0 || *f.integer == -1) << "round " << round;
      }
    }
    // FileFields does not list c, so the loop above has not covered it.
    ASSERT_TRUE(std::isfinite(v.c.re) && std::isfinite(v.c.im));
    ASSERT_TRUE(TextIsSound(v.FormulaText) && TextIsSound(v.FormulaName));
    ASSERT_TRUE(w.state.Busy == 0 || w.state.Busy == -1);
    for (const std::string& m : w.messages) {
      if (m == "|Error reading parameter file") {
        ++failures;
      } else if (m == "|blending .gt. 26, setting 1") {
        ++blendMessages;
      } else {
        FAIL() << "unexpected message " << m;
      }
    }
    // A round whose only message is the blend one counts neither as a failure nor as clean.
    if (w.messages.empty()) ++clean;
  }
  SetDecimalSeparator(0);
  // The damage reached both outcomes and the blend check.
  EXPECT_GT(failures, 100);
  EXPECT_GT(clean, 100);
  EXPECT_GT(blendMessages, 0);
}

}  // namespace
