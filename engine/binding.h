// Loading the formula library (zuvex01.qvf) and binding its three exports by name.
//
// The library is loaded by absolute path from the program's own folder (never through a
// search path). A missing file is reported with "Error loading DLL: " and the file name and
// the application title becomes "ERROR"; a missing export stays unbound and is never called.
#pragma once

#include <cstdint>
#include <string>

#include "formula_record.h"

using TotalProcType = int32_t (*)();
using InfoProcType = int32_t (*)(TFormulaVars*);
using FormulaProcType = int32_t (*)(TFormulaVars*);

extern const char* LibraryFileName;  // the file name of the last load, "zuvex01.qvf"
extern TotalProcType TotalProc;      // bound _total, null when unbound
extern InfoProcType InfoProc;        // bound _info, null when unbound
extern FormulaProcType FormulaProc;  // bound _formula, null when unbound

constexpr const char* FormulaLibraryName = "zuvex01.qvf";
// _info is called only for formula indices 0 .. 48 (it does not check them itself).
constexpr int32_t LastFormulaIndexOfInterface = 48;

// The folder of the running program (from /proc/self/exe), with a trailing '/'; empty when it
// cannot be found.
std::string ProgramFolder();

// Loads zuvex01.qvf from the program's folder and binds it: sets LibraryName, LibraryHandle
// and FormulaCount of `rec` and calls _info once with `rec` (when its FormulaIndex is 0 .. 48).
// A library without _total counts as having 0 formulas ("Error, Total formula = 0"). A failed
// load sets LibraryHandle 0 and leaves an earlier binding as it was. Loading the same file
// again keeps one reference to it. Messages go to the window.
void LoadFormulaLibrary(TFormulaVars* rec);
// The same with another folder (ending in '/') and file name; the name is what the messages
// and LibraryName show.
void LoadFormulaLibrary(TFormulaVars* rec, const std::string& folder, const std::string& fileName);

// Releases the library (the main window's close): entry points unbound, LibraryHandle 0, and
// the record's formula texts (the library's own) dropped. Nothing when none is loaded.
void FreeFormulaLibrary(TFormulaVars* rec);

// True when _formula is bound.
inline bool FormulaBound() { return FormulaProc != nullptr; }

// _formula with FormulaRec; 0 without a call when it is unbound. The result means nothing.
int32_t CallFormula();
// _info with FormulaRec (sets FormulaText / FormulaName); 0 without a call when unbound or
// when FormulaIndex lies outside 0 .. 48.
int32_t CallInfo();
