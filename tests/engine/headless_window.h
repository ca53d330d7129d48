// A main window without a window, for the engine's tests: it records what the engine asks of
// it and lets a test run code of its own where the real window would process messages.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bitmap32.h"
#include "draw_fractal.h"
#include "engine_globals.h"

class HeadlessWindow : public WindowLink {
 public:
  TMainState state;
  Bitmap32 bitmap;
  std::string title = "NEW";
  std::string caption = "Palvor";
  std::string status;
  bool abortEnabled = false;
  bool progressTimer = false;
  int repaints = 0;
  int processCalls = 0;
  int rebuilds = 0;
  int syncs = 0;
  int zoomClears = 0;
  int layerDeselects = 0;
  std::vector<std::string> messages;  // "title|text" of every message box
  // Runs inside ProcessMessages, as a command handled while the engine pumps events would.
  std::function<void(HeadlessWindow&)> onProcessMessages;
  // Runs inside ProcessMessagesButInput (a timer handled while a recolouring lets the window
  // answer).
  std::function<void(HeadlessWindow&)> onProcessMessagesButInput;
  int inputlessCalls = 0;
  // Runs inside ShowMessage, as a command or timer handled while a modal box is open would.
  std::function<void(HeadlessWindow&)> onShowMessage;

  // Tool windows: a value stands for a visible window showing it; nothing for a hidden one.
  std::optional<ParamsWindowValues> paramsWindow;
  std::optional<ImageSizeValues> sizeWindow;
  std::optional<ColorMixValues> colorWindow;
  bool formulaListVisible = false;
  // The toolbar's two edits, and how often a set changed them (a change arms a timer).
  int32_t detailsSpinEdit = 32;
  int detailsChanges = 0;
  double intensitySpinEdit = 1.0;
  int intensityChanges = 0;

  HeadlessWindow() {
    bitmap.SetSize(state.FormulaVars.PicWidth, state.FormulaVars.PicHeight);
    AttachWindow(&state, this);
  }
  ~HeadlessWindow() override {
    if (Window == this) AttachWindow(nullptr, nullptr);
  }

  // Runs `action` once, inside the message processing after row `row` of pass `pass` of a
  // drawing (rows 7, 15, 23, ... process messages): a stop, a nested drawing, a recolouring.
  // Messages processed in the middle of that row (a slow machine) are passed over.
  void AtRow(int pass, int row, std::function<void(HeadlessWindow&)> action) {
    onProcessMessages = [pass, row, action, done = false](HeadlessWindow& w) mutable {
      if (done || DrawPass != pass || DrawY != row || DrawX < w.state.FormulaVars.PicWidth) return;
      done = true;
      action(w);
    };
  }

  void ProcessMessages() override {
    ++processCalls;
    if (onProcessMessages) onProcessMessages(*this);
  }
  void ProcessMessagesButInput() override {
    ++inputlessCalls;
    if (onProcessMessagesButInput) onProcessMessagesButInput(*this);
  }
  void SetStatusText(const std::string& text) override { status = text; }
  void SetAbortEnabled(bool enabled) override { abortEnabled = enabled; }
  void SetProgressTimer(bool on) override { progressTimer = on; }
  void RepaintView() override { ++repaints; }
  Bitmap32& ViewBitmap() override { return bitmap; }
  void RebuildBitmap() override {
    ++rebuilds;
    SelectNoLayer();
    bitmap.SetSize(state.FormulaVars.PicWidth, state.FormulaVars.PicHeight, state.BackgroundColor);
  }
  void ClearZoomRectangle() override { ++zoomClears; }
  void SyncControls() override { ++syncs; }
  void SelectNoLayer() override { ++layerDeselects; }
  void ShowMessage(const std::string& text, const std::string& boxTitle) override {
    messages.push_back(boxTitle + "|" + text);
    if (onShowMessage) onShowMessage(*this);
  }
  std::string Title() const override { return title; }
  void SetTitle(const std::string& t) override { title = t; }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }

  std::optional<ParamsWindowValues> VisibleParamsValues() const override { return paramsWindow; }
  std::optional<ImageSizeValues> VisibleImageSizeValues() const override { return sizeWindow; }
  std::optional<ColorMixValues> VisibleColorMixValues() const override { return colorWindow; }
  void SetDetailsSpinEdit(int32_t value) override {
    if (value != detailsSpinEdit) ++detailsChanges;
    detailsSpinEdit = value;
  }
  void SetIntensitySpinEdit(double value) override {
    if (value != intensitySpinEdit) ++intensityChanges;
    intensitySpinEdit = value;
  }
  void HideFormulaList() override { formulaListVisible = false; }
};
