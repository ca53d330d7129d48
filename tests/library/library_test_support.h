// Shared pieces of the formula library's tests: a record with orbit buffers that carry guard
// entries on both sides, so a test sees every entry a call wrote and any write out of bounds.
#pragma once

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "exports.h"
#include "formula_record.h"

// What an orbit entry holds until the library writes it.
constexpr double Untouched = -123456.75;

struct OrbitBuffers {
  static constexpr int Guard = 8;  // entries below -1 and above 50,000
  std::vector<double> re = std::vector<double>(OrbitEntries + 2 * Guard, Untouched);
  std::vector<double> im = std::vector<double>(OrbitEntries + 2 * Guard, Untouched);
  // Pointers at entry 0: entry -1 lies right before, entry 50,000 is the last of the buffer.
  double* Re() { return re.data() + Guard + 1; }
  double* Im() { return im.data() + Guard + 1; }
  // Any entry from -1 - Guard to 50,000 + Guard.
  TComplex At(int entry) { return {Re()[entry], Im()[entry]}; }
  bool Written(int entry) { return Re()[entry] != Untouched || Im()[entry] != Untouched; }
};

// One _formula call on a start-up record.
struct FormulaCall {
  TFormulaVars v;
  OrbitBuffers orbit;

  FormulaCall(int32_t formula, TComplex z, TComplex c, int32_t max_iterations, int32_t julia = 0) {
    SetStartupValues(v);
    v.FormulaIndex = formula;
    v.z = z;
    v.c = c;
    v.MaxIterations = max_iterations;
    v.JuliaMode = julia;
    v.OrbitRe = orbit.Re();
    v.OrbitIm = orbit.Im();
  }
  FormulaCall& Run() {
    v.IterationCount = -1;
    _formula(&v);
    return *this;
  }
  TComplex At(int entry) { return orbit.At(entry); }
  int32_t Count() const { return v.IterationCount; }
};

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBits(const TComplex& a, const TComplex& b) { return SameBits(a.re, b.re) && SameBits(a.im, b.im); }
