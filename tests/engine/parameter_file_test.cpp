#include "parameter_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

#include "engine_unit_state.h"
#include "headless_window.h"
#include "../file_size_limit.h"
#include "../named_pipe.h"
#include "number_format.h"
#include "parameter_test_support.h"

namespace {

// The headless window records a message as "title|text", so the leading bar stands for a box with
// an empty title.
constexpr char ReadError[] = "|Error reading parameter file";
constexpr char BlendMessage[] = "|blending .gt. 26, setting 1";

class ParameterFile : public ::testing::Test {
 protected:
  // The separator is global to the process. Fixing it to '.' keeps the expected texts independent
  // of the locale, and the 0 in TearDown hands the choice back to the C library for later tests.
  void SetUp() override { SetDecimalSeparator('.'); }
  void TearDown() override { SetDecimalSeparator(0); }

  // The sample file of `variant` as lines, written with '.'.
  static std::vector<std::string> SampleLines(int variant = 0) {
    TMainState s;
    FillSample(s, variant);
    return SplitCrLf(FormatParameterFile(s, '.'));
  }

  // Reads `bytes` as the parameter file "pic.qmz" into the window's state.
  void Read(HeadlessWindow& w, const std::string& bytes) {
    // The window passed in must be the one attached last, because ReadParameterFile takes no
    // argument and works on the attached window. Caption and title are set before the call, since
    // a reading that succeeds replaces both with the bare name "pic".
    const std::string path = folder.File("pic.qmz");
    WriteBytes(path, bytes);
    w.caption = path;
    w.title = "PARAM";
    ReadParameterFile();
  }

  // The test framework builds a new fixture object for each test, so every test has a folder
  // member of its own. The tests that list or count the folder's entries rely on finding just what
  // they put there.
  ScratchFolder folder;
};

// What a field of the file holds, as its line shows it.
std::string Shown(const FileField& f) {
  // Numbers are compared through their written text, so two values that agree to 15 digits count
  // as equal here. Tests that need bit equality compare the fields themselves.
  if (f.kind == FileField::Number) return FormatNumber(*f.number, '.');
  // The reader stores a set flag as -1 while the file holds 1, so any non-zero value shows as "1".
  if (f.kind == FileField::Flag) return *f.integer ? "1" : "0";
  return std::to_string(*f.integer);
}

TEST_F(ParameterFile, WriterPutsEveryFieldOnItsLine) {
  TMainState s;
  FillSample(s, 0);
  const std::string text = FormatParameterFile(s, '.');
  const std::vector<std::string> lines = SplitCrLf(text);
  // This has to be an ASSERT, because the checks below index the lines directly and a shorter
  // vector would be read past its end.
  ASSERT_EQ(lines.size(), 190u);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  // The reader takes a lone CR or LF as a line end too, so one inside a text would push every
  // later field off its line.
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);

  EXPECT_EQ(lines[0], "Palvor");
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[4], "z := z^2 + c   ");  // blanks at the end stay
  EXPECT_EQ(lines[5], "Mandelbrot, classic");
  EXPECT_EQ(lines[6], "reservedtitle");
  // This loop covers the numbers, integers and flags. The texts have no entry of these kinds,
  // which is why they are checked by hand above.
  for (const FileField& f : FileFields(s)) EXPECT_EQ(lines[f.line - 1], Shown(f)) << "line " << f.line;
  // Spot checks against the format's own examples.
  s.FormulaVars.Strands = 0.05;
  s.FormulaVars.Magnification = 2.5e15;
  s.FormulaVars.ColorStartG = 1e-20;
  s.Reserved175To186[0] = -1;
  const std::vector<std::string> spot = SplitCrLf(FormatParameterFile(s, ','));
  EXPECT_EQ(spot[25], "0,05");
  EXPECT_EQ(spot[7], "2,5E15");
  EXPECT_EQ(spot[13], "1E-20");
  EXPECT_EQ(spot[174], "1");
}

TEST_F(ParameterFile, WriterWritesMissingTextsAsEmptyLines) {
  // A fresh state has no formula texts. Their lines must still be written, though empty, because
  // fields are found by position and the total has to stay at 190.
  TMainState s;
  const std::vector<std::string> lines = SplitCrLf(FormatParameterFile(s, '.'));
  ASSERT_EQ(lines.size(), 190u);
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "");
}

