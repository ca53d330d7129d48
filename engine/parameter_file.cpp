#include "parameter_file.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine_globals.h"
#include "engine_unit_state.h"
#include "number_format.h"
#include "regular_file.h"
#include "replace_file.h"

namespace {

constexpr char ReadErrorText[] = "Error reading parameter file";
constexpr char BlendLimitText[] = "blending .gt. 26, setting 1";
constexpr int32_t HighestBlendMethod = 26;
constexpr int32_t HighestFormulaIndex = 48;

// Lines 5 and 6 (99 characters and a terminating NUL each). FormulaText and FormulaName point
// here from the reading of a file until the formula library is bound again.
constexpr std::size_t TextLength = 99;
char FileFormulaText[TextLength + 1];
char FileFormulaName[TextLength + 1];

// A value line longer than this cannot hold a number the writer wrote; it is kept only this
// far, so a damaged file cannot make us hold an endless line.
constexpr std::size_t ValueLineLength = 1024;

// A parameter file is a few kilobytes; one of more than this is no parameter file and is
// refused before it is read.
constexpr std::size_t LargestParameterFile = 1 << 20;

// A name counted from the current folder becomes an absolute one, once, here.
std::filesystem::path AbsolutePath(const std::string& name) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(name), error);
  return error ? std::filesystem::path(name) : path;
}

// Lines of a text: a line ends at CR (a LF right after it belongs to the line end) or at a
// lone LF; past the end every line is empty.
class LineSource {
 public:
  explicit LineSource(std::string_view text) : rest_(text) {}

  // The next line, of which at most `keep` characters are kept; `cut` tells whether more
  // were there.
  std::string Next(std::size_t keep, bool* cut = nullptr) {
    std::size_t end = 0;
    while (end < rest_.size() && rest_[end] != '\r' && rest_[end] != '\n') ++end;
    const std::string line(rest_.substr(0, std::min(end, keep)));
    if (cut != nullptr) *cut = end > keep;
    if (end < rest_.size() && rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n') ++end;
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return line;
  }

  void Skip() { Next(0); }

 private:
  std::string_view rest_;
};

struct ReadFailure {};

// One reading of one file. ReadValueLine works on the reading under way.
class ParamReader {
 public:
  ParamReader(TMainState& state, LineSource& source, bool decimalIsDot, char separator)
      : s_(state), v_(state.FormulaVars), source_(source), decimalIsDot_(decimalIsDot),
        separator_(separator) {}

  void ReadValueLine() {
    if (s_.Busy == 0) return;
    line_ = source_.Next(ValueLineLength, &lineCut_);
    if (line_.empty()) s_.Busy = 0;
    line_ = decimalIsDot_ ? ReplaceChar(line_, ',', '.') : ReplaceChar(line_, '.', ',');
  }

  // The 190 lines and the end steps; throws ReadFailure on a value that does not convert.
  void ReadAll();

 private:
  enum class AtEnd { Keep, Rearm };

  // A value line's turn: true when the data goes on and the line holds the value; at the end
  // of the data a re-arming line expects data again from the next line on.
  bool Value(AtEnd atEnd) {
    ReadValueLine();
    if (s_.Busy != 0) return true;
    if (atEnd == AtEnd::Rearm) s_.Busy = -1;
    return false;
  }

  int32_t ToInteger() const {
    int32_t value = 0;
    if (lineCut_ || !ParseInteger(line_, value)) throw ReadFailure{};
    return value;
  }
  double ToNumber() const {
    double value = 0;
    if (lineCut_ || !ParseNumber(line_, separator_, value)) throw ReadFailure{};
    return value;
  }
  int32_t ToFlag() const { return !lineCut_ && line_ == "1" ? -1 : 0; }

