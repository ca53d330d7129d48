// Paints asked for shortly before a command and still waiting when it puts a new picture or
// layer in place: the iteration edit's drawing, the intensity edit's recolouring and the colour
// mixing window's recolouring. A picture opened, made new or flattened from the layers stands,
// each waiting value taken into the drawing state (a drawing running stops); a layer added
// stands and what waits comes beneath it, so the picture under the layer is the one its state
// draws. A command that ends without a picture or layer leaves what waits to come.
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <optional>

#include "color_form.h"
#include "image_view.h"
#include "new_image_form.h"
#include "picture_file.h"
#include "rgba_loader_form.h"
#include "saving_support.h"
#include "spin_edit.h"
#include "ui_test_support.h"
#include "xy_size_form.h"

namespace {

constexpr uint32_t Green = 0x0AC81Eu;
constexpr int32_t LimitStep = 8;      // a limit asked for: 8 above the one drawn
constexpr double AskedIntensity = 2.5;
constexpr double AskedRedStep = 3.5;  // typed into the colour window

// No paint waits and none runs.
bool Quiet() {
  const TMainForm* f = MainForm;
  return !f->Timer4->Enabled() && !f->Timer5->Enabled() && !ColorForm->ColorTimer->Enabled() && f->State.Busy == 0;
}

// Replaces the text of a spin edit as a user does: all selected, the new text typed.
void TypeInto(QAbstractSpinBox* edit, const QString& text) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// The view's picture cells that differ from `other` (the colour alone; an empty text when the
// sizes differ too).
QString Differences(const Bitmap32& picture, const QImage& other) {
  if (picture.Width() != other.width() || picture.Height() != other.height())
    return QString("the sizes differ: %1 x %2 and %3 x %4")
        .arg(picture.Width()).arg(picture.Height()).arg(other.width()).arg(other.height());
  int differing = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      differing += (picture.Pixel(x, y) & 0xFFFFFFu) != (other.pixel(x, y) & 0xFFFFFFu);
  return differing == 0 ? QString() : QString("%1 pixels differ").arg(differing);
}

QImage AsImage(const Bitmap32& b) {
  QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) image.setPixel(x, y, b.Pixel(x, y) | 0xFF000000u);
  return image;
}

}  // namespace

class WaitingPaintsTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir_;

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }

  // Asks for a paint as a user does and returns a clock started then: "limit" types a limit
  // into the toolbar, "intensity" an intensity, "colours" shows the colour mixing window from
  // the Dialogs menu and types a red step and an intensity there, "file" chooses a parameter
  // file of another limit through File > Load From Parameter File; "nothing" asks for nothing
  // (the clock is not started).
  QElapsedTimer AskForPaint(const QString& what) {
    TMainForm* f = MainForm;
    QElapsedTimer asked;
    if (what == "limit") return TypeLimit(f->State.FormulaVars.MaxIterations + LimitStep);
    if (what == "intensity") {
      TypeInto(f->IntensityRxSpinEdit, QString::number(AskedIntensity));
      if (!f->Timer5->Enabled()) qFatal("typing an intensity did not start the intensity timer");
    } else if (what == "colours") {
      ChooseMenuItem("Dialogs1", "Colors1");
      if (!ColorForm->isVisible()) qFatal("the colour mixing window did not show");
      TypeInto(ColorForm->RedStep, QString::number(AskedRedStep));
      TypeInto(ColorForm->dFactor3, QString::number(AskedIntensity));
    } else if (what == "file") {
      if (WriteParameterFileWithLimit(Path("view.qmz"), f->State.FormulaVars.MaxIterations + 2 * LimitStep).empty())
        qFatal("cannot write the parameter file");
      f->OpenDialog1 = [this] { return Path("view.qmz"); };
      ChooseMenuItem("mnFile", "LoadFromParameterFile1");
      if (f->Title() != "PARAM") qFatal("the parameter file was not chosen");
    }
    if (what != "nothing") asked.start();
    return asked;
  }

  // The value asked for is in the drawing state, and the toolbar's edit shows it.
  static void CheckTaken(const QString& what, int32_t limitBefore) {
    TMainForm* f = MainForm;
    const TFormulaVars& v = f->State.FormulaVars;
    if (what == "limit") {
      QCOMPARE(v.MaxIterations, limitBefore + LimitStep);
      QCOMPARE(f->DetailsSpinEdit->value(), limitBefore + LimitStep);
    } else if (what == "intensity") {
      QCOMPARE(v.Intensity, AskedIntensity);
      QCOMPARE(f->IntensityRxSpinEdit->value(), AskedIntensity);
    } else if (what == "colours") {
      // Its intensity too, shown in the toolbar's edit, whose own recolouring is taken as well.
      QCOMPARE(v.ColorStepR, AskedRedStep);
      QCOMPARE(v.Intensity, AskedIntensity);
      QCOMPARE(f->IntensityRxSpinEdit->value(), AskedIntensity);
    }
  }

  // Makes the picture `size` through the XY size window, as a user does, and waits for its
  // drawing; the window is hidden again.
  static bool DrawAtSize(QSize size) {
    TMainForm* f = MainForm;
    ChooseMenuItem("Dialogs1", "XYSizeMenu");
    TypeInto(XYSize1->SpinWidth, QString::number(size.width()));
    TypeInto(XYSize1->SpinHeight, QString::number(size.height()));
    QTest::mouseClick(XYSize1->ApplyButton, Qt::LeftButton);
    ChooseMenuItem("Dialogs1", "XYSizeMenu");
    return QTest::qWaitFor(Quiet, 30000) && f->ViewBitmap().Width() == size.width() &&
           f->ViewBitmap().Height() == size.height();
  }

  // Runs a layer command as a user does, its dialog answered with the green picture after
  // `meanwhile`: "layer" is Layers > New Bitmap Layer (the picture typed into the file
  // dialog), "RGBA layer" is Layers > New Bitmap Layer with Alpha Channel (the RGB picture
  // loaded, then OK). Gives whether the dialog came and was answered.
  bool AddLayer(const QString& command, const std::function<void()>& meanwhile) {
    TMainForm* f = MainForm;
    if (command == "layer") {
      DialogAnswer<QFileDialog> dialog([&](QFileDialog* d) {
        meanwhile();
        TypeNameAndAccept(d, Path("green.bmp"));
      });
      ClickItem(OpenLayersMenu(), f->mnNewBitmapLayer);
      return dialog.Answered();
    }
    DialogAnswer<TRGBALoaderForm> loader([&](TRGBALoaderForm* d) {
      SetOpenPictureDialogStub([this] { return Path("green.bmp"); });
      QTest::mouseClick(d->Button1, Qt::LeftButton);  // the RGB picture
      meanwhile();
      QTest::mouseClick(d->Button3, Qt::LeftButton);  // OK
    });
    ClickItem(OpenLayersMenu(), f->mnNewBitmapRGBA);
    return loader.Answered();
  }


 private slots:
  void initTestCase() { QVERIFY(dir_.emplace().isValid()); }
  void init() {
    QVERIFY(CreateSettledWindows<CountingMainForm>());
    QVERIFY(WriteFilledPicture(Path("green.bmp"), QSize(200, 100), Green));
  }
  void cleanup() {
    SetOpenPictureDialogStub(nullptr);
    RecordMessageBoxes();
    DestroyAppWindows();
    EmptyFolder(dir_->path());
  }

  // A paint is asked for and, before it comes, File > Open or File > New is chosen; its
  // dialog stays open until the paint is overdue. The picture stands as opened or made: nothing
  // is drawn or recoloured, then or later, and the value asked for is in the drawing state.
  void APictureOpenedOrMadeNewStandsAndTakesWhatWaits_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("what");
    for (const char* command : {"open", "new"})
      for (const char* what : {"limit", "intensity", "colours"})
        QTest::newRow(qPrintable(QString("%1 after %2").arg(command, what))) << command << what;
  }
  void APictureOpenedOrMadeNewStandsAndTakesWhatWaits() {
    QFETCH(QString, command);
    QFETCH(QString, what);
    auto* f = Counter();
    const int32_t limit = f->State.FormulaVars.MaxIterations;
    const QSize size(200, 100);
    QElapsedTimer asked;
    int drawings = -1, recolourings = -1;
    auto holdOpen = [&] {
      KeepOpenPastTheTimer(asked);
      drawings = f->Drawings();
    };
    std::optional<DialogAnswer<QFileDialog>> fileDialog;
    std::optional<DialogAnswer<TNewImageForm>> newDialog;
    if (command == "open") {
      fileDialog.emplace([&](QFileDialog* d) {
        holdOpen();
        TypeNameAndAccept(d, Path("green.bmp"));
      });
    } else {
      newDialog.emplace([&](TNewImageForm* d) {
        holdOpen();
        d->ImageWidth->setValue(size.width());
        d->ImageHeight->setValue(size.height());
        QTest::mouseClick(d->Button2, Qt::LeftButton);  // OK
      });
    }

    asked = AskForPaint(what);
    ChooseMenuItem("mnFile", command == "open" ? "mnFileOpen" : "mnFileNew");
    recolourings = Recolourings();  // the command's own synchronisations are behind it

    QVERIFY2(drawings >= 0, "the dialog was not held open past the paint");
    QVERIFY(!fileDialog || fileDialog->Answered());
    QVERIFY(!newDialog || newDialog->Answered());
    // A paint still waiting would come within two seconds of the command.
    QVERIFY(QTest::qWaitFor(Quiet, 5000));
    QTest::qWait(300);
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(Recolourings(), recolourings);
    const uint32_t colour = command == "open" ? Green : 0xFFFFFFu;
    const Bitmap32& b = f->ViewBitmap();
    QCOMPARE(QSize(b.Width(), b.Height()), size);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if ((b.Pixel(x, y) & 0xFFFFFFu) != colour)
          QFAIL(qPrintable(QString("pixel %1, %2 was painted over").arg(x).arg(y)));
    CheckTaken(what, limit);
    QVERIFY(Messages().isEmpty());

    // The next drawing is of the values taken.
    QTest::mouseClick(f->ResetButton, Qt::LeftButton);
    QCOMPARE(f->drawingLimits.back(), what == "limit" ? limit + LimitStep : limit);
  }

  // A paint is asked for and, before it comes, a layer is added (its dialog held open until the
  // paint is overdue). The layer stands, unselected, and the paint comes after the command,
  // beneath it: drawing the state again changes no pixel, and a save then writes a parameter
  // file that draws the saved picture to the pixel. On a picture larger than 1024 x 768 an
  // intensity's recolouring is a drawing, which deletes the selected layer: not this one. With
  // nothing waiting the layer is selected, as always; so it is when a parameter file was chosen,
  // whose reading would clear every layer: the choice is dropped and the file not read.
  void ALayerAddedWhileAPaintWaitsStaysAndThePaintComesBeneath_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("large");
    QTest::newRow("limit, New Bitmap Layer") << "layer" << "limit" << false;
    QTest::newRow("limit, RGBA layer") << "RGBA layer" << "limit" << false;
    QTest::newRow("intensity on a large picture, New Bitmap Layer") << "layer" << "intensity" << true;
    QTest::newRow("intensity on a large picture, RGBA layer") << "RGBA layer" << "intensity" << true;
    QTest::newRow("colours, New Bitmap Layer") << "layer" << "colours" << false;
    QTest::newRow("colours on a large picture, RGBA layer") << "RGBA layer" << "colours" << true;
    QTest::newRow("nothing waits, New Bitmap Layer") << "layer" << "nothing" << false;
    QTest::newRow("a parameter file chosen, New Bitmap Layer") << "layer" << "file" << false;
  }
  void ALayerAddedWhileAPaintWaitsStaysAndThePaintComesBeneath() {
    QFETCH(QString, command);
    QFETCH(QString, what);
    QFETCH(bool, large);
    auto* f = Counter();
    const int32_t limit = f->State.FormulaVars.MaxIterations;
    if (large) QVERIFY(DrawAtSize(QSize(1100, 800)));
    const int layers = f->ImgView->LayerCount();

    const QElapsedTimer asked = AskForPaint(what);
    const int drawings = f->Drawings();
    bool heldOpen = false;
    QVERIFY(AddLayer(command, [&] {
      if (asked.isValid()) KeepOpenPastTheTimer(asked);
      heldOpen = true;
    }));
    QVERIFY(heldOpen);
    QCOMPARE(f->Drawings(), drawings);  // nothing ran inside the command
    const int recolourings = Recolourings();  // the command's own synchronisations are behind it

    // Selected, the layer lies under its band.
    const bool selected = what == "nothing" || what == "file";
    BitmapLayer* layer = selected ? dynamic_cast<BitmapLayer*>(f->SelectedLayer) : LayerAtTheCentre();
    QVERIFY2(layer, "no new layer at the centre of the view");
    QCOMPARE(layer->Bitmap.Pixel(0, 0) & 0xFFFFFFu, Green);
    QCOMPARE(f->ImgView->LayerCount(), layers + (selected ? 2 : 1));  // with its band when selected
    if (selected) {
      QTest::qWait(700);  // past the start timer's half second
      QCOMPARE(f->Drawings(), drawings);
      QCOMPARE(Recolourings(), recolourings);
      QVERIFY(f->ImgView->LayerIndex(layer) >= 0);
      QCOMPARE(f->State.FormulaVars.MaxIterations, limit);
      QCOMPARE(f->Title(), std::string("Palvor"));
      QVERIFY(Messages().isEmpty());
      return;
    }
    QCOMPARE(f->SelectedLayer, nullptr);

    // The paint comes after the command: a drawing for a limit and on a large picture, a
    // recolouring otherwise.
    const bool drawn = what == "limit" || large;
    QVERIFY(QTest::qWaitFor(
        [&] { return Quiet() && (drawn ? f->Drawings() > drawings : Recolourings() > recolourings); }, 30000));
    QTest::qWait(100);
    QVERIFY(Quiet());
    QVERIFY2(f->ImgView->LayerIndex(layer) >= 0, "the paint deleted the layer");
    QCOMPARE(LayerAtTheCentre(), layer);
    CheckTaken(what, limit);

    // The picture beneath is the one the state draws: Image > Draw changes no pixel, and the
    // unselected layer stays through it too.
    const QImage beneath = AsImage(f->ViewBitmap());
    const int before = f->Drawings();
    ChooseMenuItem("Image1", "Draw1");
    QVERIFY(QTest::qWaitFor(Quiet, 30000));
    QCOMPARE(f->Drawings(), before + 1);
    const QString redrawn = Differences(f->ViewBitmap(), beneath);
    QVERIFY2(redrawn.isEmpty(), qPrintable("drawn again: " + redrawn));
    QVERIFY(f->ImgView->LayerIndex(layer) >= 0);

    // A save writes a parameter file that draws the saved picture again (at 320 x 240, the
    // size of a loaded file).
    if (!large) {
      f->SavePictureDialog1 = [this](const QString&) { return Path("pic.bmp"); };
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      const QImage saved(Path("pic.bmp"));
      QVERIFY(!saved.isNull());
      f->OpenDialog1 = [this] { return Path("pic.qmz"); };
      const int drawingsBeforeLoad = f->Drawings();
      ChooseMenuItem("mnFile", "LoadFromParameterFile1");
      QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > drawingsBeforeLoad && f->State.Busy == 0; }, 30000));
      const QString loaded = Differences(f->ViewBitmap(), saved);
      QVERIFY2(loaded.isEmpty(), qPrintable("drawn from the parameter file: " + loaded));
    }
    QVERIFY(Messages().isEmpty());
  }

  // A paint is asked for, or a slow drawing runs, and a layer is added; then Layers > Flatten
  // Layers is chosen before the paint comes (while the drawing runs). The flattened picture
  // stands: the layer's pixels stay, nothing is drawn or recoloured after the flatten, then or
  // later, the value asked for is in the drawing state, and the next drawing is of it. On a
  // picture larger than 1024 x 768 an intensity's recolouring is a drawing. With nothing waiting
  // or running, flattening is all that happens.
  void AFlattenedPictureStandsAndTakesWhatWaits_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("large");
    QTest::newRow("limit") << "limit" << false;
    QTest::newRow("intensity on a large picture") << "intensity" << true;
    QTest::newRow("colours") << "colours" << false;
    QTest::newRow("a drawing running") << "running" << false;
    QTest::newRow("nothing waits") << "nothing" << false;
  }
  void AFlattenedPictureStandsAndTakesWhatWaits() {
    QFETCH(QString, what);
    QFETCH(bool, large);
    auto* f = Counter();
    if (large) QVERIFY(DrawAtSize(QSize(1100, 800)));
    const bool waits = what == "limit" || what == "intensity" || what == "colours";

    // Adds the green layer, notes where it lies, and flattens the layers through the menu; the
    // counts of drawings and recolourings before the flatten and the picture it made are kept.
    FloatRect placed{};
    bool selected = false, pending = false, flattened = false;
    QImage flat;
    int drawings = -1, recolourings = -1;
    auto addAndFlatten = [&] {
      if (!AddLayer("layer", [] {})) return;
      selected = f->SelectedLayer != nullptr;
      const BitmapLayer* layer = selected ? dynamic_cast<BitmapLayer*>(f->SelectedLayer) : LayerAtTheCentre();
      if (!layer || (layer->Bitmap.Pixel(0, 0) & 0xFFFFFFu) != Green) return;
      placed = layer->Location();
      pending = f->PaintWaiting();
      drawings = f->Drawings();
      recolourings = Recolourings();
      ClickItem(OpenLayersMenu(), f->mnFlatten);
      flattened = f->ImgView->LayerCount() == 0;
      flat = AsImage(f->ViewBitmap());
    };

    int32_t limit = f->State.FormulaVars.MaxIterations;
    QElapsedTimer asked;
    bool drawing = false, stillDrawing = false;
    if (what == "running") {
      DrawSlowly([&] {
        drawing = f->State.Busy != 0;
        addAndFlatten();
        StopWhateverRunsNext(stillDrawing);
      });
      QVERIFY(drawing);
      limit = MaxIterationLimit;
    } else {
      asked = AskForPaint(what);
      addAndFlatten();
    }
    QVERIFY2(flattened, "the green layer was not added and flattened");
    QVERIFY2(pending == waits, "the paint asked for came before the flatten");
    QCOMPARE(selected, !waits);  // a layer added while a paint waits comes unselected

    // Past the time the paint asked for would have come.
    if (!asked.isValid()) asked.start();
    QVERIFY(QTest::qWaitFor([&] { return Overdue(asked); }, 10000));
    QVERIFY(QTest::qWaitFor(Quiet, 5000));
    QTest::qWait(300);
    const Bitmap32& b = f->ViewBitmap();
    const QRect rect(QPoint(int(std::lround(placed.Left)), int(std::lround(placed.Top))),
                     QPoint(int(std::lround(placed.Right)) - 1, int(std::lround(placed.Bottom)) - 1));
    QVERIFY2(QRect(0, 0, b.Width(), b.Height()).contains(rect), "the layer was not inside the picture");
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if ((b.Pixel(x, y) & 0xFFFFFFu) != Green)
          QFAIL(qPrintable(QString("pixel %1, %2 of the layer was painted over").arg(x).arg(y)));
    const QString changed = Differences(b, flat);
    QVERIFY2(changed.isEmpty(), qPrintable("the flattened picture changed: " + changed));
    QVERIFY2(!stillDrawing, "the drawing went on after the flatten");
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(Recolourings(), recolourings);
    CheckTaken(what, limit);
    QVERIFY(Messages().isEmpty());

    // The next drawing comes, of the values taken (a slow one is stopped at once).
    bool ignored = false;
    if (what == "running") StopWhateverRunsNext(ignored);
    ChooseMenuItem("Image1", "Draw1");
    QVERIFY(QTest::qWaitFor(Quiet, 30000));
    QCOMPARE(f->Drawings(), drawings + 1);
    QCOMPARE(f->drawingLimits.back(), what == "limit" ? limit + LimitStep : limit);
  }

  // A paint is asked for and the command ends without a new picture or layer (its dialog
  // cancelled, or a picture that cannot be read): what waits comes, as if nothing had been
  // chosen.
  void ACommandEndingWithoutAPictureLeavesWhatWaitsToCome_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("what");
    QTest::newRow("File > Open cancelled") << "open" << "colours";
    QTest::newRow("File > New cancelled") << "new" << "limit";
    QTest::newRow("New Bitmap Layer cancelled") << "layer" << "intensity";
    QTest::newRow("File > Open of a picture that cannot be read") << "open unreadable" << "limit";
  }
  void ACommandEndingWithoutAPictureLeavesWhatWaitsToCome() {
    QFETCH(QString, command);
    QFETCH(QString, what);
    auto* f = Counter();
    const int32_t limit = f->State.FormulaVars.MaxIterations;
    QFile bad(Path("bad.bmp"));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("BM not a picture") > 0);
    bad.close();
    const int layers = f->ImgView->LayerCount();
    const QElapsedTimer asked = AskForPaint(what);
    const int drawings = f->Drawings();
    std::optional<DialogAnswer<QFileDialog>> fileDialog;
    std::optional<DialogAnswer<TNewImageForm>> newDialog;
    if (command == "new") {
      newDialog.emplace([&](TNewImageForm* d) {
        KeepOpenPastTheTimer(asked);
        d->reject();
      });
      ChooseMenuItem("mnFile", "mnFileNew");
    } else {
      fileDialog.emplace([&](QFileDialog* d) {
        KeepOpenPastTheTimer(asked);
        if (command == "open unreadable") {
          TypeNameAndAccept(d, Path("bad.bmp"));
        } else {
          d->reject();
        }
      });
      if (command == "layer") {
        ClickItem(OpenLayersMenu(), f->mnNewBitmapLayer);
      } else {
        ChooseMenuItem("mnFile", "mnFileOpen");
      }
    }
    QCOMPARE(f->Drawings(), drawings);  // nothing ran inside the command
    const int recolourings = Recolourings();
    const bool drawn = what == "limit";
    QVERIFY(QTest::qWaitFor(
        [&] { return Quiet() && (drawn ? f->Drawings() > drawings : Recolourings() > recolourings); }, 30000));
    CheckTaken(what, limit);
    QCOMPARE(f->ImgView->LayerCount(), layers);
    QCOMPARE(Messages().size(), command == "open unreadable" ? 1 : 0);
  }
};

PALVOR_WINDOW_TEST_MAIN(WaitingPaintsTest)
#include "waiting_paints_test.moc"
