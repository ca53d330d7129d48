// The main menu and the pop-up menu of the picture.
#include <QMenu>
#include <QMenuBar>

#include "main_form.h"

namespace {

// Builds the main menu bar and the picture's pop-up menu. Both builders make their items through
// AddItem, which names the action and routes its click through RunCommand to a handler of the
// form. Items whose state changes later are kept in members, so the code that enables and checks
// them can reach them. Items made with a null handler get their command from ConnectLayerCommands,
// so both builders have to run before it. The caption tables are indexed by the number passed to
// the handler; render entry 0 is null because those numbers start at 1.
const char* const RenderCaptions[33] = {
    nullptr,
    "01.) Last Values",
    "02.) Stalks Orbit Trap",
    "03.) Fractal Dimension",
    "04.) Triangle Equality",
    "05.) Bubbles Orbit Trap",
    "06.) Bubbles Orbit Trap II",
    "07.) Stalks Orbit Trap II",
    "08 Orbit Counting - sine",
    "09 Orbit Counting - sine",
    "10 Orbit Counting - sine",
    "11 Orbit Counting - sine",
    "12 Orbit Counting - sine",
    "13 Orbit Counting - sine",
    "14 Gaussian",
    "15 Gaussian submenu1",
    "16 Gaussian submenu2",
    "17 Gaussian submenu3",
    "18 Orbit trap",
    "19 Orbit trap",
    "20 Orbit trap",
    "21 Orbit trap",
    "22 Orbit trap",
    "23 Gaussian2",
    "24 Gaussian3",
    "25 transform1",
    "26 dimension5",
    "27 dimension6",
    "28 Log counting",
    "29 dimension8",
    "30 dimension9",
    "31 dimension10",
    "32 dimension11",
};

// The index is the value handed to TransformClick, so a new order here would change what each item
// selects.
const char* const TransformCaptions[5] = {"00) None", "01) Swirly", "02) Sine", "03) Complex Sine", "04) Inversion"};
const char* const RotateCaptions[4] = {"Normal", "Rotate 90", "Mirror and Rotate", "Mirror"};

// One entry of the "Size" menu. The numbers, not the caption, go to SizeClick, so the two have to
// be kept in step by hand.
struct SizeItem {
  const char* name;
  const char* caption;
  int width, height;
};
const SizeItem SizeItems[6] = {
    {"SizeBtn80x60", "80 x 60", 80, 60},       {"SizeBtn160x120", "160 x 120", 160, 120},
    {"SizeBtn256x256", "256 x 256", 256, 256}, {"SizeBtn320x240", "320 x 240", 320, 240},
    {"SizeBtn640x480", "640 x 480", 640, 480}, {"SizeBtn800x600", "800 x 600", 800, 600},
};

// Pads to two digits: "Render" with 7 gives "Render07", and an empty prefix with 3 gives "03",
// which serves as a caption.
QString Numbered(const char* prefix, int value) { return QString("%1%2").arg(prefix).arg(value, 2, 10, QChar('0')); }

}  // namespace

// The menu owns the returned action. The name is copied into the object name here, so a caller may
// pass the buffer of a temporary string, as the loops below do.
QAction* TMainForm::AddItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                            bool checkable) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  item->setCheckable(checkable);
  connect(item, &QAction::triggered, this, [this, item, checkable, handler = std::move(handler)] {
    // A menu item shows a check mark only where the state says so: the click itself does not
    // toggle it (SyncControls sets the marks).
    if (checkable) item->setChecked(!item->isChecked());
    // The mark is put back before the command runs and outside it, so it holds even if the command
    // fails. With a null handler the click does no more here; a slot connected later, such as the
    // one for "Scaled", runs after this one.
    if (handler) RunCommand(handler);
  });
  return item;
}

void TMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");

  QMenu* file = bar->addMenu("File");
  file->setObjectName("mnFile");
  // "New..." and "Open..." are kept in no member: ConnectLayerCommands finds them by object name
  // and silently skips a name it can't find, so a renamed item would do nothing when clicked.
  AddItem(file, "mnFileNew", "New...", nullptr);
  AddItem(file, "mnFileOpen", "Open...", nullptr);
  AddItem(file, "SaveToFile", "Save To File", [this] { SaveToFileClick(); });
  AddItem(file, "LoadFromParameterFile1", "Load From Parameter File", [this] { LoadFromParameterFile1Click(); });
  file->addSeparator();
  Exit1 = AddItem(file, "Exit1", "Exit", [this] { Exit1Click(); });

  mnLayers = bar->addMenu("Layers");
  mnLayers->setObjectName("mnLayers");
  // Opening the menu shows the selected layer's state, the arrange items' included.
  connect(mnLayers, &QMenu::aboutToShow, this, [this] {
    // Both refreshes run as one command while the menu is about to show, so the marks and enabling
    // match the current selection at each opening.
    RunCommand([this] {
      mnLayersClick();
      mnArrangeClick();
    });
  });
  mnNewBitmapLayer = AddItem(mnLayers, "mnNewBitmapLayer", "New Bitmap Layer", nullptr);
  mnNewBitmapRGBA = AddItem(mnLayers, "mnNewBitmapRGBA", "New Bitmap Layer with Alpha Channel", nullptr);
  mnLayers->addSeparator();
  mnFlatten = AddItem(mnLayers, "mnFlatten", "Flatten Layers", nullptr);
  mnLayers->addSeparator();
  // The rubber band counts as the top layer. With two layers and the band the count is 3, so the
  // layer at index 0 can still rise (0 < 3 - 2) and the one at index 1 can't.
  mnBringFront = AddItem(mnLayers, "mnBringFront", "Bring to Front", nullptr);
  mnSendBack = AddItem(mnLayers, "mnSendBack", "Send to Back", nullptr);
  mnLayers->addSeparator();
  mnLevelUp = AddItem(mnLayers, "mnLevelUp", "Up One Level", nullptr);
  mnLevelDown = AddItem(mnLayers, "mnLevelDown", "Down one Level", nullptr);
  mnScaled = AddItem(mnLayers, "mnScaled", "Scaled", nullptr, true);
  // Holds only until the menu first opens, when mnLayersClick sets the mark from the selected
  // layer, or clears it if there is none.
  mnScaled->setChecked(true);
  mnLayers->addSeparator();
  mnDelete = AddItem(mnLayers, "mnDelete", "Delete", [this] { mnDeleteClick(); });

  QMenu* render1 = bar->addMenu("Render1");
  render1->setObjectName("Render1");
  QMenu* render2 = bar->addMenu("Render2");
  render2->setObjectName("Render21");
  // Modes 1 to 17 go to the first menu and 18 to 32 to the second; Render[0] is not set here.
  for (int m = 1; m <= 32; ++m) {
    // Mode 21 would get the name "Render21", which the second menu already bears, so it takes
    // "Render211" to keep lookups by name unambiguous.
    QString name = m == 21 ? QString("Render211") : Numbered("Render", m);
    Render[m] = AddItem(m <= 17 ? render1 : render2, name.toLatin1().constData(), RenderCaptions[m],
                        [this, m] { RenderClick(m); }, true);
  }

  QMenu* blend = bar->addMenu("Blend");
  blend->setObjectName("Blend1");
  // The padding keeps the item name "Blend01" distinct from the menu's own "Blend1".
  for (int m = 1; m <= 6; ++m)
    Blend[m] = AddItem(blend, Numbered("Blend", m).toLatin1().constData(), Numbered("", m), [this, m] { BlendClick(m); },
                       true);

  QMenu* rgb = bar->addMenu("RGB");
  rgb->setObjectName("RGBMenu");
  for (int m = 1; m <= 6; ++m)
    RGB[m] = AddItem(rgb, Numbered("RGB", m).toLatin1().constData(), Numbered("", m), [this, m] { RGBClick(m); }, true);

  QMenu* transform = bar->addMenu("Transform");
  transform->setObjectName("Transform1");
  // Starts at 0, unlike the loops above, because "None" is a choice of its own.
  for (int m = 0; m <= 4; ++m)
    Transform[m] = AddItem(transform, Numbered("Transform", m).toLatin1().constData(), TransformCaptions[m],
                           [this, m] { TransformClick(m); }, true);

  QMenu* image = bar->addMenu("Image");
  image->setObjectName("Image1");
  Zoom1 = AddItem(image, "Zoom1", "Zoom", [this] { Zoom1Click(); });
  StopDrawing1 = AddItem(image, "StopDrawing1", "Stop Drawing", [this] { StopDrawing1Click(); });
  InsideOut1 = AddItem(image, "InsideOut1", "Inverse Formula", [this] { InsideOut1Click(); }, true);
  JuliaMode1 = AddItem(image, "JuliaMode1", "Julia Mode", [this] { JuliaButtonClick(); }, true);
  Draw1 = AddItem(image, "Draw1", "Draw", [this] { Draw1Click(); });
  image->addSeparator();
  for (int r = 0; r <= 3; ++r)
    Rotate[r] = AddItem(image, Numbered("Rotate", r).toLatin1().constData(), RotateCaptions[r],
                        [this, r] { RotateClick(r); }, true);

  QMenu* size = bar->addMenu("Size");
  size->setObjectName("Size1");
  for (const SizeItem& s : SizeItems) {
    // Copied to locals so that the handler captures plain numbers by value.
    int w = s.width, h = s.height;
    AddItem(size, s.name, s.caption, [this, w, h] { SizeClick(w, h); });
  }
  size->addSeparator();
  AddItem(size, "Custom1", "Custom", [this] { XYSizeMenuClick(); });

  QMenu* dialogs = bar->addMenu("Dialogs");
  dialogs->setObjectName("Dialogs1");
  AddItem(dialogs, "Formulas1", "Formulas", [this] { Formulas1Click(); });
  AddItem(dialogs, "Parameters1", "Fractal Parameters", [this] { Parameters1Click(); });
  AddItem(dialogs, "Colors1", "Coloring Parameters", [this] { Colors1Click(); });
  AddItem(dialogs, "XYSizeMenu", "XY Size", [this] { XYSizeMenuClick(); });
  AddItem(dialogs, "JPEGOptions1", "JPEG Options", [this] { JPEGOptions1Click(); });
  AddItem(dialogs, "ScaleImage1", "Scale Image", [this] { ScaleImage1Click(); });
  AddItem(dialogs, "ZoomMagnification", "Zoom Magnification", [this] { ZoomMagnificationClick(); });
  AddItem(dialogs, "TransformationToolbar1", "Transformation Toolbar", [this] { TransformationToolbar1Click(); });
  AddItem(dialogs, "TopToolbar2", "Side Toolbar", [this] { TopToolbar2Click(); });

  QMenu* help = bar->addMenu("Help");
  help->setObjectName("Help1");
  Help2 = AddItem(help, "Help2", "Help", [this] { Help2Click(); });
  About1 = AddItem(help, "About1", "About", [this] { About1Click(); });
}