  void KeepInteger(int32_t& field) {
    if (Value(AtEnd::Keep)) field = ToInteger();
  }
  void DefaultInteger(int32_t& field, int32_t fallback) {
    field = Value(AtEnd::Rearm) ? ToInteger() : fallback;
  }
  void KeepNumber(double& field) {
    if (Value(AtEnd::Keep)) field = ToNumber();
  }
  void RearmNumber(double& field) {
    if (Value(AtEnd::Rearm)) field = ToNumber();
  }
  void DefaultNumber(double& field, double fallback) {
    field = Value(AtEnd::Rearm) ? ToNumber() : fallback;
  }
  void KeepFlag(int32_t& field) {
    if (Value(AtEnd::Keep)) field = ToFlag();
  }
  // A raw text line: at most 99 characters into `buffer`, the rest of the line skipped.
  void ReadText(char* buffer) {
    const std::string text = source_.Next(TextLength);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
  }

  TMainState& s_;
  TFormulaVars& v_;
  LineSource& source_;
  const bool decimalIsDot_;
  const char separator_;
  std::string line_;
  bool lineCut_ = false;
};

ParamReader* ActiveReader = nullptr;

void ParamReader::ReadAll() {
  s_.Busy = -1;

  source_.Skip();  // 1: the program's name
  if (Value(AtEnd::Keep)) {  // 2: the formula, which must be one of the library's
    const int32_t index = ToInteger();
    if (index < 0 || index > HighestFormulaIndex) throw ReadFailure{};
    v_.FormulaIndex = index;
  }
  KeepInteger(v_.RenderMethod);  // 3
  Value(AtEnd::Keep);            // 4: not used
  ReadText(FileFormulaText);     // 5
  v_.FormulaText = FileFormulaText;
  ReadText(FileFormulaName);  // 6
  v_.FormulaName = FileFormulaName;
  source_.Skip();  // 7: "reservedtitle"

  KeepNumber(v_.Magnification);  // 8
  KeepNumber(v_.CenterX);        // 9
  KeepNumber(v_.XMax);           // 10
  KeepNumber(v_.CenterY);        // 11
  KeepNumber(v_.YMax);           // 12
  KeepNumber(v_.ColorStartR);    // 13
  KeepNumber(v_.ColorStartG);    // 14
  KeepNumber(v_.ColorStartB);    // 15
  KeepNumber(v_.ColorStepR);     // 16
  KeepNumber(v_.ColorStepG);     // 17
  KeepNumber(v_.ColorStepB);     // 18
  KeepInteger(v_.Reserved19);    // 19
  if (Value(AtEnd::Keep)) {      // 20: the orbit buffers hold at most 49,999 iterations
    v_.MaxIterations = std::min(ToInteger(), MaxIterationLimit);
  }

  DefaultInteger(v_.BlendMethod, 1);  // 21
  if (v_.BlendMethod > HighestBlendMethod) {
    Window->ShowMessage(BlendLimitText);
    v_.BlendMethod = 1;
  }
  DefaultInteger(v_.ChannelOrder, 1);  // 22
  DefaultNumber(v_.Intensity, 2.0);    // 23
  DefaultNumber(v_.Factor4, 2.0);      // 24
  DefaultNumber(v_.Factor5, 8.0);      // 25
  DefaultNumber(v_.Strands, 0.05);     // 26
  DefaultInteger(v_.Bailout, 4);       // 27
  DefaultInteger(v_.JuliaMode, 0);     // 28
  DefaultInteger(v_.JuliaTaken, 0);    // 29
  DefaultInteger(v_.InsideOut, 0);     // 30
  DefaultNumber(v_.JuliaC.re, 0.0);    // 31
  DefaultNumber(v_.JuliaC.im, 0.0);    // 32
  v_.c = v_.JuliaC;

  DefaultInteger(s_.Rotation, 0);               // 33
  DefaultNumber(v_.ColorSaturationR, 127.0);    // 34
  DefaultNumber(v_.ColorSaturationG, 127.0);    // 35
  DefaultNumber(v_.ColorSaturationB, 127.0);    // 36
  DefaultNumber(v_.ColorOffsetR, 127.0);        // 37
  DefaultNumber(v_.ColorOffsetG, 127.0);        // 38
  DefaultNumber(v_.ColorOffsetB, 127.0);        // 39
  DefaultInteger(s_.Reserved40, 1);             // 40
  DefaultInteger(s_.Reserved41, 1);             // 41
  DefaultInteger(s_.TransformMethod, 0);        // 42
  DefaultNumber(v_.PowerFactor, 2.0);           // 43
  KeepNumber(v_.Reserved44);                    // 44
  KeepNumber(v_.Reserved45);                    // 45
  KeepNumber(v_.Reserved46);                    // 46
  KeepNumber(v_.Reserved47);                    // 47
  KeepNumber(v_.Reserved48);                    // 48
  RearmNumber(v_.Reserved49);                   // 49
  RearmNumber(v_.Reserved50);                   // 50
  RearmNumber(s_.Reserved51);                   // 51
  KeepFlag(s_.Reserved52);                      // 52
  for (int i = 1; i <= 60; ++i) {               // 53 .. 172: entry i, then entry i + 60
    RearmNumber(s_.ReservedPairs[i - 1]);
    RearmNumber(s_.ReservedPairs[i + 59]);
  }
  KeepNumber(s_.Reserved173);                   // 173
  KeepNumber(s_.Reserved174);                   // 174
  for (int32_t& flag : s_.Reserved175To186) KeepFlag(flag);  // 175 .. 186
  if (Value(AtEnd::Keep)) {                     // 187
    s_.ZoomTenthOnReset = ToFlag();
  } else {
    s_.ZoomTenthOnReset = -1;
  }
  KeepNumber(v_.Reserved188);  // 188
  KeepNumber(v_.Reserved189);  // 189
  KeepNumber(v_.Reserved190);  // 190

  s_.Busy = 0;
  LastFormulaIndex = v_.FormulaIndex;
  Window->SetIntensitySpinEdit(v_.Intensity);
  Window->SetDetailsSpinEdit(v_.MaxIterations);
}

}  // namespace