TEST_F(ParameterFile, ReaderTakesEveryLineIntoItsField) {
  // The file is made from the field table, not by the writer.
  TMainState source;
  FillSample(source, 1);
  // No line may stay empty, since an empty one would end the data and the following fields would
  // keep old values or take defaults. The fixed lines are filled by hand and the field table has
  // to supply all the others.
  std::vector<std::string> lines(190);
  lines[0] = "Palvor";
  lines[3] = "0";
  lines[4] = "expression";
  lines[5] = "name";
  lines[6] = "reservedtitle";
  for (const FileField& f : FileFields(source)) lines[f.line - 1] = Shown(f);

  HeadlessWindow w;
  // This global outlives the windows, so it is set first; otherwise a value left by an earlier
  // test could pass for one the reader stored.
  LastFormulaIndex = 0;
  Read(w, JoinCrLf(lines));
  EXPECT_TRUE(w.messages.empty());
  for (const FileField& f : FileFields(w.state)) {
    const std::string& text = lines[f.line - 1];
    if (f.kind == FileField::Number) {
      double expected = 0;
      ASSERT_TRUE(ParseNumber(text, '.', expected));
      EXPECT_EQ(*f.number, expected) << "line " << f.line;
    } else if (f.kind == FileField::Flag) {
      // Flags are checked in memory and not through Shown, which would accept any non-zero value
      // as set.
      EXPECT_EQ(*f.integer, text == "1" ? -1 : 0) << "line " << f.line;
    } else {
      EXPECT_EQ(std::to_string(*f.integer), text) << "line " << f.line;
    }
  }
  const TFormulaVars& v = w.state.FormulaVars;
  EXPECT_STREQ(v.FormulaText, "expression");
  EXPECT_STREQ(v.FormulaName, "name");
  // The reader also copies the Julia constant it has read into c, so both parts must match
  // exactly.
  EXPECT_EQ(v.c.re, v.JuliaC.re);
  EXPECT_EQ(v.c.im, v.JuliaC.im);
  // The end steps.
  EXPECT_EQ(w.state.Busy, 0);
  // After a complete reading the busy mark is cleared, the formula index is remembered, the two
  // toolbar edits follow the new values, and caption and title drop the folder and the extension:
  // ".../pic.qmz" becomes "pic".
  EXPECT_EQ(LastFormulaIndex, v.FormulaIndex);
  EXPECT_EQ(w.detailsSpinEdit, v.MaxIterations);
  EXPECT_EQ(w.intensitySpinEdit, v.Intensity);
  EXPECT_EQ(w.caption, "pic");
  EXPECT_EQ(w.title, "pic");
}

TEST_F(ParameterFile, WriteAndReadRestoreEveryFieldTo15Digits) {
  TMainState original;
  FillSample(original, 0);
  // The sum is 0.30000000000000004 in binary. It is written as "0.3" in 15 digits, so it reads
  // back as the double 0.3, which is what the check on c.im below expects.
  original.FormulaVars.JuliaC = {-0.75, 0.1 + 0.2};
  const std::string path = folder.File("round.qmz");
  ASSERT_TRUE(WriteParameterFile(path, original));
  EXPECT_EQ(ReadBytes(path), FormatParameterFile(original, '.'));

  HeadlessWindow w;
  FillSample(w.state, 1);
  w.caption = path;
  ReadParameterFile();
  EXPECT_TRUE(w.messages.empty());

  std::vector<FileField> before = FileFields(original);
  std::vector<FileField> after = FileFields(w.state);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int line = before[i].line;
    if (before[i].kind == FileField::Number) {
      const double a = *before[i].number, b = *after[i].number;
      // Rounding to 15 digits moves a value by at most half a unit of the last digit. That weighs
      // most just above a power of ten: near 1.00000000000000 the unit is 1e-14, so the error is
      // up to 5e-15 of the value. For a zero the bound is 0, so it must come back as zero.
      EXPECT_LE(std::fabs(a - b), 5e-15 * std::fabs(a)) << "line " << line;
      EXPECT_EQ(FormatNumber(a, '.'), FormatNumber(b, '.')) << "line " << line;
    } else {
      EXPECT_EQ(*before[i].integer, *after[i].integer) << "line " << line;
    }
  }
  EXPECT_STREQ(w.state.FormulaVars.FormulaText, original.FormulaVars.FormulaText);
  EXPECT_STREQ(w.state.FormulaVars.FormulaName, original.FormulaVars.FormulaName);
  EXPECT_EQ(w.state.FormulaVars.c.re, -0.75);
  EXPECT_EQ(w.state.FormulaVars.c.im, 0.3);
  EXPECT_EQ(w.caption, "round");
}

