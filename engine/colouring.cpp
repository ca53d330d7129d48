#include "colouring.h"

#include <bit>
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
// Counts the colouring messages shown. A box runs a message loop, and whatever runs in it (a
// recolouring, a change of colours) may overwrite the work values of the pixel being coloured.
uint32_t MessagesShown = 0;

// A colouring message, at most once until re-armed. The box's own floating-point flags do not
// reach the pixel's test.
void MessageOnce(bool& shown, const char* text) {
  if (shown) return;
  shown = true;
  ++MessagesShown;
  if (!Window) return;
  FaultShield shield;
  Window->ShowMessage(text);
}

// The colour waves: S(v) = sin(ColorTwoPi * v), C(v) = cos(ColorTwoPi * v), extended.
inline long double S(double v) { return ExtSin(static_cast<long double>(ColorTwoPi) * v); }
inline long double C(double v) { return ExtCos(static_cast<long double>(ColorTwoPi) * v); }

inline bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// wave(v[ch]) for the three channels. The channels often carry the same value (A = B, equal
// channel parameters): a value seen before in this call takes that result instead of a second
// sine or cosine (the same bits give the same result; +0 and -0 differ).
template <class Wave>
inline void ThreeWaves(const double (&v)[3], long double (&out)[3], Wave wave) {
  out[R] = wave(v[R]);
  out[G] = SameBits(v[G], v[R]) ? out[R] : wave(v[G]);
  out[B] = SameBits(v[B], v[R]) ? out[R] : SameBits(v[B], v[G]) ? out[G] : wave(v[B]);
}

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
  // |a - b| in 64-bit two's complement arithmetic, wrapping, its low 32 bits as a signed value.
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

// m_ch := sign * wave(w_ch) for the three wave arguments in ColorWave.
template <class Wave>
inline void MixFromWaves(Wave wave, long double sign) {
  long double w[3];
  ThreeWaves(ColorWave, w, wave);
  for (int ch = R; ch <= B; ++ch) ColorMix[ch] = sign * w[ch];
}

// m_ch := wave(m_ch).
template <class Wave>
inline void WaveOfMix(Wave wave) {
  long double w[3];
  ThreeWaves(ColorMix, w, wave);
  for (int ch = R; ch <= B; ++ch) ColorMix[ch] = w[ch];
}

// Blend methods 1 to 6 and the final step; false on a fault of blend method 6's rounding.
bool BlendAndFinal(const TFormulaVars& v, int32_t method, double a, double b) {
  switch (method) {
    case 1:
      WavesABH(a, b);
      MixFromWaves(S, 1);
      break;
    case 2:
      WavesABH(a, b);
      MixFromWaves(C, -1);
      AdjustScaleMix(v);
      WaveOfMix(C);
      break;
    case 3:
      WavesBHA(a, b);
      MixFromWaves(S, 1);
      AdjustScaleMix(v);
      WaveOfMix(S);
      break;
    case 4:
      WavesBHA(a, b);
      MixFromWaves(S, 1);
      Adjust(v);
      for (double& m : ColorMix) m = (255 - static_cast<long double>(m)) / 255;
      WaveOfMix(C);
      break;
    case 5:
      WavesABH(a, b);
      MixFromWaves(S, -1);
      AdjustScaleMix(v);
      WaveOfMix(S);
      break;
    default:
      if (!Blend6(a, b)) return false;
      break;
  }
  FinalColor();
  return true;
}

// The colours of recent raw values. Blend methods 1 to 6 make the colour, and every work
// value they leave (ColorWave, ColorMix, ChannelBytes, and BlendDiff for method 6), a function
// of the two raw values, the blend method and the twelve colour parameters alone; pictures
// repeat raw values a lot (render method 1 has at most MaxIterations + 2 of them). A
// remembered colour restores those work values exactly as computing it again would leave
// them. The memo forgets everything when the blend method or a colour parameter changes.
// Not remembered: a colour whose computation raised a fault, or gave blend method 6 a negative
// difference (its message is due again in the next drawing), or showed a message box (the
// box's message loop may have coloured other pixels or changed the settings meanwhile).
class ColourMemo {
 public:
  struct Entry {
    uint64_t a = 0, b = 0;
    uint32_t generation = 0;  // 0: empty
    int32_t blendDiff = 0;
    double wave[3] = {}, mix[3] = {};
    int32_t bytes[3] = {};

