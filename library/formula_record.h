// The record shared by Palvor and its formula library (zuvex01.qvf).
//
// Its layout is a binary interface between the two: every field keeps its place, width and
// order, and the reserved stretches keep their size whether or not a side uses them. Up to
// ColorOffsetG the offsets are fixed numbers; from FormulaText on the fields are pointers and
// module handles, which are 64 bits wide in this build, so the tail is laid out naturally and
// both sides are always built from this one header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct TComplex {
  double re;
  double im;
};
static_assert(sizeof(TComplex) == 16);

// Orbit buffers: OrbitRe/OrbitIm point at entry 0 of arrays that hold entries -1 to
// OrbitLastEntry. The library writes entry -1 (start value) and entries 0 up to
// MaxIterations + 1, hence the iteration limit.
constexpr int OrbitLastEntry = 50000;
constexpr int OrbitEntries = OrbitLastEntry + 2;  // -1 .. 50,000
constexpr int32_t MaxIterationLimit = 49999;

struct TFormulaVars {
  TComplex c;                   // 0x000
  TComplex z;                   // 0x010
  double XMin;                  // 0x020
  double XMax;                  // 0x028
  double CenterX;               // 0x030
  double YMin;                  // 0x038
  double YMax;                  // 0x040
  double CenterY;               // 0x048
  double PendingXMin;           // 0x050
  double PendingXMax;           // 0x058
  double PendingCenterX;        // 0x060
  double PendingYMin;           // 0x068
  double PendingYMax;           // 0x070
  double PendingCenterY;        // 0x078
  double PreviousCenterX;       // 0x080
  double PreviousCenterY;       // 0x088
  TComplex JuliaC;              // 0x090
  uint8_t reserved_0a0[8];      // 0x0a0
  double Reserved46;            // 0x0a8
  double Reserved45;            // 0x0b0
  uint8_t reserved_0b8[8];      // 0x0b8
  double Reserved48;            // 0x0c0
  double Reserved47;            // 0x0c8
  uint8_t reserved_0d0[80];     // 0x0d0
  double PendingMagnification;  // 0x120
  double Magnification;         // 0x128
  uint8_t reserved_130[8];      // 0x130
  double Reserved44;            // 0x138
  double HalfExtentX;           // 0x140
  double HalfExtentY;           // 0x148
  double AspectX;               // 0x150
  double AspectY;               // 0x158
  double ResultA;               // 0x160
  double ResultB;               // 0x168
  double ResultC;               // 0x170
  double ResultD;               // 0x178
  double Reserved49;            // 0x180
  double Reserved50;            // 0x188
  double Intensity;             // 0x190
  double Factor4;               // 0x198
  double Factor5;               // 0x1a0
  double Strands;               // 0x1a8
  double PowerFactor;           // 0x1b0
  uint8_t reserved_1b8[24];     // 0x1b8
  double ColorStepR;            // 0x1d0
  double ColorStepB;            // 0x1d8
  double ColorStepG;            // 0x1e0
  double Reserved188;           // 0x1e8
  double Reserved190;           // 0x1f0
  double Reserved189;           // 0x1f8
  double ColorStartR;           // 0x200
  double ColorStartB;           // 0x208
  double ColorStartG;           // 0x210
  double ColorSaturationR;      // 0x218
  double ColorSaturationB;      // 0x220
  double ColorSaturationG;      // 0x228
  double ColorOffsetR;          // 0x230
  double ColorOffsetB;          // 0x238
  double ColorOffsetG;          // 0x240
  // From here on pointer-wide fields; laid out naturally.
  const char* FormulaText;      // expression text of the current formula
  const char* FormulaName;      // name text of the current formula
  const char* LibraryName;      // file the library was loaded from
  uint8_t reserved_after_library_name[4];
  double* OrbitRe;              // entry 0 of the orbit's real parts
  double* OrbitIm;              // entry 0 of the orbit's imaginary parts
  void* LibraryHandle;          // the loaded formula library, null when none
  uint8_t reserved_after_handle[8];
  int32_t PicWidth;
  int32_t PicHeight;
  uint8_t reserved_after_size[8];
  int32_t Bailout;              // escape bound of |z|^2, formula 0 only
  int32_t MaxIterations;        // at most MaxIterationLimit
  int32_t IterationCount;       // -1 before each call; steps computed after it
  uint8_t reserved_after_count[16];
  int32_t FormulaIndex;         // 0 .. 48
  int32_t RenderMethod;         // 1 .. 32
  int32_t FormulaCount;         // result of _total
  uint8_t reserved_after_count2[4];
  int32_t Reserved19;
  int32_t BlendMethod;          // 1 .. 6
  int32_t ChannelOrder;         // 1 .. 6
  int32_t JuliaMode;            // 1 = Julia mode, 0 = Mandelbrot mode
  int32_t JuliaTaken;           // 1 = c already holds JuliaC for the drawing
  int32_t InsideOut;            // 1 = invert c and z in the unit circle before iterating
};

