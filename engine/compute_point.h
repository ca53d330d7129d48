// One point: the orbit buffers cleared, c and z rotated or mirrored, the formula library's
// _formula run on the record, c restored, and the orbit rendered into ResultA / ResultB.
#pragma once

// Computes the point whose c and z FormulaRec holds (Rotation from MainState). Clears the
// floating-point flags first and tests them once at the end: false when the formula call, an
// orbit transform or the render method faulted (the point's results are then meaningless and
// the caller ends its work; the flags stay raised for it to name the fault). c is restored in
// either case. Allocates nothing.
bool ComputePoint();