    bool Holds(double ra, double rb, uint32_t gen) const {
      return generation == gen && a == std::bit_cast<uint64_t>(ra) &&
             b == std::bit_cast<uint64_t>(rb);
    }
    void Keep(double ra, double rb, uint32_t gen) {
      a = std::bit_cast<uint64_t>(ra);
      b = std::bit_cast<uint64_t>(rb);
      generation = gen;
      blendDiff = BlendDiff;
      for (int ch = R; ch <= B; ++ch) {
        wave[ch] = ColorWave[ch];
        mix[ch] = ColorMix[ch];
        bytes[ch] = ChannelBytes[ch];
      }
    }
    void Restore(bool withBlendDiff) const {
      if (withBlendDiff) BlendDiff = blendDiff;
      for (int ch = R; ch <= B; ++ch) {
        ColorWave[ch] = wave[ch];
        ColorMix[ch] = mix[ch];
        ChannelBytes[ch] = bytes[ch];
      }
    }
  };

  // The entry for the raw values (a, b) under the colour parameters of `v`.
  Entry& Slot(const TFormulaVars& v, double a, double b) {
    const Key key = KeyOf(v);
    if (!SameKey(key, key_)) {
      key_ = key;
      if (++generation_ == 0) {  // wrapped: no entry may look valid
        for (Entry& e : entries_) e.generation = 0;
        generation_ = 1;
      }
    }
    uint64_t h = std::bit_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint64_t>(b);
    h *= 0xBF58476D1CE4E5B9ull;
    return entries_[h >> (64 - SlotBits)];
  }
  uint32_t Generation() const { return generation_; }

 private:
  struct Key {
    double params[12];
    int32_t method;
  };
  static bool SameKey(const Key& x, const Key& y) {
    bool same = x.method == y.method;
    for (int i = 0; i < 12; ++i) same &= SameBits(x.params[i], y.params[i]);
    return same;
  }
  static Key KeyOf(const TFormulaVars& v) {
    Key k{{v.ColorSaturationR, v.ColorSaturationG, v.ColorSaturationB, v.ColorOffsetR, v.ColorOffsetG,
           v.ColorOffsetB, v.ColorStepR, v.ColorStepG, v.ColorStepB, v.ColorStartR, v.ColorStartG,
           v.ColorStartB},
          v.BlendMethod};
    return k;
  }

  static constexpr int SlotBits = 10;
  Key key_{};
  uint32_t generation_ = 1;
  Entry entries_[1 << SlotBits];
};

ColourMemo Memo;

}  // namespace

void RearmColouringMessages() {
  ChannelOrderMessageShown = false;
  ColorBugMessageShown = false;
}

bool BlendColor() {
  const TFormulaVars& v = *FormulaRec;
  const double a = v.ResultA;
  const double b = v.ResultB;
  const int32_t method = v.BlendMethod;
  if (method < 1 || method > 6) {
    // No mix: FinalColor adjusts what the last FinalColor left once more.
    FinalColor();
    FpBarrier(ChannelBytes);
    return !FaultRaised();
  }
  ColourMemo::Entry& entry = Memo.Slot(v, a, b);
  const uint32_t generation = Memo.Generation();
  if (entry.Holds(a, b, generation)) {
    entry.Restore(method == 6);
    return !FaultRaised();
  }
  const uint32_t messagesBefore = MessagesShown;
  if (!BlendAndFinal(v, method, a, b)) return false;
  FpBarrier(ChannelBytes);
  // Flags stay up once raised (a message box's own are dropped): none up now means neither
  // the pixel before the colouring nor the colouring itself faulted, so the colour can be
  // remembered. Without a box in between, BlendDiff is this colouring's own.
  if (FaultRaised()) return false;
  if (MessagesShown == messagesBefore && (method != 6 || BlendDiff >= 0)) entry.Keep(a, b, generation);
  return true;
}

void FinalColor() {
  const TFormulaVars& v = *FormulaRec;
  Adjust(v);
  DivideBy255();
  long double waves[3];
  ThreeWaves(ColorMix, waves, C);
  for (int ch = R; ch <= B; ++ch) ColorWave[ch] = waves[ch];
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