std::string ReplaceChar(const std::string& text, char oldChar, char newChar) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) result += c == oldChar ? newChar : c;
  return result;
}

void ReadValueLine() {
  if (ActiveReader != nullptr) ActiveReader->ReadValueLine();
}

ParameterFile OpenParameterFile(const std::string& name) {
  std::string bytes;
  if (!ReadRegularFile(AbsolutePath(name).string(), LargestParameterFile, bytes)) return std::nullopt;
  return bytes;
}

void ReportUnopenableParameterFile() {
  if (Window != nullptr) Window->ShowMessage(ReadErrorText);
}

void ReadParameterFile() {
  if (Window == nullptr) return;
  ParameterFile file = OpenParameterFile(Window->Caption());
  if (!file) {
    ReportUnopenableParameterFile();
    return;
  }
  ReadParameterFile(std::move(file));
}

void ReadParameterFile(ParameterFile file) {
  if (MainState == nullptr || Window == nullptr || !file) return;
  TMainState& state = *MainState;

  // The separator numbers are read with, and whether it is a '.', learned from how the
  // writer's format shows 2/3.
  const char separator = DecimalSeparator();
  const bool decimalIsDot = FormatNumber(2.0 / 3.0, separator).find('.') != std::string::npos;

  const std::string name = FileNamePart(Window->Caption());
  const std::string baseName = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  Window->SetCaption(baseName);
  Window->SetTitle(baseName);

  LineSource source(*file);
  ParamReader reader(state, source, decimalIsDot, separator);
  ParamReader* const outer = ActiveReader;
  ActiveReader = &reader;
  bool failed = false;
  try {
    reader.ReadAll();
  } catch (const ReadFailure&) {
    failed = true;
  }
  ActiveReader = outer;
  if (failed) Window->ShowMessage(ReadErrorText);
}