// Whatever state the writer writes reads back without an error: numbers at the ends of the
// 64-bit range (and beyond it) in every number line.
TEST_F(ParameterFile, FilesWithExtremeValuesReadBack) {
  using limits = std::numeric_limits<double>;
  const double extremes[] = {limits::max(),        -limits::max(),       limits::min(),
                             -limits::min(),       limits::denorm_min(), -limits::denorm_min(),
                             -0.0,                 limits::infinity(),   -limits::infinity(),
                             limits::quiet_NaN(),  std::nextafter(limits::min(), 0.0)};
  for (const char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    TMainState original;
    FillSample(original, 0);
    std::size_t k = 0;
    for (const FileField& f : FileFields(original)) {
      // The eleven extremes are dealt out in turn over the number fields, starting again after the
      // last. The first number field, Magnification, therefore gets the largest double, which the
      // check on it below depends on.
      if (f.kind == FileField::Number) *f.number = extremes[k++ % std::size(extremes)];
    }
    const std::string path = folder.File("extreme.qmz");
    ASSERT_TRUE(WriteParameterFile(path, original));
    HeadlessWindow w;
    FillSample(w.state, 1);
    w.caption = path;
    ReadParameterFile();
    EXPECT_TRUE(w.messages.empty()) << separator;
    // The texts are compared because the values need not match: an infinity is written as the
    // largest value and a NaN as 0. Writing the state again must still give the same bytes.
    EXPECT_EQ(FormatParameterFile(w.state, separator), ReadBytes(path)) << separator;
    EXPECT_EQ(w.state.FormulaVars.Magnification, 1.79769313486231e308);  // the first number line
    EXPECT_EQ(w.state.Busy, 0);
  }
}

// Defaults of the lines that take one when the data has ended, by line.
const std::map<int, double> DefaultsAtEnd = {
    {21, 1},   {22, 1},   {23, 2.0}, {24, 2.0}, {25, 8.0}, {26, 0.05}, {27, 4},
    {28, 0},   {29, 0},   {30, 0},   {31, 0},   {32, 0},   {33, 0},    {34, 127},
    {35, 127}, {36, 127}, {37, 127}, {38, 127}, {39, 127}, {40, 1},    {41, 1},
    {42, 0},   {43, 2.0}, {187, -1},
};

TEST_F(ParameterFile, FileEndingAfterLine20GivesTheDefaultsAndKeepsTheRest) {
  std::vector<std::string> lines = SampleLines(0);
  lines.resize(20);
  TMainState fileState, oldState;
  FillSample(fileState, 0);
  FillSample(oldState, 1);

  HeadlessWindow w;
  FillSample(w.state, 1);
  Read(w, JoinCrLf(lines));
  EXPECT_TRUE(w.messages.empty());

  const std::vector<FileField> read = FileFields(w.state), file = FileFields(fileState),
                               old = FileFields(oldState);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const int line = read[i].line;
    // This yields the raw value, so a set flag counts as -1 here, as in the table of defaults. A
    // 32-bit integer fits a double exactly, so one comparison serves all kinds.
    const auto value = [](const FileField& f) { return f.number ? *f.number : *f.integer; };
    if (line <= 20) {
      // Values that came through the file are compared as text, because they were rounded to 15
      // digits on the way.
      EXPECT_EQ(Shown(read[i]), Shown(file[i])) << "line " << line;
    } else if (DefaultsAtEnd.count(line)) {
      EXPECT_EQ(value(read[i]), DefaultsAtEnd.at(line)) << "line " << line;
    } else {
      EXPECT_EQ(value(read[i]), value(old[i])) << "line " << line;  // untouched, bit for bit
    }
  }
  EXPECT_EQ(w.state.FormulaVars.c.re, 0);
  EXPECT_EQ(w.state.FormulaVars.c.im, 0);
  EXPECT_EQ(w.state.Busy, 0);
  EXPECT_EQ(LastFormulaIndex, fileState.FormulaVars.FormulaIndex);
  EXPECT_EQ(w.intensitySpinEdit, 2.0);
}

