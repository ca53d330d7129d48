// The library's three exports: _total, _info and _formula. Nothing else is visible outside.
//
// Faults: the library never clears a fault flag that was raised before its call (whoever
// starts a unit of work clears them, see fp_faults.h); a fault inside _formula is left raised
// for the caller.
#include <cfenv>
#include <cstdint>

#include "exports.h"

#include "catalogue.h"
#include "complex_ops.h"
#include "fp_faults.h"

namespace zuvex {
namespace {

// Maps (x, y) to (x, y)/(x² + y²), c first, then z: the reciprocal of the conjugate.
// Returns false when it faulted (a part 0/0 from c or z = 0, or an overflow).
bool InvertInUnitCircle(TComplex& c, TComplex& z) {
  const int before = std::fetestexcept(FaultFlags);
  std::feclearexcept(FaultFlags);
  ext m = ext(c.re) * c.re + ext(c.im) * c.im;
  c = {double(c.re / m), double(c.im / m)};
  m = ext(z.re) * z.re + ext(z.im) * z.im;
  z = {double(z.re / m), double(z.im / m)};
  FpBarrier(c);
  FpBarrier(z);
  const bool faulted = FaultRaised();
  if (before != 0) std::feraiseexcept(before);
  return !faulted;
}

}  // namespace
}  // namespace zuvex

ZUVEX_EXPORT int32_t _total(void) { return zuvex::FormulaTotal; }

// Points FormulaText and FormulaName at the texts of formula FormulaIndex and returns the
// index. The program keeps the index within 0..48; any other index leaves the texts alone
// rather than reading outside the catalogue.
ZUVEX_EXPORT int32_t _info(TFormulaVars* v) {
  const int32_t n = v->FormulaIndex;
  if (static_cast<uint32_t>(n) < static_cast<uint32_t>(zuvex::FormulaTotal)) {
    v->FormulaText = zuvex::Catalogue[n].expression;
    v->FormulaName = zuvex::Catalogue[n].name;
  }
  return n;
}

// Prepares the record (count -1, optional inversion written back, start value at orbit entry
// -1) and runs formula FormulaIndex. An index outside 0..48 computes nothing. The result
// means nothing; it is 0.
ZUVEX_EXPORT int32_t _formula(TFormulaVars* v) {
  v->IterationCount = -1;
  TComplex z = v->z;
  TComplex c = v->c;
  if (v->InsideOut != 0 && !zuvex::InvertInUnitCircle(c, z)) return 0;
  v->z = z;
  v->c = c;
  v->OrbitRe[-1] = z.re;
  v->OrbitIm[-1] = z.im;
  const uint32_t n = static_cast<uint32_t>(v->FormulaIndex);
  if (n < static_cast<uint32_t>(zuvex::FormulaTotal)) zuvex::Catalogue[n].routine(v);
  return 0;
}
