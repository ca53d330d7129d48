// The commands of the menus and toolbars, SyncControls, the tool-window toggles and the stop
// commands.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <cmath>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QDesktopServices>
#include <QDir>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include "color_form.h"
#include "browser.h"
#include "draw_fractal.h"
#include "number_format.h"
#include "form_magn.h"
#include "hints.h"
#include "jpg_unit.h"
#include "list_form.h"
#include "params_form.h"
#include "scale_image.h"
#include "spin_edit.h"
#include "timer.h"
#include "ui_test_support.h"
#include "xy_size_form.h"

namespace {

// Looks the action up by object name anywhere below the main window. A wrong name ends the whole
// test program through qFatal, so callers can use the result without a null check.
QAction* Item(const char* name) {
  auto* item = MainForm->findChild<QAction*>(name);
  if (!item) qFatal("no menu item %s", name);
  return item;
}

// Every item checked among `items` (by index).
template <size_t N>
QList<int> Checked(const std::array<QAction*, N>& items) {
  // The indices come out in ascending order and empty slots of the array are skipped. Comparing
  // with a list of one value therefore proves two things at once: that item is checked and no
  // other item of the family is.
  QList<int> on;
  for (size_t i = 0; i < N; ++i)
    if (items[i] && items[i]->isChecked()) on.append(static_cast<int>(i));
  return on;
}

// The same for the tool buttons of a group: the index of each button that is down, with null slots
// skipped. An index equals the value the button stands for, so the result can be compared with the
// state field directly.
template <size_t N>
QList<int> Down(const std::array<QToolButton*, N>& buttons) {
  QList<int> on;
  for (size_t i = 0; i < N; ++i)
    if (buttons[i] && buttons[i]->isChecked()) on.append(static_cast<int>(i));
  return on;
}

// Records the addresses the desktop is asked to open, for the duration of a test.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // In the order they were asked for. A test that checks several steps clears the list between
  // them.
  QList<QUrl> urls;
  // QDesktopServices calls the handler by its name, so Open must stay a slot that takes one QUrl.
  // With the three schemes taken over, help files and web pages end up in the list instead of
  // starting a browser.
  UrlCatcher() {
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  // Gives the schemes back to the default handling, so an address opened by a later test is not
  // sent to this object.
  ~UrlCatcher() override {
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
 public slots:
  void Open(const QUrl& url) { urls.append(url); }
};

// While it lives, message boxes are really shown (not recorded) and no browser can be started.
struct RealBoxesWithoutABrowser {
  // The launcher reports failure for every address, which is what leads the commands to their
  // "Unable to open a web browser" message.
  RealBoxesWithoutABrowser() {
    SetMessageBoxRecorder(nullptr);
    SetBrowserLauncher([](const QUrl&) { return false; });
  }
  // Puts back the launcher and the recording that the other tests rely on. As a destructor it also
  // runs when a failed check leaves the enclosing block early.
  ~RealBoxesWithoutABrowser() {
    SetBrowserLauncher(nullptr);
    RecordMessageBoxes();
  }
};

// A menu as "Title: caption|caption|-|caption" (a dash for each separator line).
QString MenuText(const QMenu* menu) {
  // The texts are taken as they are set on the actions. A menu without a title gives a string that
  // starts with ": ", as the popup menu does in the caption test.
  QStringList items;
  for (const QAction* a : menu->actions()) items.append(a->isSeparator() ? QString("-") : a->text());
  return menu->title() + ": " + items.join('|');
}

}  // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it, and once for
// each row where a slot of the same name ending in _data supplies rows. The tests trigger menu
// items, click buttons or call the form's handlers, and then read the form's State, the check
// marks, the drawing counter and the recorded messages.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // A failed check here makes Qt Test skip the test function, so no test works on windows that
  // were not created. SizeClick itself draws, so the drawing counter is not zero when a test
  // begins; tests compare differences, not totals.
  void init() {
    QVERIFY(CreateSettledWindows());
    // Small, quick pictures for the commands.
    MainForm->SizeClick(80, 60);
  }
  // Runs after each test and each data row, also when a check failed, so the next one starts with
  // new windows.
  void cleanup() { DestroyAppWindows(); }

