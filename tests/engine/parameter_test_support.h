// What the parameter-file tests share: the fields of a file line by line, a scratch folder
// and whole-file helpers.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "main_state.h"

// For each of the 190 lines the field it carries and how it is written. Lines 1, 4, 5, 6 and
// 7 carry constants or texts and are not listed.
struct FileField {
  enum Kind { Integer, Number, Flag };
  int line;
  Kind kind;
  int32_t* integer;  // Integer and Flag
  double* number;    // Number
};

inline std::vector<FileField> FileFields(TMainState& s) {
  TFormulaVars& v = s.FormulaVars;
  std::vector<FileField> f;
  const auto i = [&f](int line, int32_t& field) { f.push_back({line, FileField::Integer, &field, nullptr}); };
  const auto n = [&f](int line, double& field) { f.push_back({line, FileField::Number, nullptr, &field}); };
  const auto b = [&f](int line, int32_t& field) { f.push_back({line, FileField::Flag, &field, nullptr}); };
  i(2, v.FormulaIndex);
  i(3, v.RenderMethod);
  n(8, v.Magnification);
  n(9, v.CenterX);
  n(10, v.XMax);
  n(11, v.CenterY);
  n(12, v.YMax);
  n(13, v.ColorStartR);
  n(14, v.ColorStartG);
  n(15, v.ColorStartB);
  n(16, v.ColorStepR);
  n(17, v.ColorStepG);
  n(18, v.ColorStepB);
  i(19, v.Reserved19);
  i(20, v.MaxIterations);
  i(21, v.BlendMethod);
  i(22, v.ChannelOrder);
  n(23, v.Intensity);
  n(24, v.Factor4);
  n(25, v.Factor5);
  n(26, v.Strands);
  i(27, v.Bailout);
  i(28, v.JuliaMode);
  i(29, v.JuliaTaken);
  i(30, v.InsideOut);
  n(31, v.JuliaC.re);
  n(32, v.JuliaC.im);
  i(33, s.Rotation);
  n(34, v.ColorSaturationR);
  n(35, v.ColorSaturationG);
  n(36, v.ColorSaturationB);
  n(37, v.ColorOffsetR);
  n(38, v.ColorOffsetG);
  n(39, v.ColorOffsetB);
  i(40, s.Reserved40);
  i(41, s.Reserved41);
  i(42, s.TransformMethod);
  n(43, v.PowerFactor);
  n(44, v.Reserved44);
  n(45, v.Reserved45);
  n(46, v.Reserved46);
  n(47, v.Reserved47);
  n(48, v.Reserved48);
  n(49, v.Reserved49);
  n(50, v.Reserved50);
  n(51, s.Reserved51);
  b(52, s.Reserved52);
  for (int k = 1; k <= 60; ++k) {
    n(51 + 2 * k, s.ReservedPairs[k - 1]);   // entry k
    n(52 + 2 * k, s.ReservedPairs[k + 59]);  // entry k + 60
  }
  n(173, s.Reserved173);
  n(174, s.Reserved174);
  for (int k = 0; k < 12; ++k) b(175 + k, s.Reserved175To186[k]);
  b(187, s.ZoomTenthOnReset);
  n(188, v.Reserved188);
  n(189, v.Reserved189);
  n(190, v.Reserved190);
  return f;
}

// A fresh folder of its own under the system's temporary folder, removed with everything in
// it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("palvor-param-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text written with CR LF line ends (the last CR LF ends the last line).
inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A state with a value of its own in every field of the file; `variant` 0 and 1 differ in
// every field (flags included). Numbers span 1e-20 to 1e20 and need all 15 digits.
inline void FillSample(TMainState& s, int variant) {
  for (const FileField& f : FileFields(s)) {
    const int k = f.line + 201 * variant;
    const int sign = k % 2 ? -1 : 1;
    switch (f.kind) {
      case FileField::Integer:
        *f.integer = sign * (k * 1009 + 3);
        break;
      case FileField::Number: {
        double scale = 1;
        for (int e = (k * 7) % 41 - 20; e > 0; --e) scale *= 10;
        for (int e = (k * 7) % 41 - 20; e < 0; ++e) scale /= 10;
        *f.number = sign * (1.0 / 3.0 + k / 7.0) * scale;
        break;
      }
      case FileField::Flag:
        *f.integer = k % 2 ? -1 : 0;
        break;
    }
  }
  // Values the reader keeps in range.
  s.FormulaVars.FormulaIndex = 5 + 20 * variant;
  s.FormulaVars.MaxIterations = 1000 + variant;
  s.FormulaVars.BlendMethod = 2 + variant;
  s.FormulaVars.FormulaText = variant ? "z := z*z*z + c" : "z := z^2 + c   ";
  s.FormulaVars.FormulaName = variant ? "Cubic" : "Mandelbrot, classic";
}