TEST_F(ParameterFile, EmptyLine9EndsTheDataUntilLine21ReArms) {
  TMainState fileState;
  FillSample(fileState, 0);
  // The lines that the shifted reading takes as integers hold whole numbers.
  TFormulaVars& f = fileState.FormulaVars;
  // An integer line accepts whole numbers alone, so a fraction in one of these places would end
  // the reading with an error message before the shift could be checked.
  f.XMax = 3;         // file line 10 -> ChannelOrder
  f.ColorStartB = 4;  // 15 -> Bailout
  f.ColorStepR = 1;   // 16 -> JuliaMode
  f.ColorStepG = 0;   // 17 -> JuliaTaken
  f.ColorStepB = 1;   // 18 -> InsideOut
  std::vector<std::string> lines = SplitCrLf(FormatParameterFile(fileState, '.'));
  lines[8] = "";

  HeadlessWindow w;
  FillSample(w.state, 1);
  TMainState old;
  FillSample(old, 1);
  Read(w, JoinCrLf(lines));
  const TFormulaVars& v = w.state.FormulaVars;
  EXPECT_TRUE(w.messages.empty());
  EXPECT_EQ(FormatNumber(v.Magnification, '.'), lines[7]);  // line 8 was read
  EXPECT_EQ(v.CenterX, old.FormulaVars.CenterX);  // 9 to 20 kept
  EXPECT_EQ(v.YMax, old.FormulaVars.YMax);
  EXPECT_EQ(v.MaxIterations, old.FormulaVars.MaxIterations);
  EXPECT_EQ(v.BlendMethod, 1);   // 21: default, re-armed
  EXPECT_EQ(v.ChannelOrder, 3);  // 22: the file's line 10
  EXPECT_EQ(v.Intensity, std::stod(lines[10]));  // 23: the file's line 11
  EXPECT_EQ(v.Bailout, 4);
  EXPECT_EQ(v.JuliaMode, 1);
  EXPECT_EQ(v.JuliaTaken, 0);
  EXPECT_EQ(v.InsideOut, 1);
  EXPECT_EQ(w.state.Busy, 0);
}

// An empty line ends the data; lines that keep their field read nothing further, re-arming
// lines read on from the next line of the file, so later lines may come out shifted.
TEST_F(ParameterFile, EmptyLineInTheMiddleKeepsOrReArms) {
  const struct {
    int emptyLine;
    int firstReadAgain;  // the first reader line that takes a line of the file again
    int shift;           // ... namely file line (reader line - shift)
  } cases[] = {
      {21, 22, 0},    // default 1, re-arm
      {49, 50, 0},    // re-arm, field kept
      {100, 101, 0},  // one of the pairs: re-arm, field kept
      {52, 54, 1},    // keep; 53 re-arms without reading; 54 reads the file's line 53
      {44, 50, 5},    // keep 44 to 48; 49 re-arms; 50 reads the file's line 45
      {173, 191, 0},  // keep to the end, but line 187 is set
      {175, 191, 0},
      {187, 191, 0},
  };
  const std::vector<std::string> lines = SampleLines(0);
  for (const auto& c : cases) {
    std::vector<std::string> damaged = lines;
    damaged[c.emptyLine - 1] = "";
    HeadlessWindow w;
    FillSample(w.state, 1);
    TMainState old;
    FillSample(old, 1);
    Read(w, JoinCrLf(damaged));
    EXPECT_TRUE(w.messages.empty()) << c.emptyLine;

    const std::vector<FileField> read = FileFields(w.state), kept = FileFields(old);
    for (std::size_t i = 0; i < read.size(); ++i) {
      const FileField& f = read[i];
      std::string expected;
      if (f.line < c.emptyLine) {
        // Fields before the damage come from the file unchanged. Those between the empty line and
        // firstReadAgain fall to the last branches below, which hold the defaults and the kept
        // values.
        expected = lines[f.line - 1];
      } else if (f.line >= c.firstReadAgain) {
        // The file's line, converted as this reader line converts.
        const std::string& text = lines[f.line - c.shift - 1];
        // After a shift a flag line may meet the text of another kind of field. Anything but "1"
        // clears the flag, and that is no error.
        if (f.kind == FileField::Flag) {
          expected = text == "1" ? "1" : "0";
        } else if (f.kind == FileField::Number) {
          // A shifted number line may meet the text of an integer or a flag, so the text is parsed
          // and written again to get the form Shown gives.
          double value = 0;
          ASSERT_TRUE(ParseNumber(text, '.', value));
          expected = FormatNumber(value, '.');
        } else {
          expected = text;
        }
      } else if (f.line == 21) {
        expected = "1";
      } else if (f.line == 187) {
        // The default of this flag is -1, which Shown gives as "1".
        expected = "1";
      } else {
        expected = Shown(kept[i]);
      }
      EXPECT_EQ(Shown(f), expected) << "empty line " << c.emptyLine << ", line " << f.line;
    }
    EXPECT_EQ(w.state.Busy, 0);
  }
}