  // The "draws" column separates two kinds of command: Render, Transform and Rotate need a new
  // drawing, while Blend and RGB only recolour and must leave the drawing counter as it was.
  void FamilyCommandsSetTheirFieldAndDrawOrRecolour_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("draws");
    QTest::newRow("Render05") << "Render05" << 5 << true;
    // The item for method 21 is called Render211 because the name Render21 belongs to the
    // "Render2" menu. The expected value is still 21, so the number cannot be read off the item's
    // name.
    QTest::newRow("Render21") << "Render211" << 21 << true;
    QTest::newRow("Render32") << "Render32" << 32 << true;
    QTest::newRow("Blend04") << "Blend04" << 4 << false;
    QTest::newRow("RGB06") << "RGB06" << 6 << false;
    QTest::newRow("Transform03") << "Transform03" << 3 << true;
    QTest::newRow("Rotate02") << "Rotate02" << 2 << true;
  }
  void FamilyCommandsSetTheirFieldAndDrawOrRecolour() {
    QFETCH(QString, item);
    QFETCH(int, value);
    QFETCH(bool, draws);
    auto* f = Recorder();
    const int before = f->Drawings();
    Item(item.toLatin1().constData())->trigger();
    // The counter is read as soon as trigger returns, so the drawing has to be counted within the
    // command and not from a later event.
    QCOMPARE(f->Drawings() - before, draws ? 1 : 0);
    const TFormulaVars& v = f->State.FormulaVars;
    // The prefix of the item name picks the field and the controls to compare. Blend, RGB and
    // Transform also have toolbar buttons, so there the menu mark and the pressed button must both
    // agree with the field. What is left over is Rotate.
    if (item.startsWith("Render")) {
      QCOMPARE(v.RenderMethod, value);
      QCOMPARE(Checked(f->Render), QList<int>{value});
    } else if (item.startsWith("Blend")) {
      QCOMPARE(v.BlendMethod, value);
      QCOMPARE(Checked(f->Blend), QList<int>{value});
      QCOMPARE(Down(f->CBtn), QList<int>{value});
    } else if (item.startsWith("RGB")) {
      QCOMPARE(v.ChannelOrder, value);
      QCOMPARE(Checked(f->RGB), QList<int>{value});
      QCOMPARE(Down(f->RGBBtn), QList<int>{value});
    } else if (item.startsWith("Transform")) {
      QCOMPARE(f->State.TransformMethod, value);
      QCOMPARE(Checked(f->Transform), QList<int>{value});
      QCOMPARE(Down(f->TBtn), QList<int>{value});
    } else {
      QCOMPARE(f->State.Rotation, value);
      QCOMPARE(Checked(f->Rotate), QList<int>{value});
    }
    // Triggering the checked item again keeps its mark.
    Item(item.toLatin1().constData())->trigger();
    // Triggering a checkable action can flip its mark by itself. The field has not changed, so the
    // mark must still be there after the command.
    QVERIFY(Item(item.toLatin1().constData())->isChecked());
  }

  void MenusCarryTheirCaptionsInOrderWithoutShortcuts() {
    auto* f = Recorder();
    QStringList render1, render2;
    // Slot 0 is null so that a caption's index is its method number. Methods 1 to 17 make up the
    // first Render menu and 18 to 32 the second.
    const char* const renderCaptions[33] = {
        nullptr, "01.) Last Values", "02.) Stalks Orbit Trap", "03.) Fractal Dimension", "04.) Triangle Equality",
        "05.) Bubbles Orbit Trap", "06.) Bubbles Orbit Trap II", "07.) Stalks Orbit Trap II",
        "08 Orbit Counting - sine", "09 Orbit Counting - sine", "10 Orbit Counting - sine",
        "11 Orbit Counting - sine", "12 Orbit Counting - sine", "13 Orbit Counting - sine", "14 Gaussian",
        "15 Gaussian submenu1", "16 Gaussian submenu2", "17 Gaussian submenu3", "18 Orbit trap", "19 Orbit trap",
        "20 Orbit trap", "21 Orbit trap", "22 Orbit trap", "23 Gaussian2", "24 Gaussian3", "25 transform1",
        "26 dimension5", "27 dimension6", "28 Log counting", "29 dimension8", "30 dimension9", "31 dimension10",
        "32 dimension11"};
    for (int m = 1; m <= 32; ++m) (m <= 17 ? render1 : render2).append(renderCaptions[m]);
    const QStringList expected = {
        "File: New...|Open...|Save To File|Load From Parameter File|-|Exit",
        "Layers: New Bitmap Layer|New Bitmap Layer with Alpha Channel|-|Flatten Layers|-|Bring to Front|"
        "Send to Back|-|Up One Level|Down one Level|Scaled|-|Delete",
        "Render1: " + render1.join('|'),
        "Render2: " + render2.join('|'),
        "Blend: 01|02|03|04|05|06",
        "RGB: 01|02|03|04|05|06",
        "Transform: 00) None|01) Swirly|02) Sine|03) Complex Sine|04) Inversion",
        "Image: Zoom|Stop Drawing|Inverse Formula|Julia Mode|Draw|-|Normal|Rotate 90|Mirror and Rotate|Mirror",
        "Size: 80 x 60|160 x 120|256 x 256|320 x 240|640 x 480|800 x 600|-|Custom",
        "Dialogs: Formulas|Fractal Parameters|Coloring Parameters|XY Size|JPEG Options|Scale Image|"
        "Zoom Magnification|Transformation Toolbar|Side Toolbar",
        "Help: Help|About",
    };
    QStringList menus;
    // Each action of the menu bar must carry a submenu, because MenuText uses the pointer without
    // a check. An item placed directly on the bar would crash here.
    for (QAction* a : f->menuBar()->actions()) menus.append(MenuText(a->menu()));
    QCOMPARE(menus, expected);
    // The names the items go by.
    QCOMPARE(Item("Render211")->text(), QString("21 Orbit trap"));
    // The array is indexed by method number, so slot 21 has to hold the item with the irregular
    // name.
    QCOMPARE(f->Render[21], Item("Render211"));
    // Counting from 0, File, Layers and Render1 come first, so index 3 is the menu titled
    // "Render2".
    QCOMPARE(f->menuBar()->actions()[3]->menu()->objectName(), QString("Render21"));
    QCOMPARE(MenuText(f->PopupMenu1), QString(": Zoom In|Clear Rectangle|Julia Formula|Inverse Formula|"
                                              "Stop Drawing|-|Flatten Layers|Delete Layer"));
    // No item has a keyboard shortcut; only the families, the two switches of the state and
    // "Scaled" carry check marks (no window's or toolbar's visibility does).
    QStringList checkable;
    // The search covers all actions below the form. Those without an object name are left out of
    // the list of checkable items, but they may not have a shortcut either.
    for (QAction* a : f->findChildren<QAction*>()) {
      QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
      if (a->isCheckable() && !a->objectName().isEmpty()) checkable.append(a->objectName());
    }
    // Both lists are sorted before they are compared, so the order in which the actions were
    // created does not matter. The expected list has 5 + 32 + 12 + 5 + 4 = 58 names.
    checkable.sort();
    QStringList families = {"InsideOut1", "InsideOut2", "JuliaMode1", "JuliaMode2", "mnScaled"};
    // The Render names are read from the items because number 21 breaks the pattern. The other
    // families follow a fixed pattern and are built from their numbers: Blend and RGB start at 1,
    // Transform and Rotate at 0.
    for (int m = 1; m <= 32; ++m) families.append(f->Render[m]->objectName());
    for (int m = 1; m <= 6; ++m) families << QString("Blend0%1").arg(m) << QString("RGB0%1").arg(m);
    for (int m = 0; m <= 4; ++m) families.append(QString("Transform0%1").arg(m));
    for (int m = 0; m <= 3; ++m) families.append(QString("Rotate0%1").arg(m));
    families.sort();
    QCOMPARE(checkable, families);
  }

  void RightClickOnTheToolbarsOpensNoMenu() {
    auto* f = Recorder();
    for (QWidget* target : {static_cast<QWidget*>(f->Transformation), static_cast<QWidget*>(f->TopToolbar1),
                            static_cast<QWidget*>(f->menuBar())}) {
      // The event is sent straight to the widget, with the same point given in widget and in
      // screen coordinates. QMainWindow by default offers a menu to show and hide its toolbars on
      // such a click, and that menu must not appear.
      QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
      QCoreApplication::sendEvent(target, &click);
      QWidget* popup = QApplication::activePopupWidget();
      // Closed before the check, since a failing check leaves the function at once and would leave
      // the popup open.
      if (popup) popup->close();
      QVERIFY2(!popup, qPrintable(target->objectName()));
    }
  }

  void SideToolbarButtonsInOrderWithTheirHints() {
    auto* f = Recorder();
    QStringList shown;
    for (QAction* a : f->TopToolbar1->actions()) {
      // The toolbar's actions give the order on screen. Separators become a dash and each widget
      // becomes "name=hint", so one comparison covers order, grouping and hints.
      if (a->isSeparator()) {
        shown.append("-");
      } else if (QWidget* w = f->TopToolbar1->widgetForAction(a)) {
        shown.append(w->objectName() + "=" + Hint(w));
      }
    }
    QCOMPARE(shown.join('|'),
             QString("LoadParameterFile=Parameter file|OpenBtn=Open|SaveBtn=Save|-|FormulaButtom=Show Formulas|"
                     "ColorsButton=Color parameters|ParamsButton=Parameters|XYSizeButton=XY Size|"
                     "ZoomButton1=Zoom Rectangle Magnifier|JuliaButton=Julia Mode|-|AbortButton=Stop Drawing|"
                     "ResetButton=Reset Coordinates|-|HelpButton=About"));
    QCOMPARE(f->JuliaButton->text(), QString("J"));
    QCOMPARE(Hint(f->MagnMagnification), QString("Zoom Magnifier"));
    // The slider positions are not factors. The zoom test further down finds factor 1.5848932 at
    // position 10 and 10 at position 50, which fits 10^(position / 50): 10^0.2 is about 1.58489.
    QCOMPARE(f->MagnMagnification->minimum(), 0);
    QCOMPARE(f->MagnMagnification->maximum(), 50);
  }

  void GroupButtonsPushThemselvesAndRunTheirCommand() {
    auto* f = Recorder();
    int before = f->Drawings();
    // A click must reach the same result as the menu item: the field is set, the button is down,
    // the menu item is checked and one drawing is made.
    f->TBtn[2]->click();
    QCOMPARE(f->State.TransformMethod, 2);
    QCOMPARE(Down(f->TBtn), QList<int>{2});
    QCOMPARE(Checked(f->Transform), QList<int>{2});
    QCOMPARE(f->Drawings(), before + 1);
    // Taken anew after the transformation has drawn, so that the comparison below covers the blend
    // and channel buttons alone.
    before = f->Drawings();
    f->CBtn[5]->click();
    QCOMPARE(f->State.FormulaVars.BlendMethod, 5);
    QCOMPARE(Checked(f->Blend), QList<int>{5});
    f->RGBBtn[3]->click();
    QCOMPARE(f->State.FormulaVars.ChannelOrder, 3);
    QCOMPARE(Checked(f->RGB), QList<int>{3});
    QCOMPARE(f->Drawings(), before);  // colour commands recolour
    // Two rows of three, numbered left to right.
    QCOMPARE(f->TBtn[0]->objectName(), QString("T00Btn"));
    QCOMPARE(f->RGBBtn[6]->objectName(), QString("RGB06Btn"));
    // With two rows of three, button 4 starts the second row: it is lower than button 3 and has
    // the same left edge as button 1.
    QVERIFY(f->CBtn[4]->y() > f->CBtn[3]->y());
    QCOMPARE(f->CBtn[4]->x(), f->CBtn[1]->x());
    QCOMPARE(f->TBtn[1]->toolTip(), QString("Swirly"));
    f->BlendClick(1);
    f->RGBClick(1);
  }

  void OutOfRangeValuesCheckNothingAndKeepTheButtonDown() {
    auto* f = Recorder();
    // Puts a known button down in each group: 2, 4 and 1. These are the values the buttons must
    // still show once the fields hold something no button stands for.
    f->BlendClick(2);
    f->RGBClick(4);
    f->TransformClick(1);
    TFormulaVars& v = f->State.FormulaVars;
    v.BlendMethod = 9;  // a parameter file may carry 7 .. 26
    v.ChannelOrder = 0;
    v.RenderMethod = 40;
    f->State.TransformMethod = 7;
    f->State.Rotation = -1;
    // The fields were written directly, so nothing on screen has changed until this call. The
    // menus then lose their marks, while the button groups keep the last value that was in range.
    f->SyncControls();
    QVERIFY(Checked(f->Blend).isEmpty());
    QVERIFY(Checked(f->RGB).isEmpty());
    QVERIFY(Checked(f->Render).isEmpty());
    QVERIFY(Checked(f->Transform).isEmpty());
    QVERIFY(Checked(f->Rotate).isEmpty());
    QCOMPARE(Down(f->CBtn), QList<int>{2});
    QCOMPARE(Down(f->RGBBtn), QList<int>{4});
    QCOMPARE(Down(f->TBtn), QList<int>{1});
    // Back to values in range: the next SyncControls must move the buttons again, so keeping the
    // old button was not a lasting state.
    v.BlendMethod = 1;
    v.ChannelOrder = 1;
    v.RenderMethod = 3;
    f->State.TransformMethod = 0;
    f->State.Rotation = 0;
    f->SyncControls();
    QCOMPARE(Down(f->CBtn), QList<int>{1});
    QCOMPARE(Down(f->TBtn), QList<int>{0});
  }

  // "Inverse Formula" stands in the Image menu and in the popup menu, as two items for one field.
  // Either item flips it, from 0 to 1 and back to 0, and the marks of both follow. Each flip costs
  // one drawing, hence the difference of 2.
  void InverseFormulaTogglesAndDrawsEachTime() {
    auto* f = Recorder();
    const int before = f->Drawings();
    Item("InsideOut1")->trigger();
    QCOMPARE(f->State.FormulaVars.InsideOut, 1);
    QVERIFY(Item("InsideOut1")->isChecked());
    QVERIFY(Item("InsideOut2")->isChecked());
    Item("InsideOut2")->trigger();
    QCOMPARE(f->State.FormulaVars.InsideOut, 0);
    QVERIFY(!Item("InsideOut1")->isChecked());
    QCOMPARE(f->Drawings(), before + 2);
  }

  void JuliaModeShowsInTheMenusAndTheButton() {
    auto* f = Recorder();
    // Written directly and followed by SyncControls, to show that both menu items and the button
    // take their look from this field alone.
    f->State.FormulaVars.JuliaMode = 1;
    f->SyncControls();
    QVERIFY(Item("JuliaMode1")->isChecked() && Item("JuliaMode2")->isChecked() && f->JuliaButton->isChecked());
    f->State.FormulaVars.JuliaMode = 0;
    f->SyncControls();
    QVERIFY(!Item("JuliaMode1")->isChecked() && !f->JuliaButton->isChecked());
    // Clicking the button does not push it by itself: the state decides.
    f->JuliaButton->click();
    QCOMPARE(f->State.FormulaVars.JuliaMode, 1);
    // Entering Julia mode leaves this at 0, and going back to Mandelbrot mode sets it to -1.
    QCOMPARE(f->JuliaPickPending, 0);
    QVERIFY(f->JuliaButton->isChecked());
    const int before = f->Drawings();
    f->JuliaButton->click();  // back to Mandelbrot mode: reset and draw
    QCOMPARE(f->State.FormulaVars.JuliaMode, 0);
    QCOMPARE(f->JuliaPickPending, -1);
    QCOMPARE(f->Drawings(), before + 1);
    QVERIFY(!f->JuliaButton->isChecked());
    QCOMPARE(f->JuliaButton->text(), QString("J"));
  }

  void SizeCommandsSetTheSizeAndTheXYSizeEditsAndDraw_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("80x60") << "SizeBtn80x60" << 80 << 60;
    QTest::newRow("160x120") << "SizeBtn160x120" << 160 << 120;
    QTest::newRow("256x256") << "SizeBtn256x256" << 256 << 256;
    QTest::newRow("320x240") << "SizeBtn320x240" << 320 << 240;
  }
  void SizeCommandsSetTheSizeAndTheXYSizeEditsAndDraw() {
    QFETCH(QString, item);
    QFETCH(int, width);
    QFETCH(int, height);
    auto* f = Recorder();
    // A size that none of the rows uses, so the edits can match at the end only if the command
    // wrote its own size into them.
    XYSize1->SetSize(1, 1);
    const int before = f->Drawings();
    Item(item.toLatin1().constData())->trigger();
    QCOMPARE(f->State.FormulaVars.PicWidth, width);
    QCOMPARE(f->State.FormulaVars.PicHeight, height);
    QCOMPARE(f->ViewBitmap().Width(), width);
    QCOMPARE(f->ViewBitmap().Height(), height);
    QCOMPARE(XYSize1->SpinWidth->value(), width);
    QCOMPARE(XYSize1->SpinHeight->value(), height);
    QCOMPARE(f->Drawings(), before + 1);
  }

  void SizeCommandWhileTheXYSizeWindowIsVisibleDrawsAtTheCommandsSize() {
    auto* f = Recorder();
    // The visible window holds 100 x 50 when the command asks for 160 x 120. The command's size
    // has to win, both in the state and in the bitmap.
    XYSize1->show();
    XYSize1->SetSize(100, 50);
    Item("SizeBtn160x120")->trigger();
    QCOMPARE(f->ViewBitmap().Width(), 160);
    QCOMPARE(f->State.FormulaVars.PicHeight, 120);
    // Its "Apply" takes what it shows.
    XYSize1->SetSize(64, 48);
    XYSize1->ApplyButton->click();
    QCOMPARE(f->State.FormulaVars.PicWidth, 64);
    QCOMPARE(f->ViewBitmap().Height(), 48);
    XYSize1->hide();
  }

  void ScrollBarsAreStandardOnlyWhileThePictureDoesNotFit() {
    auto* f = Recorder();
    // Fixes the window size. The events are processed afterwards so that the layout has settled
    // before the visible area is read.
    f->resize(855, 632);
    QCoreApplication::processEvents();
    TFormulaVars& v = f->State.FormulaVars;
    // The picture as shown: a bitmap of the picture size at scale 1.
    auto sizeTo = [&](int width, int height) {
      // The order matters: the bitmap is rebuilt from the new size first, and SyncControls then
      // adapts the scroll bars to the picture that is really there.
      v.PicWidth = width;
      v.PicHeight = height;
      f->RebuildBitmap();
      f->SyncControls();
    };
    sizeTo(320, 240);
    // A size of 1 is how the view keeps its scroll bars out of the way while the picture fits.
    QCOMPARE(f->ImgView->ScrollBarSize(), 1);
    const ViewRect fit = f->ImgView->ViewportRect();
    QCOMPARE(f->ViewportRect.Right, fit.Right);
    // The boundary case. The right and bottom edges of the visible area serve as width and height
    // here, so the picture fills it exactly and the scroll bars must stay collapsed.
    sizeTo(fit.Right, fit.Bottom);  // exactly as wide and high as the visible area: fits
    QCOMPARE(f->ImgView->ScrollBarSize(), 1);
    // One pixel higher than the visible area is enough to bring the scroll bars to their standard
    // size.
    sizeTo(800, fit.Bottom + 1);
    QCOMPARE(f->ImgView->ScrollBarSize(), f->ImgView->StandardScrollBarSize());
    QVERIFY(f->ImgView->StandardScrollBarSize() > 1);
    f->SizeClick(80, 60);
    QCOMPARE(f->ImgView->ScrollBarSize(), 1);
  }

  void ZoomCommandsNeedASelectedLayer() {
    auto* f = Recorder();
    f->SyncControls();
    QVERIFY(!f->ZoomButton1->isEnabled() && !Item("Zoom1")->isEnabled() && !Item("ZoomIn1")->isEnabled());
    QVERIFY(!Item("mnDelete")->isEnabled());
    // The unique_ptr hands the layer over to the view. The raw pointer that comes back does not
    // own it and is only good until the view removes the layer.
    ImageLayer* layer = f->ImgView->AddLayer(std::make_unique<ImageLayer>());
    f->SelectLayer(layer);
    f->SyncControls();
    QVERIFY(f->ZoomButton1->isEnabled() && Item("Zoom1")->isEnabled() && Item("ZoomIn1")->isEnabled());
    QVERIFY(Item("mnDelete")->isEnabled());
    QVERIFY(Item("mnFlatten")->isEnabled());
    // Every drawing first removes the selected layer.
    f->Draw1Click();
    QCOMPARE(f->SelectedLayer, nullptr);
    // By now the pointer is only a value to search for and must not be dereferenced. -1 means that
    // the view no longer holds it.
    QCOMPARE(f->ImgView->LayerIndex(layer), -1);  // freed; the hidden rubber band stays
    QVERIFY(!f->ZoomButton1->isEnabled());
  }

  void ToolWindowTogglesFillBeforeShowingAndHideWhenVisible() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    v.MaxIterations = 77;
    // The edits hold values only within their own limits and decimals: 0.5 is raised to 1.0, and
    // 1.23456 becomes 1.235 with three decimals. The drawing further down writes these edited
    // values back to the fields.
    v.PowerFactor = 0.5;  // below the edit's minimum of 1
    v.Strands = 1.23456;
    Item("Parameters1")->trigger();
    QVERIFY(Params1->isVisible());
    QCOMPARE(Params1->SpinMaxIteration->value(), 77);
    QCOMPARE(Params1->SpinPower->value(), 1.0);
    QCOMPARE(Params1->dStrands->value(), 1.235);
    // While it is visible every drawing takes its values (and shows the limit in the toolbar).
    f->Draw1Click();
    QCOMPARE(v.PowerFactor, 1.0);
    QCOMPARE(v.Strands, 1.235);
    QCOMPARE(f->DetailsSpinEdit->value(), 77);
    // The button and the menu item run the same toggle, so a window opened by one is hidden by the
    // other. The pairs below are checked crosswise in the same way.
    f->ParamsButton->click();
    QVERIFY(!Params1->isVisible());
    f->Timer4->SetEnabled(false);

    // 1.2345 shows as 1.23 with two decimals. 10.4 goes to a bar that knows whole numbers only, so
    // it stops at 10, and that position then replaces the fraction in the edit.
    v.ColorStepR = 1.2345;
    v.ColorStartG = 10.4;
    f->ColorsButton->click();
    QVERIFY(ColorForm->isVisible());
    QCOMPARE(ColorForm->RedStep->value(), 1.23);
    QCOMPARE(ColorForm->GreenBar1->value(), 10);
    QCOMPARE(ColorForm->GrnStart->value(), 10.0);  // the bar's change wrote its position back
    QVERIFY(ColorForm->ColorTimer->Enabled());
    Item("Colors1")->trigger();
    QVERIFY(!ColorForm->isVisible());
    // Hiding the window is not relied on to stop the timer; it is switched off by hand so that it
    // cannot fire during the checks that follow.
    ColorForm->ColorTimer->SetEnabled(false);

    f->XYSizeButton->click();
    QVERIFY(XYSize1->isVisible());
    QCOMPARE(XYSize1->SpinWidth->value(), v.PicWidth);
    Item("Custom1")->trigger();
    QVERIFY(!XYSize1->isVisible());

    // Kept to show that filling the list, which includes setting a tick, does not count as
    // choosing a formula.
    const int32_t index = v.FormulaIndex;
    const char* text = v.FormulaText;
    f->FormulaButtom->click();
    QVERIFY(ListForm->isVisible());
    QCOMPARE(ListForm->ListView1->rowCount(), 49);
    // Row numbers are formula numbers, so the tick is expected in the row of the current index.
    // Row 0 stands for the rows without a tick.
    QCOMPARE(ListForm->ListView1->item(index, 0)->checkState(), Qt::Checked);
    QCOMPARE(ListForm->ListView1->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(ListForm->ListView1->item(7, 0)->text(), QString("7: Phoenix"));
    QCOMPARE(ListForm->ListView1->item(7, 1)->text(), QString("i=0.568"));
    QVERIFY(ListForm->ListView1->horizontalHeaderItem(0)->text().startsWith("Formula file: "));
    QCOMPARE(v.FormulaIndex, index);  // the record is left as it was
    QCOMPARE(v.FormulaText, text);
    Item("Formulas1")->trigger();
    QVERIFY(!ListForm->isVisible());

    f->JpegQualitySetting = 60;
    f->JpegProgressive = 0;
    Item("JPEGOptions1")->trigger();
    QVERIFY(JPGUnit->isVisible());
    QCOMPARE(JPGUnit->JpegQuality->value(), 60);
    QVERIFY(!JPGUnit->ProgressiveBox->isChecked());
    JPGUnit->JpegQuality->setValue(90);
    JPGUnit->ProgressiveBox->setChecked(true);
    // The item is a plain toggle: the window closes with 90 on display, yet the setting stays at
    // 60. Only the OK button further down takes the values over.
    Item("JPEGOptions1")->trigger();  // hiding takes nothing over
    QCOMPARE(f->JpegQualitySetting, 60);
    Item("JPEGOptions1")->trigger();
    JPGUnit->JpegQuality->setValue(90);
    JPGUnit->ProgressiveBox->setChecked(true);
    JPGUnit->OK->click();
    QCOMPARE(f->JpegQualitySetting, 90);
    // The flag is stored as 0 for off and -1 for on, so it cannot be compared with 1.
    QCOMPARE(f->JpegProgressive, -1);
    QVERIFY(!JPGUnit->isVisible());

    for (const char* name : {"ScaleImage1", "ZoomMagnification"}) {
      // The two windows are of different classes. The cast of the first lets both branches of the
      // conditional agree on QWidget*.
      QWidget* window = QString(name) == "ScaleImage1" ? static_cast<QWidget*>(ScaleImage) : FormMagn;
      Item(name)->trigger();
      QVERIFY(window->isVisible());
      Item(name)->trigger();
      QVERIFY(!window->isVisible());
    }

    Item("About1")->trigger();
    QVERIFY(AboutBox->isVisible());
    f->HelpButton->click();
    QVERIFY(!AboutBox->isVisible());

    // Both toolbars are visible at the start, so the first trigger hides and the second shows.
    // Afterwards they must still be docked in their own areas, right and top.
    Item("TransformationToolbar1")->trigger();
    QVERIFY(!f->Transformation->isVisible());
    Item("TransformationToolbar1")->trigger();
    QVERIFY(f->Transformation->isVisible());
    Item("TopToolbar2")->trigger();
    QVERIFY(!f->TopToolbar1->isVisible());
    Item("TopToolbar2")->trigger();
    QVERIFY(f->TopToolbar1->isVisible());
    QCOMPARE(f->toolBarArea(f->TopToolbar1), Qt::RightToolBarArea);
    QCOMPARE(f->toolBarArea(f->Transformation), Qt::TopToolBarArea);
    QVERIFY(f->Transformation->isAreaAllowed(Qt::BottomToolBarArea));
  }

  void ChoosingAFormulaInTheListDrawsItInMandelbrotMode() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    // Both modes are switched on first, so that finding them at 0 later proves that choosing a
    // formula resets them.
    v.JuliaMode = 1;
    v.InsideOut = 1;
    f->Formulas1Click();
    // Taken after the list was opened and before the row is selected, so selecting and clicking
    // together may cause just one drawing.
    const int before = f->Drawings();
    ListForm->ListView1->selectRow(7);
    ListForm->ListView1Click();
    QCOMPARE(v.FormulaIndex, 7);
    QCOMPARE(v.JuliaMode, 0);
    QCOMPARE(v.InsideOut, 0);
    QCOMPARE(f->Drawings(), before + 1);
    QCOMPARE(ListForm->ListView1->item(7, 0)->checkState(), Qt::Checked);
    QCOMPARE(ListForm->ListView1->item(1, 0)->checkState(), Qt::Unchecked);
    ListForm->hide();
    v.FormulaIndex = 1;
    f->ResetButtonClick();
  }

  void StopDrawingWhileIdleChangesNothing() {
    auto* f = Recorder();
    // A full copy of the state, taken before the two items run and used for comparison afterwards.
    const TMainState before = f->State;
    Item("StopDrawing1")->trigger();
    Item("StopDrawing2")->trigger();
    QCOMPARE(f->State.DrawIdle, before.DrawIdle);
    QCOMPARE(f->State.Busy, before.Busy);
  }

  void StopDrawingEndsTheRunningDrawing_data() {
    QTest::addColumn<bool>("button");
    QTest::newRow("menu Stop Drawing") << false;
    QTest::newRow("stop button") << true;
  }
  void StopDrawingEndsTheRunningDrawing() {
    QFETCH(bool, button);
    auto* f = Recorder();
    // With 300 iterations at 800 x 600 the drawing is meant to be still running when the timer
    // fires after 20 ms.
    f->State.FormulaVars.MaxIterations = 300;
    bool enabledWhileDrawing = false;
    // Starts at a value that neither case expects (0 or -1), so the test also fails if the timer
    // never fires during the drawing.
    int busyAfterStop = 1;
    // SizeClick returns only when its drawing has ended, but the drawing lets events through. The
    // timer is therefore set up beforehand, and its function runs inside that call while the local
    // variables are still alive.
    QTimer::singleShot(20, f, [&] {
      enabledWhileDrawing = f->AbortButton->isEnabled();
      if (button) {
        f->AbortButton->click();
      } else {
        Item("StopDrawing1")->trigger();
      }
      busyAfterStop = f->State.Busy;
    });
    f->SizeClick(800, 600);
    QVERIFY(enabledWhileDrawing);
    // The menu command only asks for the stop: Busy is still -1 right after it and becomes 0 once
    // the drawing has ended.
    QCOMPARE(busyAfterStop, button ? 0 : -1);  // the button clears Busy at once
    QVERIFY(DrawPass < 4);                     // ended early
    QCOMPARE(f->State.DrawIdle, -1);
    QCOMPARE(f->State.Busy, 0);
    QCOMPARE(f->State.PercentLeft, 0);
    QCOMPARE(f->StatusText(), QString("Ready..."));
    QVERIFY(!f->AbortButton->isEnabled());
    QVERIFY(!f->Timer3UpdateFractal->Enabled());
    f->State.FormulaVars.MaxIterations = 32;
  }

  // A slow formula at the highest iteration limit takes seconds for the first eight rows of
  // its start view (about 3 ms a pixel here). The stop button, clicked from a timer that is
  // due as soon as the drawing lets events through, ends it within its first rows.
  void StopEndsASlowPictureLongBeforeItsEighthRow_data() {
    QTest::addColumn<int>("formula");
    QTest::newRow("formula 22") << 22;
    QTest::newRow("formula 29") << 29;
  }
  void StopEndsASlowPictureLongBeforeItsEighthRow() {
    QFETCH(int, formula);
    auto* f = Recorder();
    // Brings the picture to full size while the formula is still a quick one, so that only the
    // Draw command below is slow.
    f->SizeClick(800, 600);
    TFormulaVars& v = f->State.FormulaVars;
    v.FormulaIndex = formula;  // a new formula: the drawing starts on a cleared bitmap
    v.MaxIterations = MaxIterationLimit;
    bool enabledWhileDrawing = false;
    int rowAtClick = -1;
    // A timer of zero length is due at once, but can fire only when the drawing first lets events
    // through. A drawing that computed many rows before doing so would show up as a high row
    // number here.
    QTimer::singleShot(0, f, [&] {
      enabledWhileDrawing = f->AbortButton->isEnabled();
      rowAtClick = DrawY;
      QTest::mouseClick(f->AbortButton, Qt::LeftButton);
    });
    Item("Draw1")->trigger();
    QVERIFY(enabledWhileDrawing);
    // The row has not moved on since the click, so the drawing left the row it was in and did not
    // start another.
    QCOMPARE(rowAtClick, DrawY);
    QVERIFY2(DrawY < 7, qPrintable(QString("the drawing went on to row %1").arg(DrawY)));
    QCOMPARE(DrawPass, 1);  // pass 0 was left
    // Row 10 is below every block of the rows drawn: still the cleared bitmap.
    const Bitmap32& b = f->ViewBitmap();
    for (int x = 0; x < 800; ++x) QCOMPARE(b.Pixel(x, 10), f->State.BackgroundColor);
    QCOMPARE(f->State.DrawIdle, -1);
    QCOMPARE(f->State.Busy, 0);
    QCOMPARE(f->StatusText(), QString("Ready..."));
    QVERIFY(!f->AbortButton->isEnabled());
  }

  void AFaultInACommandEndsItWithAMessageAndTheProgramGoesOn() {
    auto* f = Recorder();
    // An exception that leaves a command must not reach Qt's event loop. RunCommand catches it and
    // shows its text under the program's title; a recorded message reads "title|text".
    f->RunCommand([] { throw std::runtime_error("something broke"); });
    QCOMPARE(Messages(), QStringList{"Palvor|something broke"});
    f->Draw1Click();  // and the window still works
    QCOMPARE(f->State.Busy, 0);
  }

  void HelpOpensThePageBesideTheProgramOrSaysItIsMissing() {
    auto* f = Recorder();
    UrlCatcher catcher;
    QTemporaryDir dir(QDir::tempPath() + "/palvor help XXXXXX");  // a blank in the path
    // The folder is still empty, so the first call must report the full path of the missing page
    // and must not ask the desktop for anything.
    f->HelpFolder = dir.path();
    f->Help2Click();
    QCOMPARE(Messages(), QStringList{"Palvor|file does not exist: " + dir.path() + "/help/index.html"});
    QVERIFY(catcher.urls.isEmpty());
    QDir(dir.path()).mkdir("help");
    QFile page(dir.path() + "/help/index.html");
    // An empty file is enough, because the command opens the page without looking at what is in
    // it.
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    Messages().clear();
    AboutBox->HelpButton->click();  // the about box's "Help" runs the same command
    QVERIFY(Messages().isEmpty());
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(dir.path() + "/help/index.html")});
    f->HelpFolder = QCoreApplication::applicationDirPath();
    // The page shipped beside the program.
    QVERIFY(QFile::exists(f->HelpFolder + "/help/index.html"));
  }

  void MouseOverThePictureShowsMagnificationAndPoint() {
    auto* f = Recorder();
    f->SizeClick(320, 240);
    const ViewRect r = f->ImgView->ViewportRect();
    // The picture is centred, so half of the spare width lies to its left. nearbyint rounds halves
    // to the even number: 501 spare pixels give 250.5 and thus 250. The tests that follow need
    // exactly this pixel as the picture's corner.
    const int left = static_cast<int>(std::nearbyint((r.Right - 320) * 0.5));
    const int top = static_cast<int>(std::nearbyint((r.Bottom - 240) * 0.5));
    // Pixel (0, 0) of the start view: -2.3333.., -1.75.
    QTest::mouseMove(f->ImgView->viewport(), QPoint(left, top));
    QCOMPARE(f->MousePixel, QPoint(0, 0));
    QCOMPARE(f->StatusText(), QString("Magnification = 1.00,      cx=-2.33,      cy=-1.75"));
    // One pixel is 3.5 / 240 = 0.0145833 wide and high. Column 160 gives -2.33333 + 160 *
    // 0.0145833 = 0, and row 60 gives -1.75 + 60 * 0.0145833 = -0.875.
    f->ImgViewMouseMove(left + 160, top + 60);
    QVERIFY(std::fabs(f->MouseC.re) < 1e-12);  // the centre column
    QVERIFY(std::fabs(f->MouseC.im - -0.875) < 1e-12);
    SetDecimalSeparator(',');
    f->ImgViewMouseMove(left, top);
    // Reset before the comparison, since a failing check would otherwise leave the comma in force
    // for the tests that follow.
    SetDecimalSeparator(0);
    QCOMPARE(f->StatusText(), QString("Magnification = 1,00,      cx=-2,33,      cy=-1,75"));
    QCOMPARE(f->ImgView->viewport()->cursor().shape(), Qt::CrossCursor);
    f->State.FormulaVars.JuliaMode = 1;  // a Julia pick is awaited
    f->ImgViewMouseMove(left, top);
    QCOMPARE(f->ImgView->viewport()->cursor().shape(), Qt::PointingHandCursor);
    f->State.FormulaVars.JuliaMode = 0;
    f->SizeClick(80, 60);
  }

  // As the help page tells: the zoom enlarges by the magnifier's factor taken when the mouse
  // was let go on the rectangle; moving the slider afterwards changes only the magnifier until
  // the rectangle is clicked again.
  void TheZoomTakesTheMagnifierFactorOfTheLastRelease() {
    auto* f = Recorder();
    QWidget* view = f->ImgView->viewport();
    // The middle of the 80 x 60 picture, converted to view coordinates because mouse events are
    // given in those.
    const QPoint centre = f->ImgView->PictureToView(QPointF(40, 30)).toPoint();
    auto click = [&] {
      QTest::mouseMove(view, centre);
      QTest::mousePress(view, Qt::LeftButton, {}, centre);
      view->repaint();  // a click as slow as a hand's: the magnifier paints before the release
      QTest::mouseRelease(view, Qt::LeftButton, {}, centre);
    };
    click();
    QVERIFY(f->SelectedLayer);
    QCOMPARE(f->MagnMagnification->value(), 10);
    const double atRelease = f->State.FormulaVars.PendingMagnification;
    // The End key takes the slider to its maximum of 50. After the repaint the magnifier shows
    // factor 10, while the pending magnification still belongs to the earlier release.
    QTest::keyClick(f->MagnMagnification, Qt::Key_End);  // the slider to 10 times
    QCOMPARE(f->MagnMagnification->value(), 50);
    view->repaint();
    QCOMPARE(f->MagnifierZoom, 10.0f);
    QCOMPARE(f->State.FormulaVars.PendingMagnification, atRelease);
    // Clicking the rectangle again takes the new factor.
    click();
    QCOMPARE(f->MagnMagnification->value(), 50);
    const double again = f->State.FormulaVars.PendingMagnification;
    // The two releases differ only in the factor, so their ratio is 10 / 1.5848932, about 6.31.
    // The old factor is written as a float because it is held in single precision; the double
    // value of 10^0.2 would miss the tolerance of 1e-9.
    QVERIFY2(std::fabs(again / atRelease - 10.0 / double(1.5848932f)) < 1e-9, qPrintable(QString::number(again)));
    const double before = f->State.FormulaVars.Magnification;
    f->Zoom1->trigger();
    // The zoom takes the pending value over unchanged; it is the new total magnification and not a
    // factor to multiply by.
    QCOMPARE(f->State.FormulaVars.Magnification, again);
    QVERIFY(f->State.FormulaVars.Magnification > before);
    QVERIFY(Messages().isEmpty());
  }

  // Without a configured home page the link opens the help page beside the program; with one
  // it opens that address. No placeholder address is built in.
  void AboutBoxLinkOpensTheHomePageOrTheHelpPage() {
    auto* f = Recorder();
    f->HelpFolder = QCoreApplication::applicationDirPath();
    QVERIFY(!AboutBox->HomePage().contains("example"));
    // From here on the link's addresses are recorded, so that no real browser is started by the
    // clicks.
    UrlCatcher catcher;
    AboutBox->SetHomePage("");
    QCOMPARE(AboutBox->SpeedButton1->text(), QString("Palvor help page"));
    AboutBox->SpeedButton1->click();
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(f->HelpFolder + "/help/index.html")});
    catcher.urls.clear();
    AboutBox->SetHomePage("https://palvor.test/home");
    QCOMPARE(AboutBox->SpeedButton1->text(), QString("https://palvor.test/home"));
    AboutBox->SpeedButton1->click();
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://palvor.test/home")});
    QVERIFY(Messages().isEmpty());
    AboutBox->SetHomePage("");
    QCOMPARE(AboutBox->Label2->text(), QString("Palvor v0.05"));
    AboutBox->show();
    AboutBox->CloseButton->click();
    QVERIFY(!AboutBox->isVisible());
  }

  // A desktop without a browser launcher: the help command, the about box's "Help" and its
  // link say where the page is instead of doing nothing.
  void WithoutABrowserTheHelpSaysWhereThePageIs() {
    auto* f = Recorder();
    f->HelpFolder = QCoreApplication::applicationDirPath();
    const QString page = f->HelpFolder + "/help/index.html";
    QList<QUrl> asked;
    // Records the address and reports failure. The function refers to the local list, so it is
    // taken out again at the end of the test, before the list goes out of scope.
    SetBrowserLauncher([&asked](const QUrl& url) {
      asked.append(url);
      return false;
    });
    Messages().clear();
    f->Help2->trigger();
    AboutBox->HelpButton->click();
    AboutBox->SetHomePage("");
    AboutBox->SpeedButton1->click();
    const QString help = "Palvor|Unable to open a web browser. The help page is " + page;
    QCOMPARE(Messages(), QStringList({help, help, help}));
    AboutBox->SetHomePage("https://palvor.test/home");
    Messages().clear();
    AboutBox->SpeedButton1->click();
    QCOMPARE(Messages(), QStringList{"Palvor|Unable to open a web browser. The home page is https://palvor.test/home"});
    // Three requests for the help page and one for the home page: each command tries the launcher
    // once before it shows its message.
    QCOMPARE(asked.size(), 4);
    AboutBox->SetHomePage("");
    SetBrowserLauncher(nullptr);
    Messages().clear();
  }

  // The about box stays on top, so a message from its buttons must show above it: the box is
  // a window of the about box and stays on top too. Once it is dismissed "Close" closes the
  // about box.
  void AboutBoxMessagesShowAboveTheBox_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<bool>("pageThere");
    QTest::addColumn<QString>("text");  // %1: the help page's path
    // The placeholder is filled in by the test itself, because the help folder is known only when
    // the row runs.
    const QString noBrowser = "Unable to open a web browser. The help page is %1";
    QTest::newRow("Help, no browser") << "HelpButton" << "" << true << noBrowser;
    QTest::newRow("Help, no help page") << "HelpButton" << "" << false << "file does not exist: %1";
    QTest::newRow("help page link, no browser") << "SpeedButton1" << "" << true << noBrowser;
    QTest::newRow("home page link, no browser")
        << "SpeedButton1" << "https://palvor.test/home" << true
        << "Unable to open a web browser. The home page is https://palvor.test/home";
  }
  void AboutBoxMessagesShowAboveTheBox() {
    QFETCH(QString, button);
    QFETCH(QString, homePage);
    QFETCH(bool, pageThere);
    QFETCH(QString, text);
    auto* f = Recorder();
    QTemporaryDir noHelp;
    // A new temporary folder holds no help page, which gives the "file does not exist" case
    // without touching the real page.
    f->HelpFolder = pageThere ? QCoreApplication::applicationDirPath() : noHelp.path();
    AboutBox->SetHomePage(homePage);
    Item("About1")->trigger();
    QVERIFY(AboutBox->isVisible());
    auto* clicked = AboutBox->findChild<QPushButton*>(button);
    QVERIFY(clicked);

    QString shown;
    QWindow* shownOver = nullptr;
    bool staysOnTop = false;
    {
      // Limited to this block, so that real boxes appear for this one click only and recording is
      // on again for the checks after it.
      RealBoxesWithoutABrowser realBoxes;
      // Set up before the click: the click does not return until the message box is closed, so the
      // answer has to be waiting already. The function notes what it needs while the box exists,
      // because the box may be gone afterwards.
      DialogAnswer<QMessageBox> answer([&](QMessageBox* box) {
        shown = box->text();
        // The native window exists only once the box has been shown, hence the null check. Its
        // transient parent is the window it is kept above.
        shownOver = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      });
      QTest::mouseClick(clicked, Qt::LeftButton);
      QVERIFY2(answer.Answered(), "no message box came, or its OK did not close it");
    }
    // Works on a copy, since replace changes the string it is called on. The home page row has no
    // placeholder and stays as it is.
    QCOMPARE(shown, QString(text).replace("%1", f->HelpFolder + "/help/index.html"));
    QVERIFY2(shownOver && shownOver == AboutBox->windowHandle(), "the message is not a window of the about box");
    QVERIFY2(staysOnTop, "the message does not stay on top like the about box");
    // No modal window may be left, or the about box would not receive the click on "Close" that
    // follows.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(AboutBox->isVisible());
    QTest::mouseClick(AboutBox->CloseButton, Qt::LeftButton);
    QVERIFY(!AboutBox->isVisible());
    QVERIFY(Messages().isEmpty());
  }
};

// The include after this line brings in the meta-object code for the Q_OBJECT classes defined in
// this source file. It has to come after their definitions, and without it they would not link.
PALVOR_WINDOW_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
