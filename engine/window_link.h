// What the engine needs of the main window. The window implements it; tests implement it
// headless. Everything here runs on the window thread.
#pragma once

#include <string>

class Bitmap32;

class WindowLink {
 public:
  virtual ~WindowLink() = default;

  // Handles every pending window event and returns; commands (even another drawing) may
  // run inside.
  virtual void ProcessMessages() = 0;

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
};