// Needs ImgView to exist already, since the menu is attached to it at the end. The form is the
// menu's parent and deletes it.
void TMainForm::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  ZoomIn1 = AddItem(PopupMenu1, "ZoomIn1", "Zoom In", [this] { Zoom1Click(); });
  // Shares its handler with "Delete Layer" below: the zoom rectangle is itself the selected layer,
  // so deleting the selection clears it.
  ClearRectangle1 = AddItem(PopupMenu1, "ClearRectangle1", "Clear Rectangle", [this] { mnDeleteClick(); });
  JuliaMode2 = AddItem(PopupMenu1, "JuliaMode2", "Julia Formula", [this] { JuliaButtonClick(); }, true);
  InsideOut2 = AddItem(PopupMenu1, "InsideOut2", "Inverse Formula", [this] { InsideOut1Click(); }, true);
  StopDrawing2 = AddItem(PopupMenu1, "StopDrawing2", "Stop Drawing", [this] { StopDrawing1Click(); });
  PopupMenu1->addSeparator();
  // ConnectLayerCommands binds this to the same handler as the "Flatten Layers" item of the main
  // menu.
  FlattenLayers1 = AddItem(PopupMenu1, "FlattenLayers1", "Flatten Layers", nullptr);
  DeleteLayer1 = AddItem(PopupMenu1, "DeleteLayer1", "Delete Layer", [this] { mnDeleteClick(); });

  // A right click anywhere on the view opens it. The menu comes up at the press, before the
  // release that refreshes the controls, so it refreshes them itself as it opens.
  ImgView->PopupMenu = PopupMenu1;
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { RunCommand([this] { SyncControls(); }); });
}

// A right click on the toolbars or the menu bar opens nothing.
QMenu* TMainForm::createPopupMenu() { return nullptr; }
