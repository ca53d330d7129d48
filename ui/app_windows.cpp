/*
 * Holds the global window pointers and the lifetime behind them: they are null until
 * CreateAppWindows runs and null again after DestroyAppWindows. Ten of the windows are children of
 * the main window, while the about box has no parent and is freed on its own.
 */
#include "app_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "about_box.h"
#include "color_form.h"
#include "form_bitmap_layer.h"
#include "form_magn.h"
#include "jpg_unit.h"
#include "list_form.h"
#include "main_form.h"
#include "new_image_form.h"
#include "params_form.h"
#include "rgba_loader_form.h"
#include "scale_image.h"
#include "xy_size_form.h"

TMainForm* MainForm = nullptr;
TAboutBox* AboutBox = nullptr;
TColorForm* ColorForm = nullptr;
TListForm* ListForm = nullptr;
TNewImageForm* NewImageForm = nullptr;
TParams1* Params1 = nullptr;
TRGBALoaderForm* RGBALoaderForm = nullptr;
TXYSize1* XYSize1 = nullptr;
TJPGUnit* JPGUnit = nullptr;
TScaleImage* ScaleImage = nullptr;
TFormMagn* FormMagn = nullptr;
TFormBitmapLayer* FormBitmapLayer = nullptr;

void CreateAppWindows(const std::function<TMainForm*()>& makeMainForm) {
  // MainForm must be set before the tool windows are built, since they take it as their parent. An
  // empty function falls back to a plain TMainForm.
  MainForm = makeMainForm ? makeMainForm() : new TMainForm;
  AboutBox = new TAboutBox;
  ColorForm = new TColorForm(MainForm);
  ListForm = new TListForm(MainForm);
  NewImageForm = new TNewImageForm(MainForm);
  Params1 = new TParams1(MainForm);
  RGBALoaderForm = new TRGBALoaderForm(MainForm);
  XYSize1 = new TXYSize1(MainForm);
  JPGUnit = new TJPGUnit(MainForm);
  ScaleImage = new TScaleImage(MainForm);
  FormMagn = new TFormMagn(MainForm);
  FormBitmapLayer = new TFormBitmapLayer(MainForm);
}

void DestroyAppWindows() {
  delete AboutBox;
  AboutBox = nullptr;
  // The tool windows are the main window's children and go with it.
  delete MainForm;
  MainForm = nullptr;
  // Deleting the main window has already destroyed these windows, so the pointers are only
  // cleared; a delete here would free them twice.
  ColorForm = nullptr;
  ListForm = nullptr;
  NewImageForm = nullptr;
  Params1 = nullptr;
  RGBALoaderForm = nullptr;
  XYSize1 = nullptr;
  JPGUnit = nullptr;
  ScaleImage = nullptr;
  FormMagn = nullptr;
  FormBitmapLayer = nullptr;
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  QSize size = window->frameSize().isValid() ? window->frameSize() : window->size();
  // For an available area of 1920 by 1080 at 0,0 the centre is 959,539, so a 320 by 220 window
  // goes to 799,429.
  window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}