std::string FormatParameterFile(const TMainState& s, char separator) {
  const TFormulaVars& v = s.FormulaVars;
  std::string out;
  out.reserve(4096);
  const auto line = [&out](std::string_view text) {
    out.append(text);
    out += "\r\n";
  };
  const auto number = [&](double value) { line(FormatNumber(value, separator)); };
  const auto integer = [&](int32_t value) { line(std::to_string(value)); };
  const auto flag = [&](int32_t value) { line(value != 0 ? "1" : "0"); };
  const auto text = [&](const char* value) { line(value != nullptr ? value : ""); };

  line(ProgramName);          // 1
  integer(v.FormulaIndex);    // 2
  integer(v.RenderMethod);    // 3
  line("0");                  // 4
  text(v.FormulaText);        // 5
  text(v.FormulaName);        // 6
  line("reservedtitle");      // 7
  number(v.Magnification);    // 8
  number(v.CenterX);          // 9
  number(v.XMax);             // 10
  number(v.CenterY);          // 11
  number(v.YMax);             // 12
  number(v.ColorStartR);      // 13
  number(v.ColorStartG);      // 14
  number(v.ColorStartB);      // 15
  number(v.ColorStepR);       // 16
  number(v.ColorStepG);       // 17
  number(v.ColorStepB);       // 18
  integer(v.Reserved19);      // 19
  integer(v.MaxIterations);   // 20
  integer(v.BlendMethod);     // 21
  integer(v.ChannelOrder);    // 22
  number(v.Intensity);        // 23
  number(v.Factor4);          // 24
  number(v.Factor5);          // 25
  number(v.Strands);          // 26
  integer(v.Bailout);         // 27
  integer(v.JuliaMode);       // 28
  integer(v.JuliaTaken);      // 29
  integer(v.InsideOut);       // 30
  number(v.JuliaC.re);        // 31
  number(v.JuliaC.im);        // 32
  integer(s.Rotation);        // 33
  number(v.ColorSaturationR); // 34
  number(v.ColorSaturationG); // 35
  number(v.ColorSaturationB); // 36
  number(v.ColorOffsetR);     // 37
  number(v.ColorOffsetG);     // 38
  number(v.ColorOffsetB);     // 39
  integer(s.Reserved40);      // 40
  integer(s.Reserved41);      // 41
  integer(s.TransformMethod); // 42
  number(v.PowerFactor);      // 43
  number(v.Reserved44);       // 44
  number(v.Reserved45);       // 45
  number(v.Reserved46);       // 46
  number(v.Reserved47);       // 47
  number(v.Reserved48);       // 48
  number(v.Reserved49);       // 49
  number(v.Reserved50);       // 50
  number(s.Reserved51);       // 51
  flag(s.Reserved52);         // 52
  for (int i = 1; i <= 60; ++i) {  // 53 .. 172
    number(s.ReservedPairs[i - 1]);
    number(s.ReservedPairs[i + 59]);
  }
  number(s.Reserved173);      // 173
  number(s.Reserved174);      // 174
  for (const int32_t value : s.Reserved175To186) flag(value);  // 175 .. 186
  flag(s.ZoomTenthOnReset);   // 187
  number(v.Reserved188);      // 188
  number(v.Reserved189);      // 189
  number(v.Reserved190);      // 190
  return out;
}

std::string ParameterFileText(const TMainState& state) { return FormatParameterFile(state, DecimalSeparator()); }

bool WriteParameterFile(const std::string& path, const TMainState& state, std::string* why) {
  return WriteParameterFile(path, ParameterFileText(state), why);
}

bool WriteParameterFile(const std::string& path, const std::string& text, std::string* why) {
  return ReplaceFileWhole(AbsolutePath(path).string(), text, why);
}

std::string ParameterFileWriteError(const std::string& path, const std::string& why) {
  return "Cannot write parameter file: " + path + ": " + why;
}
