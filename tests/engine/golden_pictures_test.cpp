// Golden pictures: every parameter file in tests/golden/views is drawn headless at 64 x 48
// through the real formula library and the whole drawing road (parameter reader, drawing
// loop, per-point computation, transforms, render methods, colouring, preview blocks), and
// the picture must equal, byte for byte, the 24-bit BMP of the same name in
// tests/golden/pictures, and the messages the drawing showed must equal the lines of the
// .messages file of that name (none when there is no such file: a view whose drawing ends in
// a fault keeps its message there). The stored pictures were drawn by the code as it was when they were
// made; any change to the pixel road that alters one byte fails here.
//
// To redraw the stored pictures on purpose (a deliberate change of the pictures):
// scripts/golden-pictures, which runs these tests with PALVOR_GOLDEN_WRITE=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "binding.h"
#include "bmp24.h"
#include "colouring.h"
#include "draw_fractal.h"
#include "engine_unit_state.h"
#include "headless_window.h"
#include "orbit_buffers.h"
#include "parameter_file.h"
#include "render_frame.h"

namespace {

namespace fs = std::filesystem;

constexpr int GoldenWidth = 64;
constexpr int GoldenHeight = 48;

const fs::path GoldenDir = PALVOR_GOLDEN_DIR;
const fs::path ViewsDir = GoldenDir / "views";
const fs::path PicturesDir = GoldenDir / "pictures";

bool Writing() {
  const char* w = std::getenv("PALVOR_GOLDEN_WRITE");
  return w != nullptr && std::strcmp(w, "1") == 0;
}

std::vector<std::string> ViewNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ViewsDir, ec))
    if (e.path().extension() == ".qmz") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The state that outlives a drawing (orbit buffers, render and colour work values, the
// colouring's message flags) back to program start, so that each picture depends on its own
// file alone and not on the pictures drawn before it.
void ResetCarriedState() {
  std::fill(std::begin(OrbitXStore), std::end(OrbitXStore), 0.0);
  std::fill(std::begin(OrbitYStore), std::end(OrbitYStore), 0.0);
  OrbitStats = TOrbitStats{};
  ComplexWork = TComplex{};
  ComplexC = TComplex{};
  ComplexX = 0;
  std::fill(std::begin(ColorWave), std::end(ColorWave), 0.0);
  std::fill(std::begin(ColorMix), std::end(ColorMix), 0.0);
  std::fill(std::begin(ChannelBytes), std::end(ChannelBytes), 0);
  BlendDiff = 0;
}

// Reads the view's parameter file into a fresh window and draws it at the golden size.
std::vector<uint8_t> DrawView(const std::string& name, HeadlessWindow& window) {
  ResetCarriedState();
  TFormulaVars& v = window.state.FormulaVars;
  LoadFormulaLibrary(&v);
  if (!FormulaBound()) return {};
  window.caption = (ViewsDir / (name + ".qmz")).string();
  ReadParameterFile();
  v.PicWidth = GoldenWidth;
  v.PicHeight = GoldenHeight;
  window.RebuildBitmap();
  DrawFractal();
  return EncodeBmp24(window.bitmap);
}

class GoldenPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenPicture, DrawsTheStoredPictureToTheByte) {
  const std::string name = GetParam();
  HeadlessWindow window;
  const std::vector<uint8_t> drawn = DrawView(name, window);
  ASSERT_FALSE(drawn.empty()) << "formula library not bound";
  std::string messages;
  for (const std::string& m : window.messages) messages += m + "\n";
  const fs::path stored = PicturesDir / (name + ".bmp");
  const fs::path storedMessages = PicturesDir / (name + ".messages");
  if (Writing()) {
    fs::create_directories(PicturesDir);
    std::ofstream f(stored, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(drawn.data()), static_cast<std::streamsize>(drawn.size()));
    ASSERT_TRUE(f.good()) << stored;
    fs::remove(storedMessages);
    if (!messages.empty()) std::ofstream(storedMessages, std::ios::binary) << messages;
    return;
  }
  const std::vector<uint8_t> expectedMessages = ReadBytes(storedMessages);
  EXPECT_EQ(messages, std::string(expectedMessages.begin(), expectedMessages.end()));
  const std::vector<uint8_t> expected = ReadBytes(stored);
  ASSERT_FALSE(expected.empty()) << "no stored picture " << stored;
  ASSERT_EQ(drawn.size(), expected.size()) << stored;
  if (drawn == expected) return;
  size_t differing = 0, first = 0;
  for (size_t i = 54; i < drawn.size(); ++i) {
    if (drawn[i] == expected[i]) continue;
    if (differing++ == 0) first = i;
  }
  // The picture as drawn now, for a look beside the stored one.
  const fs::path actual = fs::temp_directory_path() / ("palvor-golden-" + name + ".bmp");
  std::ofstream(actual, std::ios::binary)
      .write(reinterpret_cast<const char*>(drawn.data()), static_cast<std::streamsize>(drawn.size()));
  ADD_FAILURE() << name << ": " << differing << " bytes differ, the first at byte " << first
                << "; drawn now: " << actual;
}

INSTANTIATE_TEST_SUITE_P(Views, GoldenPicture, ::testing::ValuesIn(ViewNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

// Every stored picture belongs to a view, and the views reach every part of the road: each
// render method, transform, blend method with each channel order, rotation, Julia mode,
// inside-out, and formulas of every group.
TEST(GoldenViews, CoverTheDrawingRoad) {
  const std::vector<std::string> names = ViewNames();
  ASSERT_FALSE(names.empty()) << ViewsDir;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PicturesDir, ec)) {
    const std::string stem = e.path().stem().string();
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), stem)) << "picture without a view: " << e.path();
  }
  std::set<int32_t> renders, transforms, rotations, formulaGroups;
  std::set<std::pair<int32_t, int32_t>> blendOrders;
  bool julia = false, insideOut = false;
  for (const std::string& name : names) {
    HeadlessWindow window;
    window.caption = (ViewsDir / (name + ".qmz")).string();
    ReadParameterFile();
    ASSERT_TRUE(window.messages.empty()) << name << ": " << window.messages.front();
    const TFormulaVars& v = window.state.FormulaVars;
    renders.insert(v.RenderMethod);
    transforms.insert(window.state.TransformMethod);
    rotations.insert(window.state.Rotation);
    formulaGroups.insert(v.FormulaIndex <= 12 ? 0 : v.FormulaIndex <= 28 ? 1 : 2);
    blendOrders.insert({v.BlendMethod, v.ChannelOrder});
    julia = julia || v.JuliaMode != 0;
    insideOut = insideOut || v.InsideOut != 0;
  }
  for (int32_t m = 1; m <= 32; ++m) EXPECT_TRUE(renders.count(m)) << "render method " << m;
  for (int32_t t = 0; t <= 4; ++t) EXPECT_TRUE(transforms.count(t)) << "transform " << t;
  for (int32_t r = 0; r <= 3; ++r) EXPECT_TRUE(rotations.count(r)) << "rotation " << r;
  for (int32_t g = 0; g <= 2; ++g) EXPECT_TRUE(formulaGroups.count(g)) << "formula group " << g;
  for (int32_t b = 1; b <= 6; ++b)
    for (int32_t o = 1; o <= 6; ++o) EXPECT_TRUE(blendOrders.count({b, o})) << "blend " << b << " order " << o;
  EXPECT_TRUE(julia);
  EXPECT_TRUE(insideOut);
}

}  // namespace
