// The built plug-in zuvex01.qvf, loaded as the program loads it: by absolute path from the
// folder of the running executable.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "library_test_support.h"

namespace {

std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

using TotalFn = int32_t (*)();
using RecordFn = int32_t (*)(TFormulaVars*);

TEST(Plugin, LoadsAndExportsTheThreeEntryPoints) {
  const std::string path = ExecutableFolder() + "/zuvex01.qvf";
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto total = reinterpret_cast<TotalFn>(dlsym(handle, "_total"));
  auto info = reinterpret_cast<RecordFn>(dlsym(handle, "_info"));
  auto formula = reinterpret_cast<RecordFn>(dlsym(handle, "_formula"));
  ASSERT_NE(total, nullptr);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(formula, nullptr);
  // The plug-in's own copies, not this test's.
  EXPECT_NE(reinterpret_cast<void*>(total), reinterpret_cast<void*>(&_total));
  EXPECT_EQ(total(), 49);

  TFormulaVars v;
  SetStartupValues(v);
  v.FormulaIndex = 7;
  EXPECT_EQ(info(&v), 7);
  EXPECT_STREQ(v.FormulaText, "Phoenix");
  EXPECT_STREQ(v.FormulaName, "i=0.568");

  // One point of formula 0: z = 1, c = 1 escapes after one step.
  OrbitBuffers orbit;
  v.FormulaIndex = 0;
  v.z = {1, 0};
  v.c = {1, 0};
  v.Bailout = 4;
  v.OrbitRe = orbit.Re();
  v.OrbitIm = orbit.Im();
  v.IterationCount = -1;
  formula(&v);
  EXPECT_EQ(v.IterationCount, 1);
  EXPECT_EQ(orbit.At(1).re, 2.0);

  // The formula routines themselves are hidden.
  EXPECT_EQ(dlsym(handle, "_ZN5zuvex10formula_00EP11TFormulaVars"), nullptr);
  dlclose(handle);
}

}  // namespace
