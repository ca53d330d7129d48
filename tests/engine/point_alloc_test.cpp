// The per-point road (ComputePoint with the real formula library and the render code, the
// colouring and the pixel writes) allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "binding.h"
#include "colouring.h"
#include "compute_point.h"
#include "headless_window.h"

namespace {
// Counts calls of the replaced global operator new while points are computed, coloured and stored.
// The test loads the formula library first, then compares the counter before and after a 16 by 16
// grid for each setting.
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t size) {
  ++Allocations;
  // malloc may return null for size 0, which would be taken for exhausted memory, so one byte is
  // requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(PointRoad, AllocatesNothing) {
  HeadlessWindow window;
  TFormulaVars& v = window.state.FormulaVars;
  FreeFormulaLibrary(nullptr);
  LoadFormulaLibrary(&v);
  ASSERT_TRUE(FormulaBound());
  RearmColouringMessages();

  struct Setting {
    int32_t formula, render, transform, blend;
  };
  const Setting settings[] = {{0, 1, 0, 1}, {1, 3, 3, 6}, {5, 12, 1, 2}, {12, 26, 4, 4}};
  for (const Setting& s : settings) {
    v.FormulaIndex = s.formula;
    v.RenderMethod = s.render;
    v.BlendMethod = s.blend;
    window.state.TransformMethod = s.transform;
    v.MaxIterations = 200;
    // Read after loading and setup, so their allocations stay out of the difference.
    const long before = Allocations.load();
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        // Both parts run from -2 to 1.75. z is set anew for each point because ComputePoint
        // restores c but not z.
        v.z = {-2 + x * 0.25, -2 + y * 0.25};
        v.c = v.z;
        ComputePoint();
        BlendColor();
        PutStoredPixel(x, y);
      }
    }
    EXPECT_EQ(Allocations.load() - before, 0) << "formula " << s.formula << " render " << s.render;
  }
  FreeFormulaLibrary(&v);
}

}  // namespace
