#include "compute_point.h"

#include "binding.h"
#include "engine_globals.h"
#include "fp_faults.h"
#include "orbit_buffers.h"
#include "render_frame.h"

bool ComputePoint() {
  ClearFaults();
  TFormulaVars& v = *FormulaRec;

  v.OrbitRe = OrbitX;
  v.OrbitIm = OrbitY;
  v.IterationCount = -1;
  v.ResultA = 0;
  v.ResultB = 0;
  // The library writes up to entry MaxIterations + 1: never past the buffers.
  if (v.MaxIterations > MaxIterationLimit) v.MaxIterations = MaxIterationLimit;
  ClearOrbit(v.MaxIterations);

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
  v.c = c;  // undoes the rotation and whatever the library did to c

  RenderPoint();
  // The library and the render code left their values in the record and the orbit.
  return !FaultRaised();
}
