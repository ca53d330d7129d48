// Colouring: two raw values become a pixel.
//
// BlendColor turns ResultA / ResultB (already multiplied by the intensity) into three channel
// values by the blend method, FinalColor applies the per-channel colour mixing and a cosine
// wave and yields three bytes (0 .. 254), and PlotPixel writes them into the view bitmap in
// the channel order. The raw values of every pixel are kept in StoredValueA / StoredValueB
// while the picture is at most 1024 x 768, so that a colour change can recolour without
// iterating.
//
// Faults: nothing here clears the floating-point flags; BlendColor tests them once at its
// end (covering whatever the caller computed since its own clear) and reports a fault.
// The two colouring messages ("Wrong coloringorder number", "color bug,...") are shown at
// most once until RearmColouringMessages (called at the start of every drawing and
// recolouring).
#pragma once

#include <cstdint>

constexpr int32_t MaxStoredWidth = 1024;
constexpr int32_t MaxStoredHeight = 768;

// The raw results of the last drawing, [x][y] (x-major), before the intensity factor.
extern double StoredValueA[MaxStoredWidth][MaxStoredHeight];
extern double StoredValueB[MaxStoredWidth][MaxStoredHeight];

// The colour waves' two-pi (not the exact one: 4.1e-13 larger).
constexpr double ColorTwoPi = 6.28318530718;

// Work values, index 0 = red, 1 = green, 2 = blue. They keep their values from one pixel to
// the next (a blend method outside 1 .. 6 colours from what the last FinalColor left).
extern double ColorWave[3];
extern double ColorMix[3];
extern int32_t ChannelBytes[3];
extern int32_t BlendDiff;

// Blend method BlendMethod on ResultA / ResultB, then FinalColor; the bytes end in
// ChannelBytes. False when a floating-point fault is raised (blend 6 with a value whose
// rounding leaves the 64-bit integer range raises an invalid operation; so does a NaN
// reaching a rounding); the caller then ends its work.
bool BlendColor();
// Colour mixing and cosine wave on ColorMix; bytes into ChannelBytes.
void FinalColor();
// Stores the raw results at (x, y) when the picture fits the stored results, then PlotPixel.
// Nothing for a cell outside the picture.
void PutStoredPixel(int32_t x, int32_t y);
// Writes ChannelBytes in ChannelOrder to pixel (x, y) of the view bitmap, alpha 0. Nothing for
// a cell outside the picture or the bitmap; a ChannelOrder outside 1 .. 6 writes nothing and
// shows "Wrong coloringorder number".
void PlotPixel(int32_t x, int32_t y);
// Lets each colouring message be shown once more.
void RearmColouringMessages();

inline bool PictureFitsStore(int32_t width, int32_t height) {
  return width <= MaxStoredWidth && height <= MaxStoredHeight;
}
