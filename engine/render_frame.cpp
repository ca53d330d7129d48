/*
 * Computes one point's two results by clearing the shared state, transforming the orbit and
 * dispatching through a table indexed by method number.
 */
#include "render_frame.h"

#include "engine_globals.h"

TOrbitStats OrbitStats{};

const RenderMethodFn RenderMethodTable[RenderMethodCount] = {
    RenderMethod01, RenderMethod02, RenderMethod03, RenderMethod04, RenderMethod05,
    RenderMethod06, RenderMethod07, RenderMethod08, RenderMethod09, RenderMethod10,
    RenderMethod11, RenderMethod12, RenderMethod13, RenderMethod14, RenderMethod15,
    RenderMethod16, RenderMethod17, RenderMethod18, RenderMethod19, RenderMethod20,
    RenderMethod21, RenderMethod22, RenderMethod23, RenderMethod24, RenderMethod25,
    RenderMethod26, RenderMethod27, RenderMethod28, RenderMethod29, RenderMethod30,
    RenderMethod31, RenderMethod32,
};

void RenderPoint() {
  TFormulaVars& rec = *FormulaRec;
  // Methods that return early on an empty orbit, such as 28, leave these zeros as the result.
  rec.ResultA = 0;
  rec.ResultB = 0;
  // Must precede the method, since passes like Dimension5 continue from the stored extremes and
  // sums.
  ResetOrbitStats();

  ApplyOrbitTransform(MainState->TransformMethod, rec.IterationCount);

  // Method 32 gives slot 31; 0 gives 4294967295, so one unsigned comparison rejects both ends.
  const uint32_t slot = static_cast<uint32_t>(rec.RenderMethod) - 1u;  // 0 and negatives wrap
  if (slot < static_cast<uint32_t>(RenderMethodCount)) RenderMethodTable[slot]();
}