TEST_F(ParameterFile, SeparatorIsSwappedBothWays) {
  TMainState original;
  FillSample(original, 0);
  original.FormulaVars.Strands = 0.05;
  const std::string path = folder.File("sep.qmz");
  // All four pairs are tried, since the separator of the machine that wrote the file may differ
  // from that of the machine that reads it.
  for (const char writer : {'.', ','}) {
    for (const char reader : {'.', ','}) {
      SetDecimalSeparator(writer);
      ASSERT_TRUE(WriteParameterFile(path, original));
      EXPECT_EQ(SplitCrLf(ReadBytes(path))[25], writer == ',' ? "0,05" : "0.05");
      SetDecimalSeparator(reader);
      HeadlessWindow w;
      w.caption = path;
      ReadParameterFile();
      EXPECT_TRUE(w.messages.empty()) << writer << reader;
      // Both states are formatted with '.', so the comparison does not depend on the separator in
      // force for the reading.
      EXPECT_EQ(FormatParameterFile(w.state, '.'), FormatParameterFile(original, '.'))
          << "written with " << writer << ", read with " << reader;
    }
  }
  // One line by hand: 0,05 under '.' and 0.05 under ',' both give 0.05.
  std::vector<std::string> lines = SampleLines();
  for (const char reader : {'.', ','}) {
    // The other lines were written with '.', so under '.' this one line disagrees with the rest of
    // its file. The swap thus has to work on each line and cannot rest on one separator for the
    // whole file.
    lines[25] = reader == '.' ? "0,05" : "0.05";
    SetDecimalSeparator(reader);
    HeadlessWindow w;
    Read(w, JoinCrLf(lines));
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.state.FormulaVars.Strands, 0.05) << reader;
  }
}

TEST_F(ParameterFile, OnlyTheText1SetsAFlag) {
  const struct {
    const char* text;
    int32_t flag;
  } cases[] = {{"1", -1}, {"0", 0}, {"true", 0}, {"-1", 0}, {"1 ", 0}, {" 1", 0}, {"01", 0},
               {"1.0", 0}, {"1,0", 0}, {"TRUE", 0}};
  for (const auto& c : cases) {
    std::vector<std::string> lines = SampleLines();
    // These are flag lines: a single one, the first and the last of the reserved run, and the zoom
    // flag.
    for (const int line : {52, 175, 186, 187}) lines[line - 1] = c.text;
    HeadlessWindow w;
    // The flags start out as the opposite of the expected result, so a line that the reader
    // skipped would fail the test.
    const int32_t before = c.flag ? 0 : -1;
    w.state.Reserved52 = w.state.Reserved175To186[0] = w.state.Reserved175To186[11] = before;
    w.state.ZoomTenthOnReset = before;
    Read(w, JoinCrLf(lines));
    EXPECT_TRUE(w.messages.empty()) << c.text;
    EXPECT_EQ(w.state.Reserved52, c.flag) << c.text;
    EXPECT_EQ(w.state.Reserved175To186[0], c.flag) << c.text;
    EXPECT_EQ(w.state.Reserved175To186[11], c.flag) << c.text;
    EXPECT_EQ(w.state.ZoomTenthOnReset, c.flag) << c.text;
  }
}

TEST_F(ParameterFile, TextLinesKeepAtMost99Characters) {
  std::string longText;
  // The characters run from '!' to 'z' and then repeat, with no blank or line end among them, so
  // neither trimming nor line splitting can disturb the length.
  for (int i = 0; i < 120; ++i) longText += static_cast<char>('!' + i % 90);
  for (const std::size_t length : {99u, 100u, 120u}) {
    std::vector<std::string> lines = SampleLines();
    lines[4] = longText.substr(0, length);
    lines[5] = "sixth";
    HeadlessWindow w;
    Read(w, JoinCrLf(lines));
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(std::string(w.state.FormulaVars.FormulaText), longText.substr(0, 99)) << length;
    // The characters beyond the 99th must be dropped. If they were left over for the next read,
    // the name would hold the tail of the formula text and every later field would be shifted.
    EXPECT_STREQ(w.state.FormulaVars.FormulaName, "sixth");
    EXPECT_EQ(FormatNumber(w.state.FormulaVars.Magnification, '.'), lines[7]);
  }
}

TEST_F(ParameterFile, BlendMethodAbove26BecomesOne) {
  const struct {
    const char* text;
    int32_t blend;
    bool message;
  } cases[] = {{"27", 1, true}, {"2147483647", 1, true}, {"26", 26, false}, {"7", 7, false},
               {"6", 6, false}, {"0", 0, false}, {"-5", -5, false}};
  for (const auto& c : cases) {
    std::vector<std::string> lines = SampleLines();
    // There is an upper limit alone: 27 is replaced by 1 with a message, while 26, 0 and -5 pass
    // as they are. The message does not stop the reading, so the busy mark is cleared as usual.
    lines[20] = c.text;
    HeadlessWindow w;
    Read(w, JoinCrLf(lines));
    EXPECT_EQ(w.state.FormulaVars.BlendMethod, c.blend) << c.text;
    EXPECT_EQ(w.messages, c.message ? std::vector<std::string>{BlendMessage}
                                    : std::vector<std::string>{})
        << c.text;
    EXPECT_EQ(w.state.Busy, 0);
  }
}