#define PALVOR_PIN(field, offset) static_assert(offsetof(TFormulaVars, field) == (offset), #field)
PALVOR_PIN(c, 0x000);
PALVOR_PIN(z, 0x010);
PALVOR_PIN(XMin, 0x020);
PALVOR_PIN(XMax, 0x028);
PALVOR_PIN(CenterX, 0x030);
PALVOR_PIN(YMin, 0x038);
PALVOR_PIN(YMax, 0x040);
PALVOR_PIN(CenterY, 0x048);
PALVOR_PIN(PendingXMin, 0x050);
PALVOR_PIN(PendingXMax, 0x058);
PALVOR_PIN(PendingCenterX, 0x060);
PALVOR_PIN(PendingYMin, 0x068);
PALVOR_PIN(PendingYMax, 0x070);
PALVOR_PIN(PendingCenterY, 0x078);
PALVOR_PIN(PreviousCenterX, 0x080);
PALVOR_PIN(PreviousCenterY, 0x088);
PALVOR_PIN(JuliaC, 0x090);
PALVOR_PIN(reserved_0a0, 0x0a0);
PALVOR_PIN(Reserved46, 0x0a8);
PALVOR_PIN(Reserved45, 0x0b0);
PALVOR_PIN(reserved_0b8, 0x0b8);
PALVOR_PIN(Reserved48, 0x0c0);
PALVOR_PIN(Reserved47, 0x0c8);
PALVOR_PIN(reserved_0d0, 0x0d0);
PALVOR_PIN(PendingMagnification, 0x120);
PALVOR_PIN(Magnification, 0x128);
PALVOR_PIN(reserved_130, 0x130);
PALVOR_PIN(Reserved44, 0x138);
PALVOR_PIN(HalfExtentX, 0x140);
PALVOR_PIN(HalfExtentY, 0x148);
PALVOR_PIN(AspectX, 0x150);
PALVOR_PIN(AspectY, 0x158);
PALVOR_PIN(ResultA, 0x160);
PALVOR_PIN(ResultB, 0x168);
PALVOR_PIN(ResultC, 0x170);
PALVOR_PIN(ResultD, 0x178);
PALVOR_PIN(Reserved49, 0x180);
PALVOR_PIN(Reserved50, 0x188);
PALVOR_PIN(Intensity, 0x190);
PALVOR_PIN(Factor4, 0x198);
PALVOR_PIN(Factor5, 0x1a0);
PALVOR_PIN(Strands, 0x1a8);
PALVOR_PIN(PowerFactor, 0x1b0);
PALVOR_PIN(reserved_1b8, 0x1b8);
PALVOR_PIN(ColorStepR, 0x1d0);
PALVOR_PIN(ColorStepB, 0x1d8);
PALVOR_PIN(ColorStepG, 0x1e0);
PALVOR_PIN(Reserved188, 0x1e8);
PALVOR_PIN(Reserved190, 0x1f0);
PALVOR_PIN(Reserved189, 0x1f8);
PALVOR_PIN(ColorStartR, 0x200);
PALVOR_PIN(ColorStartB, 0x208);
PALVOR_PIN(ColorStartG, 0x210);
PALVOR_PIN(ColorSaturationR, 0x218);
PALVOR_PIN(ColorSaturationB, 0x220);
PALVOR_PIN(ColorSaturationG, 0x228);
PALVOR_PIN(ColorOffsetR, 0x230);
PALVOR_PIN(ColorOffsetB, 0x238);
PALVOR_PIN(ColorOffsetG, 0x240);
PALVOR_PIN(FormulaText, 0x248);
#undef PALVOR_PIN

// The tail keeps the order of the fields.
static_assert(offsetof(TFormulaVars, FormulaName) > offsetof(TFormulaVars, FormulaText));
static_assert(offsetof(TFormulaVars, OrbitRe) > offsetof(TFormulaVars, LibraryName));
static_assert(offsetof(TFormulaVars, PicWidth) > offsetof(TFormulaVars, LibraryHandle));
static_assert(offsetof(TFormulaVars, InsideOut) > offsetof(TFormulaVars, JuliaTaken));

// The values the main window's creation gives the record: every byte 0, then these.
inline void SetStartupValues(TFormulaVars& v) {
  std::memset(&v, 0, sizeof v);
  v.Intensity = 1.0;
  v.Factor4 = 1.0;
  v.Factor5 = 1.0;
  v.Strands = 0.15;
  v.PowerFactor = 2.0;
  v.ColorStepR = 1.0;
  v.ColorStepB = 1.0;
  v.ColorStepG = 1.0;
  v.ColorSaturationR = 127.0;
  v.ColorSaturationB = 127.0;
  v.ColorSaturationG = 127.0;
  v.ColorOffsetR = 127.0;
  v.ColorOffsetB = 127.0;
  v.ColorOffsetG = 127.0;
  v.PicWidth = 320;
  v.PicHeight = 240;
  v.Bailout = 1000000000;
  v.MaxIterations = 32;
  v.FormulaIndex = 1;
  v.RenderMethod = 3;
  v.Reserved19 = 1;
  v.BlendMethod = 1;
  v.ChannelOrder = 1;
}
