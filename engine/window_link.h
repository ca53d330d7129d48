// What the engine needs of the main window. The window implements it; tests implement it
// headless. Everything here runs on the window thread.
//
// Floating-point status: the engine tests the fault flags after each unit of work (a pixel,
// a recolouring). Whatever runs inside these calls (Qt, message boxes, nested commands) must
// not leave FE_INVALID, FE_DIVBYZERO or FE_OVERFLOW raised behind it; ShowMessage in
// particular can be called in the middle of a pixel. A FaultShield (fp_faults.h) around the
// body keeps the caller's flags as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Bitmap32;

// The five values of the parameters window, as its edits show them.
struct ParamsWindowValues {
  int32_t MaxIterations = 32;  // SpinMaxIteration
  double PowerFactor = 2.0;    // SpinPower
  double Factor4 = 1.0;        // dFactor4
  double Factor5 = 1.0;        // dFactor5
  double Strands = 0.15;       // dStrands
};

// The largest picture side the program draws: the XY size window offers at most this width
// and height, and palvor-bench refuses a larger --size.
inline constexpr int32_t MaxImageSide = 4096;

// The two edits of the XY size window.
struct ImageSizeValues {
  int32_t Width = 320;   // SpinWidth
  int32_t Height = 240;  // SpinHeight
};

// The thirteen edits of the colour mixing window.
struct ColorMixValues {
  double StepR = 1, StepG = 1, StepB = 1;                  // RedStep, GrnStep, BluStep
  double StartR = 0, StartG = 0, StartB = 0;               // RedStart, GrnStart, BluStart
  double SaturationR = 127, SaturationG = 127, SaturationB = 127;  // RedSaturate, ...
  double OffsetR = 127, OffsetG = 127, OffsetB = 127;      // RedOffset, GrnOffset, BluOffset
  double Intensity = 1;                                    // dFactor3
};

class WindowLink {
 public:
  virtual ~WindowLink() = default;

  // Handles every pending window event and returns; commands (even another drawing) may
  // run inside.
  virtual void ProcessMessages() = 0;
  // Handles pending events other than the user's input (repaints, timers, the desktop's
  // questions to the window) and returns; the user's clicks and keys wait for the next
  // ProcessMessages or the window's own loop. A timer may run a command (a drawing, a
  // recolouring) inside.
  virtual void ProcessMessagesButInput() {}

  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetAbortEnabled(bool enabled) = 0;   // the stop button
  virtual void SetProgressTimer(bool on) = 0;       // the once-a-second progress timer
  virtual void RepaintView() = 0;

  // The view's bitmap the engine paints into.
  virtual Bitmap32& ViewBitmap() = 0;
  // Fresh bitmap of the picture size: no layer selected, layers removed, scale 1, cleared
  // to the background colour.
  virtual void RebuildBitmap() = 0;

  virtual void ClearZoomRectangle() = 0;
  virtual void SyncControls() = 0;
  virtual void SelectNoLayer() = 0;

  // A message box with a fixed text; the caller goes on after it.
  virtual void ShowMessage(const std::string& text, const std::string& title = "") = 0;

  virtual std::string Title() const = 0;             // the application title
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Caption() const = 0;           // the main window's caption
  virtual void SetCaption(const std::string& caption) = 0;

  // --- Tool windows and toolbar edits. The defaults stand for hidden windows and absent
  // controls, so a window without them (a test, the bench) need not implement them.

  // The parameters window's values while it is visible; nothing while it is hidden.
  virtual std::optional<ParamsWindowValues> VisibleParamsValues() const { return std::nullopt; }
  // The XY size window's values while it is visible; nothing while it is hidden.
  virtual std::optional<ImageSizeValues> VisibleImageSizeValues() const { return std::nullopt; }
  // The colour mixing window's values while it is visible; nothing while it is hidden.
  virtual std::optional<ColorMixValues> VisibleColorMixValues() const { return std::nullopt; }

  // Shows a value in the main window's iteration edit (DetailsSpinEdit). A changed value
  // reports a change as if the user had typed it (it arms the iteration timer).
  virtual void SetDetailsSpinEdit(int32_t /*maxIterations*/) {}
  // Shows a value in the main window's intensity edit (IntensityRxSpinEdit), likewise.
  virtual void SetIntensitySpinEdit(double /*intensity*/) {}

  // Hides the formula list window (nothing when it is hidden).
  virtual void HideFormulaList() {}
};