TEST_F(ParameterFile, IterationLimitIsBroughtToTheOrbitBuffers) {
  const struct {
    const char* text;
    int32_t limit;
  } cases[] = {{"50000", 49999}, {"2147483647", 49999}, {"49999", 49999}, {"32", 32},
               {"0", 0}, {"-5", -5}};
  for (const auto& c : cases) {
    std::vector<std::string> lines = SampleLines();
    lines[19] = c.text;
    HeadlessWindow w;
    Read(w, JoinCrLf(lines));
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.state.FormulaVars.MaxIterations, c.limit) << c.text;
    EXPECT_EQ(w.detailsSpinEdit, c.limit) << c.text;
  }
}

// Values the reader does not range-check reach the drawing state as the file holds them.
TEST_F(ParameterFile, SelectorsPassThroughAsWritten) {
  // Code that uses these fields after a reading must be ready for values outside its own range,
  // because the reader reports nothing here: a render method of 999 arrives as 999.
  std::vector<std::string> lines = SampleLines();
  lines[2] = "999";    // RenderMethod
  lines[20] = "-5";    // BlendMethod
  lines[21] = "7";     // ChannelOrder
  lines[26] = "-1";    // Bailout
  lines[27] = "5";     // JuliaMode
  lines[29] = "-2";    // InsideOut
  lines[32] = "-3";    // Rotation
  lines[41] = "9";     // TransformMethod
  lines[7] = "0";      // Magnification
  HeadlessWindow w;
  Read(w, JoinCrLf(lines));
  EXPECT_TRUE(w.messages.empty());
  const TFormulaVars& v = w.state.FormulaVars;
  EXPECT_EQ(v.RenderMethod, 999);
  EXPECT_EQ(v.BlendMethod, -5);
  EXPECT_EQ(v.ChannelOrder, 7);
  EXPECT_EQ(v.Bailout, -1);
  EXPECT_EQ(v.JuliaMode, 5);
  EXPECT_EQ(v.InsideOut, -2);
  EXPECT_EQ(w.state.Rotation, -3);
  EXPECT_EQ(w.state.TransformMethod, 9);
  EXPECT_EQ(v.Magnification, 0);
}

// A value outside the writer's forms, or a formula the library does not have, ends the
// reading: the lines before it are taken, the rest keeps the old state.
TEST_F(ParameterFile, BadValuesEndTheReadingWithTheMessage) {
  const struct {
    int line;
    const char* text;
  } cases[] = {{2, "49"},      {2, "-1"},    {2, "2147483648"}, {2, "1.0"},   {2, "abc"},
               {8, "nan"},     {8, "inf"},   {8, "0x10"},       {8, "1e5"},   {8, " 2"},
               {8, "1E400"},   {8, "2 "},    {12, "abc"},       {20, "1E5"},  {20, "2147483648"},
               {21, "1,5"},    {23, "-INF"}, {43, "1..2"},      {190, "x"}};
  for (const auto& c : cases) {
    std::vector<std::string> lines = SampleLines(0);
    lines[c.line - 1] = c.text;
    HeadlessWindow w;
    FillSample(w.state, 1);
    // A value no formula has, so any store by the reader would show.
    LastFormulaIndex = -7;
    Read(w, JoinCrLf(lines));
    EXPECT_EQ(w.messages, std::vector<std::string>{ReadError}) << c.line << ' ' << c.text;
    TMainState file, old;
    FillSample(file, 0);
    FillSample(old, 1);
    const std::vector<FileField> read = FileFields(w.state), fromFile = FileFields(file),
                                 kept = FileFields(old);
    for (std::size_t i = 0; i < read.size(); ++i) {
      const FileField& expected = read[i].line < c.line ? fromFile[i] : kept[i];
      EXPECT_EQ(Shown(read[i]), Shown(expected)) << "bad line " << c.line << ", line " << read[i].line;
    }
    // The reading had begun, so the busy mark is still set, unlike for a file that could not be
    // opened. The remembered index and the toolbar edits are untouched, although the new formula
    // index may already be in the state.
    EXPECT_EQ(w.state.Busy, -1);
    EXPECT_EQ(LastFormulaIndex, -7);
    EXPECT_EQ(w.detailsChanges + w.intensityChanges, 0);
  }
}

