#include "colouring.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "bitmap32.h"
#include "complex.h"
#include "engine_globals.h"
#include "fp_faults.h"

double StoredValueA[MaxStoredWidth][MaxStoredHeight] = {};
double StoredValueB[MaxStoredWidth][MaxStoredHeight] = {};

double ColorWave[3] = {};
double ColorMix[3] = {};
int32_t ChannelBytes[3] = {};
int32_t BlendDiff = 0;

namespace {

enum { R = 0, G = 1, B = 2 };

bool ChannelOrderMessageShown = false;
bool ColorBugMessageShown = false;

// A colouring message, at most once until re-armed. The box's own floating-point flags do not
// reach the pixel's test.
void MessageOnce(bool& shown, const char* text) {
  if (shown) return;
  shown = true;
  if (!Window) return;
  FaultShield shield;
  Window->ShowMessage(text);
}

// The colour waves: S(v) = sin(ColorTwoPi * v), C(v) = cos(ColorTwoPi * v), extended.
inline long double S(double v) { return ExtSin(static_cast<long double>(ColorTwoPi) * v); }
inline long double C(double v) { return ExtCos(static_cast<long double>(ColorTwoPi) * v); }

// The per-channel parameters, in channel order R, G, B.
struct ChannelParams {
  double saturation, offset, step, start;
};

inline ChannelParams ParamsOf(const TFormulaVars& v, int channel) {
  switch (channel) {
    case R: return {v.ColorSaturationR, v.ColorOffsetR, v.ColorStepR, v.ColorStartR};
    case G: return {v.ColorSaturationG, v.ColorOffsetG, v.ColorStepG, v.ColorStartG};
    default: return {v.ColorSaturationB, v.ColorOffsetB, v.ColorStepB, v.ColorStartB};
  }
}

// (m * Sat + Off) * Step + Start, each product-and-sum stored as a 64-bit value.
inline void Adjust(const TFormulaVars& v) {
  for (int ch = R; ch <= B; ++ch) {
    const ChannelParams p = ParamsOf(v, ch);
    double m = static_cast<long double>(ColorMix[ch]) * p.saturation + p.offset;
    m = static_cast<long double>(m) * p.step + p.start;
    ColorMix[ch] = m;
  }
}

inline void DivideBy255() {
  for (double& m : ColorMix) m = static_cast<long double>(m) / 255;
}

// The three mixing assignments, each using the values already changed.
inline void Mix() {
  double* m = ColorMix;
  m[R] = (static_cast<long double>(m[G]) + m[B]) * 0.5L;
  m[G] = (static_cast<long double>(m[B]) + m[R]) * 0.5L;
  m[B] = (static_cast<long double>(m[R]) + m[G] + m[B]) * 0.33L;
}

// The middle of blend methods 2, 3 and 5: Adjust, divide each by 255, Mix.
inline void AdjustScaleMix(const TFormulaVars& v) {
  Adjust(v);
  DivideBy255();
  Mix();
}

// Wave arguments (A, B, (A + B) / 2) or, rotated, (B, (A + B) / 2, A).
inline void WavesABH(double a, double b) {
  ColorWave[R] = a;
  ColorWave[G] = b;
  ColorWave[B] = (static_cast<long double>(a) + b) * 0.5L;
}
inline void WavesBHA(double a, double b) {
  ColorWave[R] = b;
  ColorWave[G] = (static_cast<long double>(a) + b) * 0.5L;
  ColorWave[B] = a;
}

// Low 9 bits folded into a triangle wave of period 512: 0 .. 255 and back.
inline int32_t Fold(int32_t v) {
  const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(v) & 511u);
  return low <= 255 ? low : 511 - low;
}

// Nearest 64-bit integer of v (halves to even); false, with an invalid operation raised as
// the processor's own conversion would, when v is NaN or rounds beyond the 64-bit range.
inline bool RoundToInt64(long double v, int64_t& out) {
  if (!(v >= -0x1p63L && v < 0x1p63L)) {
    std::feraiseexcept(FE_INVALID);
    return false;
  }
  out = std::llrint(v);
  return true;
}

