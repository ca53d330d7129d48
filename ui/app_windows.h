// The program's twelve windows. All live from start-up to the end of the program; each is
// reached through its global reference.
#pragma once

#include <functional>

class QWidget;
class TMainForm;
class TAboutBox;
class TColorForm;
class TListForm;
class TNewImageForm;
class TParams1;
class TRGBALoaderForm;
class TXYSize1;
class TJPGUnit;
class TScaleImage;
class TFormMagn;
class TFormBitmapLayer;

extern TMainForm* MainForm;
extern TAboutBox* AboutBox;
extern TColorForm* ColorForm;
extern TListForm* ListForm;
extern TNewImageForm* NewImageForm;
extern TParams1* Params1;
extern TRGBALoaderForm* RGBALoaderForm;
extern TXYSize1* XYSize1;
extern TJPGUnit* JPGUnit;
extern TScaleImage* ScaleImage;
extern TFormMagn* FormMagn;
extern TFormBitmapLayer* FormBitmapLayer;

// Creates the twelve windows in their fixed order: the main window first (its creation arms
// the start and splash timers), then the about box, which shows at once as the splash, then
// the tool windows and dialogs, hidden. `makeMainForm` builds the main window when given (a
// test's own subclass).
void CreateAppWindows(const std::function<TMainForm*()>& makeMainForm = {});
// Frees them all (after the event loop has ended).
void DestroyAppWindows();

// Places a window in the middle of the screen.
void CenterOnScreen(QWidget* window);
