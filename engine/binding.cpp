#include "binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "engine_globals.h"
#include "fp_faults.h"
#include "window_link.h"

const char* LibraryFileName = nullptr;
TotalProcType TotalProc = nullptr;
InfoProcType InfoProc = nullptr;
FormulaProcType FormulaProc = nullptr;

namespace {

// The handle the entry points come from; the record's LibraryHandle is what the last load
// returned (null after a failed one, while the earlier library stays bound and loaded).
void* BoundHandle = nullptr;

// The file name text LibraryFileName and LibraryName point at; it lives as long as the program.
std::string& FileNameText() {
  static std::string text;
  return text;
}

template <class Fn>
Fn Lookup(void* handle, const char* name) {
  return reinterpret_cast<Fn>(dlsym(handle, name));
}

// _info reads its tables at FormulaIndex unchecked: only indices of the interface are passed.
bool InfoIndexValid(const TFormulaVars* rec) {
  return rec && rec->FormulaIndex >= 0 && rec->FormulaIndex <= LastFormulaIndexOfInterface;
}

// A message box whose own floating-point flags do not reach the engine.
void Message(const std::string& text) {
  if (!Window) return;
  FaultShield shield;
  Window->ShowMessage(text);
}

}  // namespace

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

void LoadFormulaLibrary(TFormulaVars* rec) { LoadFormulaLibrary(rec, ProgramFolder(), FormulaLibraryName); }

void LoadFormulaLibrary(TFormulaVars* rec, const std::string& folder, const std::string& fileName) {
  if (FileNameText() != fileName) FileNameText() = fileName;
  LibraryFileName = FileNameText().c_str();
  rec->LibraryName = LibraryFileName;

  // An absolute path only: a folder that is not absolute (the program's folder unknown)
  // loads nothing rather than searching.
  void* handle = nullptr;
  if (!folder.empty() && folder.front() == '/') {
    const std::string path = folder + fileName;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  rec->LibraryHandle = handle;
  if (!handle) {
    Message("Error loading DLL: " + fileName);
    if (Window) Window->SetTitle("ERROR");
    return;
  }

  void* const previous = BoundHandle;
  BoundHandle = handle;

  TotalProc = Lookup<TotalProcType>(handle, "_total");
  // A library without _total counts as having no formulas.
  rec->FormulaCount = TotalProc ? TotalProc() : 0;
  if (rec->FormulaCount == 0) Message("Error, Total formula = 0");

  FormulaProc = Lookup<FormulaProcType>(handle, "_formula");
  InfoProc = Lookup<InfoProcType>(handle, "_info");

  // Another library's texts would dangle once it is released below.
  if (previous && previous != handle && !InfoProc) {
    rec->FormulaText = nullptr;
    rec->FormulaName = nullptr;
  }
  if (InfoProc && InfoIndexValid(rec)) InfoProc(rec);

  // Loading the same file again only raised its use count: drop the extra reference, so one
  // release frees it. A different library replaces the previous one.
  if (previous) dlclose(previous);
}

void FreeFormulaLibrary(TFormulaVars* rec) {
  TotalProc = nullptr;
  InfoProc = nullptr;
  FormulaProc = nullptr;
  if (rec) {
    rec->LibraryHandle = nullptr;
    rec->FormulaText = nullptr;
    rec->FormulaName = nullptr;
  }
  if (BoundHandle) {
    dlclose(BoundHandle);
    BoundHandle = nullptr;
  }
}

int32_t CallFormula() { return FormulaProc ? FormulaProc(FormulaRec) : 0; }

int32_t CallInfo() { return InfoProc && InfoIndexValid(FormulaRec) ? InfoProc(FormulaRec) : 0; }
