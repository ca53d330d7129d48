// One point run through _formula on a fresh record, with orbit buffers that carry guard
// entries on both sides. A call may write entries -1 up to MaxIterations + 1 (entry 0 at
// least); everything outside must keep the guard value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "exports.h"
#include "formula_record.h"

namespace palvor_test {

class GuardedCall {
 public:
  static constexpr int kGuards = 16;
  static constexpr double kGuardValue = -12345.678;

  GuardedCall(int32_t formula, bool julia, TComplex z, TComplex c, int32_t maxIterations) {
    SetStartupValues(v_);
    v_.FormulaIndex = formula;
    v_.JuliaMode = julia ? 1 : 0;
    v_.z = z;
    v_.c = c;
    v_.MaxIterations = maxIterations;
    const int entries = HighestEntry() + 2;  // -1 .. HighestEntry()
    re_.assign(entries + 2 * kGuards, kGuardValue);
    im_.assign(entries + 2 * kGuards, kGuardValue);
  }

  // Runs the formula; the record may be changed before this.
  GuardedCall& Run() {
    v_.OrbitRe = re_.data() + kGuards + 1;
    v_.OrbitIm = im_.data() + kGuards + 1;
    _formula(&v_);
    return *this;
  }

  TFormulaVars& Record() { return v_; }
  const TFormulaVars& Record() const { return v_; }
  int32_t Count() const { return v_.IterationCount; }
  TComplex Entry(int k) const { return {re_[kGuards + 1 + k], im_[kGuards + 1 + k]}; }

  // The highest entry a call may write: MaxIterations + 1, and at least entry 0.
  int HighestEntry() const { return std::max(v_.MaxIterations, int32_t{-1}) + 1; }

  bool GuardsIntact() const {
    const int last = kGuards + 1 + HighestEntry();
    for (int i = 0; i < static_cast<int>(re_.size()); ++i) {
      if (i >= kGuards && i <= last) continue;
      if (re_[i] != kGuardValue || im_[i] != kGuardValue) return false;
    }
    return true;
  }

  // Bit-for-bit equality of everything a call produces (NaN results compare as bits).
  bool SameResults(const GuardedCall& o) const {
    return v_.IterationCount == o.v_.IterationCount && SameBits(v_.z, o.v_.z) && SameBits(v_.c, o.v_.c) &&
           re_.size() == o.re_.size() && std::memcmp(re_.data(), o.re_.data(), re_.size() * sizeof(double)) == 0 &&
           std::memcmp(im_.data(), o.im_.data(), im_.size() * sizeof(double)) == 0;
  }

  static bool SameBits(const TComplex& a, const TComplex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

 private:
  TFormulaVars v_;
  std::vector<double> re_;
  std::vector<double> im_;
};

}  // namespace palvor_test
