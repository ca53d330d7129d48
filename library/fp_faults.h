// Floating-point faults.
//
// Invalid operations, divisions by zero and overflows are faults: they end the unit of work
// in which they happen (a _formula call, a point, a recolouring). Underflow and inexact are
// not faults. We follow the processor's sticky status flags, never signal handlers:
//   - whoever starts a unit of work clears the flags first (flags that Qt or libm left set
//     are not ours);
//   - nothing tests the flags inside a step loop: a fault there makes the values NaN or
//     infinite, which ends the loop by its own tests, and the caller sees the flag after;
//   - a test is made only after the values it covers have reached memory (the record, the
//     orbit) or have passed FpBarrier, so the compiler cannot move the operation past it;
//   - a fault is reported to the caller by leaving its flag raised; a computation that turns
//     a fault into 0 on purpose hides its own flags (FaultShield).
#pragma once

#include <cfenv>

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if defined(__x86_64__)
namespace fp_detail {
constexpr unsigned FaultBits = 0x01 | 0x04 | 0x08;  // invalid, divide by zero, overflow
// The x87 status word and the SSE control/status register, read in place.
struct Status {
  unsigned short x87;
  unsigned int sse;
};
inline Status ReadStatus() {
  Status st;
  asm volatile("fnstsw %0\n\tstmxcsr %1" : "=a"(st.x87), "=m"(st.sse) : : "memory");
  return st;
}
}  // namespace fp_detail
#endif

// Clears the fault flags. feclearexcept saves and reloads the whole x87 environment (~90 ns,
// a third of a shallow point); here the status registers are read, and written only when a
// fault flag is up.
inline void ClearFaults() {
#if defined(__x86_64__)
  fp_detail::Status st = fp_detail::ReadStatus();
  if (st.x87 & fp_detail::FaultBits) asm volatile("fnclex" : : : "memory");
  if (st.sse & fp_detail::FaultBits) {
    st.sse &= ~0x3Fu;
    asm volatile("ldmxcsr %0" : : "m"(st.sse) : "memory");
  }
#else
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}
// Tells whether a fault flag is up. Runs twice per pixel: the status registers are read in
// place (fetestexcept reads the same two, through a call).
inline bool FaultRaised() {
#if defined(__x86_64__)
  const fp_detail::Status st = fp_detail::ReadStatus();
  return ((st.x87 | st.sse) & fp_detail::FaultBits) != 0;
#else
  return std::fetestexcept(FaultFlags) != 0;
#endif
}

// Makes the compiler finish computing v before the next statement.
template <class T>
inline void FpBarrier(T& v) {
  asm volatile("" : "+m"(v));
}

// Keeps the flags of a guarded computation from leaking: flags raised while it lives are
// dropped, flags that were raised before stay.
class FaultShield {
 public:
  FaultShield() { std::feholdexcept(&saved_); }
  ~FaultShield() { std::fesetenv(&saved_); }
  FaultShield(const FaultShield&) = delete;
  FaultShield& operator=(const FaultShield&) = delete;

 private:
  std::fenv_t saved_;
};
