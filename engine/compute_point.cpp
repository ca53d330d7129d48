#include "compute_point.h"

#include "binding.h"
#include "engine_globals.h"
#include "fp_faults.h"
#include "orbit_buffers.h"
#include "render_frame.h"

namespace {

// ClearFaults for the per-point road: the same effect on the three fault flags, at a tenth of
// the cost (feclearexcept saves and reloads the whole x87 environment, ~90 ns; a point of a
// shallow picture takes ~300 ns). The status registers are read, and written only when a
// fault flag is up.
inline void ClearFaultsQuickly() {
#if defined(__x86_64__)
  constexpr unsigned FaultBits = 0x01 | 0x04 | 0x08;  // invalid, divide by zero, overflow
  unsigned short x87Status;
  unsigned int sseStatus;
  asm volatile("fnstsw %0\n\tstmxcsr %1" : "=a"(x87Status), "=m"(sseStatus) : : "memory");
  if (x87Status & FaultBits) asm volatile("fnclex" : : : "memory");
  if (sseStatus & FaultBits) {
    sseStatus &= ~0x3Fu;
    asm volatile("ldmxcsr %0" : : "m"(sseStatus) : "memory");
  }
#else
  ClearFaults();
#endif
}

}  // namespace

bool ComputePoint() {
  ClearFaultsQuickly();
  TFormulaVars& v = *FormulaRec;

  v.OrbitRe = OrbitX;
  v.OrbitIm = OrbitY;
  v.IterationCount = -1;
  v.ResultA = 0;
  v.ResultB = 0;
  // The library writes up to entry MaxIterations + 1: never past the buffers.
  if (v.MaxIterations > MaxIterationLimit) v.MaxIterations = MaxIterationLimit;
  ClearOrbit(v.MaxIterations);

  const TComplex savedC = v.c;
  const TComplex c = v.c;
  const TComplex z = v.z;
  switch (MainState->Rotation) {
    case 1:  // Rotate 90
      v.c = {c.im, c.re};
      v.z = {z.im, z.re};
      break;
    case 2:  // Mirror and Rotate
      v.c = {-c.im, -c.re};
      v.z = {-z.im, -z.re};
      break;
    case 3:  // Mirror
      v.c = {-c.re, -c.im};
      v.z = {-z.re, -z.im};
      break;
    default:  // Normal
      break;
  }

  CallFormula();
  v.c = savedC;  // undoes the rotation and whatever the library did to c

  RenderPoint();
  // The library and the render code left their values in the record and the orbit.
  return !FaultRaised();
}
