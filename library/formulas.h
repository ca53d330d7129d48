// The 49 formula routines. Each runs the whole iteration of one point on the record that
// _formula prepared (see iteration.h); rows of the catalogue, in the same order.
#pragma once

#include <cstdint>

#include "formula_record.h"

namespace zuvex {

// Gives every iteration routine one signature, so a caller can pick one by formula number. Start
// values, mode and limits come in through the record; the step count and the visited points go
// back through it.
constexpr int32_t FormulaTotal = 49;

using FormulaRoutine = void (*)(TFormulaVars* v);

// With IterationCount entering at -1 and MaxIterations 3, up to four steps run and the closing
// store lands at entry 4, so the orbit arrays need MaxIterations + 2 entries.
void formula_00(TFormulaVars* v);
void formula_01(TFormulaVars* v);
void formula_02(TFormulaVars* v);
void formula_03(TFormulaVars* v);
void formula_04(TFormulaVars* v);
void formula_05(TFormulaVars* v);
void formula_06(TFormulaVars* v);
void formula_07(TFormulaVars* v);
void formula_08(TFormulaVars* v);
void formula_09(TFormulaVars* v);
void formula_10(TFormulaVars* v);
void formula_11(TFormulaVars* v);
void formula_12(TFormulaVars* v);
void formula_13(TFormulaVars* v);
void formula_14(TFormulaVars* v);
void formula_15(TFormulaVars* v);
void formula_16(TFormulaVars* v);
void formula_17(TFormulaVars* v);
void formula_18(TFormulaVars* v);
void formula_19(TFormulaVars* v);
void formula_20(TFormulaVars* v);
void formula_21(TFormulaVars* v);
void formula_22(TFormulaVars* v);
// Forwards to formula_16, so a change there alters both.
void formula_23(TFormulaVars* v);
void formula_24(TFormulaVars* v);
void formula_25(TFormulaVars* v);
void formula_26(TFormulaVars* v);
void formula_27(TFormulaVars* v);
void formula_28(TFormulaVars* v);
void formula_29(TFormulaVars* v);
void formula_30(TFormulaVars* v);
void formula_31(TFormulaVars* v);
void formula_32(TFormulaVars* v);
void formula_33(TFormulaVars* v);
// In Mandelbrot mode with c = 0, z stays 0, the step length is 0 and the loop stops after one
// step.
void formula_34(TFormulaVars* v);
void formula_35(TFormulaVars* v);
void formula_36(TFormulaVars* v);
void formula_37(TFormulaVars* v);
void formula_38(TFormulaVars* v);
void formula_39(TFormulaVars* v);
void formula_40(TFormulaVars* v);
void formula_41(TFormulaVars* v);
void formula_42(TFormulaVars* v);
void formula_43(TFormulaVars* v);
void formula_44(TFormulaVars* v);
void formula_45(TFormulaVars* v);
// Shares Step46 with formula_47; only w differs.
void formula_46(TFormulaVars* v);
void formula_47(TFormulaVars* v);
void formula_48(TFormulaVars* v);

}  // namespace zuvex