// Integer folding; false on a fault.
bool Blend6(double a, double b) {
  int64_t ia = 0, ib = 0;
  if (!RoundToInt64(static_cast<long double>(a) * 1000, ia)) return false;
  if (!RoundToInt64(static_cast<long double>(b) * 1000, ib)) return false;
  // |a - b| in 64-bit two's complement arithmetic (wrapping as the original did).
  const uint64_t diff = static_cast<uint64_t>(ia) - static_cast<uint64_t>(ib);
  const uint64_t absDiff = static_cast<int64_t>(diff) < 0 ? 0 - diff : diff;
  BlendDiff = static_cast<int32_t>(static_cast<uint32_t>(absDiff));
  ChannelBytes[R] = static_cast<int32_t>(static_cast<uint32_t>(ia));
  ChannelBytes[G] = static_cast<int32_t>(static_cast<uint32_t>(ib));
  if (BlendDiff < 0) MessageOnce(ColorBugMessageShown, "color bug,...");
  ChannelBytes[R] = Fold(ChannelBytes[R]);
  ChannelBytes[G] = Fold(ChannelBytes[G]);
  ChannelBytes[B] = Fold(BlendDiff);
  for (int ch = R; ch <= B; ++ch) ColorMix[ch] = static_cast<long double>(ChannelBytes[ch]) / 255;
  return true;
}

}  // namespace

void RearmColouringMessages() {
  ChannelOrderMessageShown = false;
  ColorBugMessageShown = false;
}

bool BlendColor() {
  const TFormulaVars& v = *FormulaRec;
  const double a = v.ResultA;
  const double b = v.ResultB;
  switch (v.BlendMethod) {
    case 1:
      WavesABH(a, b);
      for (int ch = R; ch <= B; ++ch) ColorMix[ch] = S(ColorWave[ch]);
      break;
    case 2:
      WavesABH(a, b);
      for (int ch = R; ch <= B; ++ch) ColorMix[ch] = -C(ColorWave[ch]);
      AdjustScaleMix(v);
      for (double& m : ColorMix) m = C(m);
      break;
    case 3:
      WavesBHA(a, b);
      for (int ch = R; ch <= B; ++ch) ColorMix[ch] = S(ColorWave[ch]);
      AdjustScaleMix(v);
      for (double& m : ColorMix) m = S(m);
      break;
    case 4:
      WavesBHA(a, b);
      for (int ch = R; ch <= B; ++ch) ColorMix[ch] = S(ColorWave[ch]);
      Adjust(v);
      for (double& m : ColorMix) m = (255 - static_cast<long double>(m)) / 255;
      for (double& m : ColorMix) m = C(m);
      break;
    case 5:
      WavesABH(a, b);
      for (int ch = R; ch <= B; ++ch) ColorMix[ch] = -S(ColorWave[ch]);
      AdjustScaleMix(v);
      for (double& m : ColorMix) m = S(m);
      break;
    case 6:
      if (!Blend6(a, b)) return false;
      break;
    default:
      // No mix: FinalColor adjusts what the last FinalColor left once more.
      break;
  }
  FinalColor();
  FpBarrier(ChannelBytes);
  return !FaultRaised();
}

void FinalColor() {
  const TFormulaVars& v = *FormulaRec;
  Adjust(v);
  DivideBy255();
  for (int ch = R; ch <= B; ++ch) ColorWave[ch] = C(ColorMix[ch]);
  for (int ch = R; ch <= B; ++ch)
    ChannelBytes[ch] = static_cast<int32_t>(std::llrint(static_cast<long double>(ColorWave[ch]) * 127)) + 127;
}

void PutStoredPixel(int32_t x, int32_t y) {
  const TFormulaVars& v = *FormulaRec;
  if (x < 0 || y < 0 || x >= v.PicWidth || y >= v.PicHeight) return;
  if (PictureFitsStore(v.PicWidth, v.PicHeight)) {
    StoredValueA[x][y] = v.ResultA;
    StoredValueB[x][y] = v.ResultB;
  }
  PlotPixel(x, y);
}

void PlotPixel(int32_t x, int32_t y) {
  const TFormulaVars& v = *FormulaRec;
  if (x < 0 || y < 0 || x >= v.PicWidth || y >= v.PicHeight) return;
  const uint32_t r = static_cast<uint32_t>(ChannelBytes[R]) & 0xFFu;
  const uint32_t g = static_cast<uint32_t>(ChannelBytes[G]) & 0xFFu;
  const uint32_t b = static_cast<uint32_t>(ChannelBytes[B]) & 0xFFu;
  uint32_t red, green, blue;
  switch (v.ChannelOrder) {
    case 1: red = r, green = g, blue = b; break;
    case 2: red = g, green = b, blue = r; break;
    case 3: red = r, green = b, blue = g; break;
    case 4: red = b, green = r, blue = g; break;
    case 5: red = g, green = r, blue = b; break;
    case 6: red = b, green = g, blue = r; break;
    default:
      MessageOnce(ChannelOrderMessageShown, "Wrong coloringorder number");
      return;
  }
  // The bitmap can have another size than the picture (an opened picture file).
  Window->ViewBitmap().SetPixelSafe(x, y, (red << 16) | (green << 8) | blue);
}
