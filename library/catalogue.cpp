// The catalogue: the 49 formulas with their expression and name texts, as the program shows
// them. The texts live as long as the library is loaded and are never changed. Rows 0 and 1,
// and rows 46 and 47, hand out one shared expression text.
#include "catalogue.h"

namespace zuvex {

namespace {
// A named array gives rows 0 and 1 the same address for certain, whereas two equal string literals
// may or may not share storage. _info stores that address in FormulaText without copying the
// characters, so with FormulaIndex 0 or 1 the record holds the same pointer, and only FormulaName
// ("Mandelbrot Method " or "Newton Method ") and the index tell the two apart. An edit here shows
// up in both rows; to reword just one, give that row its own literal.
const char SquarePlusCText[] = "z*z+c ";
// Shared in the same way by two rows that keep separate routines: index 46 runs formula_46 and
// index 47 runs formula_47, while _info hands out this one pointer for both, with the names "46 "
// and "47 ". _formula picks the routine by index alone and does not read the text, so changing the
// wording here alters what is shown and not what is computed. Both arrays have to stand above
// Catalogue, whose initializer takes their addresses; these are constants, so the table is filled
// in before any code of the library runs and needs no set-up call.
const char Rows46And47Text[] = "z = z-((z3*z4-z2-z)/(3*z2*z4-2*z-1))-c;";
}  // namespace

// Trailing blanks are part of the texts.
const CatalogueRow Catalogue[FormulaTotal] = {
    {formula_00, SquarePlusCText, "Mandelbrot Method "},
    {formula_01, SquarePlusCText, "Newton Method "},
    {formula_02, "v->z = z-((z4-1)/(4*z3))+c; ", "4th Order Nova "},
    {formula_03, "z = z-(z3-1)/(3*z2)+c;", "3rd Order Nova "},
    {formula_04, "z = z-(z4-1)/(4*z3)+c;", "04 "},
    {formula_05, "z = z-c2*((z*z2-1)/(3*z2))+v->c;", "Twister Weed "},
    {formula_06, "z = c/ccos_z(); z=z*z;", "06 "},
    {formula_07, "Phoenix", "i=0.568"},
    {formula_08, "z = z*z*z-aa3*z+b; ", "Cubic CBAP (by Tirvan Moldrake)"},
    {formula_09, "z = z-(z4-z)/(4*z3-z)+v->c;", "Nova Variation"},
    {formula_10, "z = z*z*z-aa3*z+b;", "Cubic (CCAP by Tirvan Moldrake"},
    {formula_11, "z = z-(z4-1)/(4*z3-z)+v->c;", "Nova Variation "},
    {formula_12, "z = z = z-(z4-z2*csin(z))/(4*z3-c2*ccos(z))+v->c;", "12 "},
    {formula_13, "z = z-(z1*z1 - z1*z*c - z*z - zsin)/(4*z*z1 - 3*z1*z - 2*z - zcos) + c;", "13 "},
    {formula_14, "z = z = z-(z*z1*c + z1*c - zsin + z1)/(3*z1*c - 2*z*c - zcos) + c;", "14 "},
    {formula_15, "z = z-(c/z1*z1-z1*z*c+z1+c-zsin)/(c/4*z1*z*c-3*z1*c-2*z+1-zcos);", "15 "},
    {formula_16, "z = z-(z1*z1*c + z1*z + z + c)/(4*z1*z*c + 3*z1 + 1);", "16 "},
    {formula_17, "z = z-(z1*z - z1*c + z)/(3*z1 - 2*z*c + 1);", "17 "},
    {formula_18, "z = z-(z1*z1 + z1*z*c + z + c)/(4*z1*z + 3*z*z*c + 1);", "18 "},
    {formula_19, "z = z-(z*z4 + z2*z2*c + c)/(5*z4 + 4*z2*z*c); ", "19 "},
    {formula_20, "z = z-(z1*z1*c + z1*z - z - c)/(4*z1*z*c + 3*z1 - 1); ", "20 "},
    {formula_21, "z = z-(z1*z1*c-z1*z-z-c-1)/(4*z1*z*c-3*z1-1); ", "21 "},
    {formula_22, "z = ztan*z-(zsin+z1*z1*c+z1*z)/(zcos+4*z1*z*c+3*z1);", "22 "},
    {formula_23, "z = z-(z1*z1*c+z1*z+z+c)/(4*z1*z*c+3*z1+1);", "23 "},
    {formula_24, "z = zcos*z/zsin-(z1*z1*c+z1*z+z+c)/(4*z1*z*c+3*z1+1);", "24 "},
    {formula_25, "z = z-(z1*z1*c+z1*z+z+c)/(4*z1*z*c+3*z1+1)+c;", "25 "},
    {formula_26, "z = z-ztan-(z1*z1*c-z1*z-z-c)/(4*z1*z*c-3*z1-1)+c;", "26 "},
    {formula_27, "z = z-(z1*z1*c-z1*z-z-zsin)/(4*z1*z*c-3*z1-1-zcos)*cexp_z();", "27 "},
    {formula_28, "z = z-(z2*z1*z*c+z1*c+z)/(3*z1*c+2*z*c+1);", "28 "},
    {formula_29, "z = z-cexp_z()/((z4-1-zsin)/(4*z3)-zcos)+c", "29 "},
    {formula_30, "z = z-((z4+1)/(4*z3))+c;", "30 "},
    {formula_31, "z = z-((z4-z)/(4*z3-1))+cexp_z()-c;", "31 "},
    {formula_32, "z = z-((z4-z )/(4*z3-1))+c+cexp_c();", "32 "},
    {formula_33, "z = z-((z3-z)/(3*z2-1))+c;", "33 "},
    {formula_34, "z = z-((z2-z)/(2*z-1))+c;", "34 "},
    {formula_35, "z = z-((z4-z3-z2-z)/(4*z3-3*z2-2*z-1))+c;", "35 "},
    {formula_36, "z = z-((z4*c-z)/(4*z3*c-1))+c;", "36 "},
    {formula_37, "z = z-((z4-z)/(4*z3-1))+c;", "37 "},
    {formula_38, "z = z-((z4*zsin-z)/(4*z3*zcos-1))+c;", "38 "},
    {formula_39, "z = z-((z3-z-zsin)/(3*z2-zcos))+c;", "39 "},
    {formula_40, "z = z-((z4*c*zsin-z-zsin-z)/(4*z3*c*zcos-1-zcos-1))+c;", "40 "},
    {formula_41, "z = z-((z4*c*zsin+z)/(4*z3*c+zcos))+c;", "41 "},
    {formula_42, "z = z-((z2*zsin+z)/(2*z*zsin+1))+c;", "42 "},
    {formula_43, "z = z-((z2*z3+z)/(2*z*z3+1))+c;", "43 "},
    {formula_44, "z = z-((z2*z3-z)/(2*z*z3-1))-c);", "44 "},
    {formula_45, "z = z-((z2*z3-z-zsin)/(2*z*z3-1-zcos))-c;", "45 "},
    {formula_46, Rows46And47Text, "46 "},
    {formula_47, Rows46And47Text, "47 "},
    {formula_48, "z = z-((z4*z5-z3-z2-z-zsin)/(4*z3*z5-3*z2-2*z-1-zcos)) - c;", "48 "},
};

}  // namespace zuvex
