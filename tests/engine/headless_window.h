// A main window without a window, for the engine's tests: it records what the engine asks of
// it and lets a test run code of its own where the real window would process messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bitmap32.h"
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

  HeadlessWindow() {
    bitmap.SetSize(state.FormulaVars.PicWidth, state.FormulaVars.PicHeight);
    AttachWindow(&state, this);
  }
  ~HeadlessWindow() override {
    if (Window == this) AttachWindow(nullptr, nullptr);
  }

  void ProcessMessages() override {
    ++processCalls;
    if (onProcessMessages) onProcessMessages(*this);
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
  }
  std::string Title() const override { return title; }
  void SetTitle(const std::string& t) override { title = t; }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }
};
