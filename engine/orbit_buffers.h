// The orbit buffers: the real and imaginary parts of one point's orbit, indexed by iteration
// number. Each holds entries -1 to OrbitLastEntry (50,000): the formula library writes the
// start value at entry -1 and the iterates at entries 0 up to MaxIterations + 1, which is why
// MaxIterations is at most MaxIterationLimit (49,999). OrbitRe / OrbitIm of the record point
// at entry 0 (OrbitX / OrbitY).
#pragma once

#include <cstdint>
#include <cstring>

#include "formula_record.h"

extern double OrbitXStore[OrbitEntries];  // entry i of OrbitX is OrbitXStore[i + 1]
extern double OrbitYStore[OrbitEntries];

// Entry 0 of each buffer; entry -1 lies directly before it.
inline constexpr double* OrbitX = OrbitXStore + 1;
inline constexpr double* OrbitY = OrbitYStore + 1;

// Sets entries 0 .. count-1 of both buffers to 0 (nothing for count <= 0). Entry -1 and the
// entries from count on keep their values. count is limited to the buffer. Runs once per
// point over up to MaxIterations entries: memset's wide stores take a third of the time of
// an element loop (0 is all bits zero).
inline void ClearOrbit(int32_t count) {
  if (count <= 0) return;
  if (count > OrbitLastEntry + 1) count = OrbitLastEntry + 1;
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(double);
  std::memset(OrbitX, 0, bytes);
  std::memset(OrbitY, 0, bytes);
}