TEST_F(ParameterFile, FormulaIndexAtTheEndsOfTheCatalogueIsTaken) {
  // These are the first and last formulas accepted; their neighbours -1 and 49 are refused in the
  // test above.
  for (const int32_t index : {0, 48}) {
    std::vector<std::string> lines = SampleLines();
    lines[1] = std::to_string(index);
    HeadlessWindow w;
    Read(w, JoinCrLf(lines));
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.state.FormulaVars.FormulaIndex, index);
    EXPECT_EQ(LastFormulaIndex, index);
  }
}

// A file that cannot be opened (missing, a folder, a dangling link, a named pipe, a device) or
// is far too large to be a parameter file is reported at once and nothing of the state
// changes: no defaults, no reading flag, no texts, no controls. A named pipe with no writer is
// not waited on.
TEST_F(ParameterFile, UnopenableFileIsReportedAndChangesNothing) {
  std::filesystem::create_directory(folder.path() / "folder.qmz");
  std::filesystem::create_symlink(folder.path() / "nowhere", folder.path() / "link.qmz");
  const std::string pipe = folder.File("pipe.qmz");
  ASSERT_TRUE(MakeNamedPipe(pipe));
  // Files far larger than any parameter file: 2 GB without a line end (sparse, it takes no
  // room), and a megabyte and a byte of digits.
  WriteBytes(folder.File("huge.qmz"), "");
  // Growing an empty file with truncate gives 2^31 bytes of zeros without writing them, so a
  // reader that loaded the file or searched it for a line end would have 2 GB to go through.
  ASSERT_EQ(::truncate(folder.File("huge.qmz").c_str(), off_t{1} << 31), 0);
  WriteBytes(folder.File("big.qmz"), std::string((1 << 20) + 1, '7'));
  for (const std::string& name : {folder.File("nothere.qmz"), folder.File("folder.qmz"), folder.File("link.qmz"),
                                 pipe, std::string("/dev/null"), folder.File("huge.qmz"), folder.File("big.qmz")}) {
    HeadlessWindow w;
    FillSample(w.state, 1);
    LastFormulaIndex = 17;
    w.caption = name;
    w.title = "PARAM";
    const std::string before = FormatParameterFile(w.state, '.');
    // The address is kept and compared as well as the contents, so replacing the text by an equal
    // copy would count as a change.
    const char* const text = w.state.FormulaVars.FormulaText;
    // Opening a named pipe for reading normally blocks until a writer appears, so the call runs
    // under a helper that notices the wait and does not hang the test.
    EXPECT_TRUE(EndsWithoutWaitingOn(pipe, [] { ReadParameterFile(); })) << name << " was waited on";
    EXPECT_EQ(w.messages, std::vector<std::string>{ReadError}) << name;
    EXPECT_EQ(FormatParameterFile(w.state, '.'), before) << name;
    EXPECT_EQ(w.state.FormulaVars.FormulaText, text);
    // The busy mark must not have been set at all, since a file that fails to open never gets to
    // the part of the reading that would clear it.
    EXPECT_EQ(w.state.Busy, 0);
    EXPECT_EQ(LastFormulaIndex, 17);
    EXPECT_EQ(w.detailsChanges + w.intensityChanges, 0);
  }
}

// An empty file reads as empty lines: the data ends at line 2.
TEST_F(ParameterFile, EmptyFileGivesTheDefaults) {
  HeadlessWindow w;
  FillSample(w.state, 1);
  TMainState old;
  FillSample(old, 1);
  Read(w, "");
  EXPECT_TRUE(w.messages.empty());
  const std::vector<FileField> read = FileFields(w.state), kept = FileFields(old);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const int line = read[i].line;
    const auto value = [](const FileField& f) { return f.number ? *f.number : *f.integer; };
    const double expected = DefaultsAtEnd.count(line) ? DefaultsAtEnd.at(line) : value(kept[i]);
    EXPECT_EQ(value(read[i]), expected) << "line " << line;
  }
  // Unlike the numbers, the two texts are not kept when the data has ended; they become empty
  // strings.
  EXPECT_STREQ(w.state.FormulaVars.FormulaText, "");
  EXPECT_STREQ(w.state.FormulaVars.FormulaName, "");
  EXPECT_EQ(w.state.ZoomTenthOnReset, -1);
  EXPECT_EQ(LastFormulaIndex, old.FormulaVars.FormulaIndex);
}

TEST_F(ParameterFile, LoneLineFeedsAndCarriageReturnsEndLinesToo) {
  const std::vector<std::string> lines = SampleLines(0);
  TMainState expected;
  FillSample(expected, 0);
  std::string lf, cr, mixed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lf += lines[i] + "\n";
    cr += lines[i] + "\r";
    // The line ends rotate through LF, CRLF and CR. This needs sample lines that hold text: an
    // empty line between a CR and an LF would make the two look like a single CRLF.
    mixed += lines[i] + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  }
  std::string unterminated = JoinCrLf(lines);
  unterminated.resize(unterminated.size() - 2);  // the last line has no line end
  for (const std::string* bytes : {&lf, &cr, &mixed, &unterminated}) {
    HeadlessWindow w;
    Read(w, *bytes);
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(FormatParameterFile(w.state, '.'), FormatParameterFile(expected, '.'));
  }
}

// The separator is learned in memory: no probe file is made in (or removed from) the current
// folder, and relative names count from the current folder.
TEST_F(ParameterFile, LeavesTheCurrentFolderAlone) {
  // The current folder belongs to the whole process. The destructor puts it back even when an
  // ASSERT leaves the test early, and it runs before the fixture and its scratch folder are
  // destroyed.
  struct CurrentFolder {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CurrentFolder() { std::filesystem::current_path(saved); }
  } restore;
  std::filesystem::current_path(folder.path());
  // The contents serve as a mark: creating, overwriting or deleting a file of this name would show
  // in the checks below.
  WriteBytes("mex_-_-_.tmp", "precious");
  TMainState original;
  FillSample(original, 0);
  ASSERT_TRUE(WriteParameterFile("relative.qmz", original));
  {
    HeadlessWindow w;
    w.caption = "relative.qmz";
    ReadParameterFile();
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(FormatParameterFile(w.state, '.'), FormatParameterFile(original, '.'));
  }
  EXPECT_EQ(ReadBytes("mex_-_-_.tmp"), "precious");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared. The
  // exact list also shows that the writer left no helper file behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"mex_-_-_.tmp", "relative.qmz"}));
}

TEST_F(ParameterFile, WriterReplacesTheFileOrSaysItCannot) {
  TMainState s;
  FillSample(s, 0);
  const std::string path = folder.File("old.qmz");
  // The full comparison after the write would fail if any tail of these 20000 bytes were left in
  // the file.
  const std::string old(20000, 'x');
  WriteBytes(path, old);
  ASSERT_TRUE(WriteParameterFile(path, s));
  EXPECT_EQ(ReadBytes(path), FormatParameterFile(s, '.'));

  // A full disk: the old file stays whole and the reason is the system's.
  WriteBytes(path, old);
  std::string why;
  {
    // The limit holds inside this block and must be lifted before the later writes. At 1000 bytes
    // it is less than the 190 lines need, so the write fails partway.
    FileSizeLimit full(1000);
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(WriteParameterFile(path, s, &why));
  }
  // This is the system's text for the error EFBIG, which a write past the size limit gives.
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(ReadBytes(path), old);
  // One entry means that the failed attempt left no partial file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

  const struct {
    std::string path, why;
  } refused[] = {
      {folder.File("no-such-folder/pic.qmz"),
       "cannot create a file in the folder " + folder.File("no-such-folder/") + ": No such file or directory"},
      {folder.path().string(), "not a regular file"},
      {"/dev/null", "not a regular file"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(WriteParameterFile(r.path, s, &why)) << r.path;
    EXPECT_EQ(why, r.why) << r.path;
  }
  // A named pipe: refused at once without a reader, and nothing is written into it with one.
  const std::string pipe = folder.File("pipe.qmz");
  ASSERT_TRUE(MakeNamedPipe(pipe));
  // It starts as true, so the check below passes if the writer really ran and returned false.
  bool written = true;
  EXPECT_TRUE(EndsWithoutWaitingOn(pipe, [&] { written = WriteParameterFile(pipe, s); }));
  EXPECT_FALSE(written);
  // With O_NONBLOCK the reading end opens at once, even without a writer. Now that a reader
  // exists, opening the pipe for writing would succeed, so the refusal has to come from the check
  // of the file type, and the empty pipe shows that no byte went in.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(WriteParameterFile(pipe, s, &why));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_EQ(PendingBytes(reader), "");
  ::close(reader);
  // The message joins the path and the reason with colons, so the reason given back through the
  // writer's last argument can be passed on as it is.
  EXPECT_EQ(ParameterFileWriteError("/pics/pic.qmz", "No space left on device"),
            "Cannot write parameter file: /pics/pic.qmz: No space left on device");
}

TEST(ReplaceChar, ReplacesEveryOccurrence) {
  // Neighbouring and final separators are replaced one for one, so the length stays the same.
  EXPECT_EQ(ReplaceChar("1,5,,", ',', '.'), "1.5..");
  EXPECT_EQ(ReplaceChar("", ',', '.'), "");
}

}  // namespace
