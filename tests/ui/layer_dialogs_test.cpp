// The windows that serve the picture and its layers: the RGBA loader (its pictures, the grey
// alpha picture, the 32-bit float scale steps), "New Image", "Image Properties", "Bitmap
// Layer" and the magnifier's window as they are built.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "form_bitmap_layer.h"
#include "form_magn.h"
#include "main_form.h"
#include "new_image_form.h"
#include "picture_file.h"
#include "rgba_loader_form.h"
#include "scale_image.h"
#include "ui_test_support.h"

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  // The count only grows here; a test zeroes it just before the change whose paints it wants to
  // know.
  int paints = 0;
  // Returning false lets the event go on to the watched widget, which still paints itself.
  // Returning true would swallow the paint and the picture would stay stale while being counted.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Each test gets newly built windows from init(), so scales, texts and slider positions do not
// carry over from one test to the next. The temporary folder alone is shared by all tests, so the
// picture files written to it need names of their own.
class LayerDialogsTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir;

  // Writes the image under the shared folder and returns its full path for Choose(). The suffix of
  // the name selects the file format. A failed write ends the program through qFatal, because
  // QVERIFY contains a plain return and cannot be used in a function that returns a value.
  QString Picture(const QString& name, const QImage& image) {
    const QString path = dir->filePath(name);
    if (!image.save(path)) qFatal("cannot write %s", qPrintable(path));
    return path;
  }
  // Replaces the open-picture dialog by an answer given at once. The lambda keeps its own copy of
  // the path, so the argument may be a temporary. An empty path plays the part of a cancelled
  // dialog.
  static void Choose(const QString& path) {
    SetOpenPictureDialogStub([path] { return path; });
  }

 private slots:
  void initTestCase() { QVERIFY(dir.emplace().isValid()); }
  void init() { QVERIFY(CreateSettledWindows()); }
  void cleanup() {
    // Done here as well as in the test that sets it, since a failing QCOMPARE leaves the test
    // function early and the stub would otherwise reach the next test.
    SetOpenPictureDialogStub(nullptr);
    DestroyAppWindows();
  }

  void TheScaleButtonsStepBySingleFloats() {
    TRGBALoaderForm* w = RGBALoaderForm;
    w->Button5->click();
    // Each click multiplies by 1.5: 1 → 1.5 → 2.25 → 3.375. The alpha view must stay at 1, as the
    // two scales are independent.
    for (int i = 0; i < 3; ++i) w->SpeedButton1->click();
    QCOMPARE(w->ImgRGB->Scale(), 3.375f);
    QCOMPARE(w->ImgAlpha->Scale(), 1.0f);
    w->SpeedButton4->click();
    QCOMPARE(w->ImgAlpha->Scale(), 0.6666667f);
    w->SpeedButton4->click();
    // The second step down starts from the already rounded 0.6666667 and gives about 0.4444444.
    // The division is done in long double and rounded to float once, at the end.
    QCOMPARE(w->ImgAlpha->Scale(), static_cast<float>(0.6666667f / 1.5L));
    w->SpeedButton2->click();
    QCOMPARE(w->ImgRGB->Scale(), 2.25f);
    // One step up undoes one step down: 0.4444444 * 1.5 is 0.6666667 again.
    w->SpeedButton3->click();
    QCOMPARE(w->ImgAlpha->Scale(), 0.6666667f);
    w->Button5->click();  // "Reset Scales"
    QCOMPARE(w->ImgRGB->Scale(), 1.0f);
    QCOMPARE(w->ImgAlpha->Scale(), 1.0f);
  }

  void TheAlphaPictureTurnsGreyTheRGBPictureStaysAsItIs() {
    QImage colours(5, 1, QImage::Format_RGB32);
    const QRgb pixels[5] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    for (int x = 0; x < 5; ++x) colours.setPixel(x, 0, pixels[x]);
    const QString path = Picture("colours.bmp", colours);
    TRGBALoaderForm* w = RGBALoaderForm;

    Choose(path);
    w->Button2->click();
    // Expected greys for white, red, green, blue and black. The three primaries add up to 60 + 173
    // + 20 = 253 while white gives 255, so white cannot be checked as the sum of the other greys.
    const uint32_t greys[5] = {255, 60, 173, 20, 0};
    const Bitmap32& alpha = w->ImgAlpha->Bitmap();
    QCOMPARE(alpha.Width(), 5);
    // Multiplying by 0x010101 copies the grey into all three colour bytes: 60 is 0x3C, so red
    // becomes 0xFF3C3C3C, with full alpha.
    for (int x = 0; x < 5; ++x) QCOMPARE(alpha.Pixel(x, 0), 0xFF000000u | greys[x] * 0x010101u);

    w->Button1->click();
    const Bitmap32& rgb = w->ImgRGB->Bitmap();
    // qRgb sets the alpha byte to 255, so this compares opaque pixels, colour and alpha together.
    for (int x = 0; x < 5; ++x) QCOMPARE(rgb.Pixel(x, 0), uint32_t(pixels[x]));
    // Also the baseline for the count of two further down: both messages there come from the
    // unreadable file.
    QVERIFY(Messages().isEmpty());

    // A file that cannot be read: the error box, and each view keeps its picture.
    QFile junk(dir->filePath("junk.bmp"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("BM but nothing else");
    // Closing writes the buffered bytes out; before that the loader could find an empty file.
    junk.close();
    Choose(junk.fileName());
    w->Button1->click();
    w->Button2->click();
    // One message for each of the two buttons.
    QCOMPARE(Messages().size(), 2);
    QVERIFY(Messages()[0].contains("Cannot read the picture file"));
    QCOMPARE(rgb.Pixel(1, 0), uint32_t(pixels[1]));
    QCOMPARE(alpha.Pixel(1, 0), 0xFF3C3C3Cu);
    // Cancelled: nothing changes.
    Choose(QString());
    w->Button2->click();
    QCOMPARE(alpha.Width(), 5);
    SetOpenPictureDialogStub(nullptr);
  }

  void TheWindowsAreBuiltAsSpecified() {
    TNewImageForm* n = NewImageForm;
    QCOMPARE(n->windowTitle(), QString("New Image"));
    QCOMPARE(n->ImageWidth->minimum(), 1);
    QCOMPARE(n->ImageWidth->maximum(), 2000);
    QCOMPARE(n->ImageWidth->value(), 320);
    QCOMPARE(n->ImageHeight->value(), 240);
    QCOMPARE(n->PanelColor(), QColor(Qt::white));
    QVERIFY(n->Button2->isDefault());
    // The button is left out of the Tab order.
    QVERIFY(!(n->Button1->focusPolicy() & Qt::TabFocus));

    TRGBALoaderForm* r = RGBALoaderForm;
    QCOMPARE(r->windowTitle(), QString("New Bitmap Layer with Alpha Channel"));
    auto* text = r->findChild<QLabel*>("Label1");
    QVERIFY(text);
    QCOMPARE(text->text(), QString("Load two images, one of them will be used to fill RGB components \n"
                                   "of the layer, another will be converted to a grayscale image and \n"
                                   "used as alpha channel"));
    QVERIFY(r->Button3->isDefault());

    TScaleImage* s = ScaleImage;
    QCOMPARE(s->windowTitle(), QString("Image Properties"));
    QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList items;
    for (int i = 0; i < s->ScaleCombo->count(); ++i) items << s->ScaleCombo->itemText(i);
    // The leading blanks belong to the item texts and are compared too.
    QCOMPARE(items, QStringList({"    25%", "    50%", "    75%", "  100%", "  200%", "  300%", "  400%", "  800%",
                                 "1600%"}));
    // As many as there are items, so the opened list shows them all without scrolling.
    QCOMPARE(s->ScaleCombo->maxVisibleItems(), 9);

    TFormBitmapLayer* b = FormBitmapLayer;
    QCOMPARE(b->windowTitle(), QString("Bitmap Layer"));
    QVERIFY(b->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(b->LayerOpacity->minimum(), 0);
    QCOMPARE(b->LayerOpacity->maximum(), 255);
    QCOMPARE(b->LayerRescale->text(), QString("Rescale"));
    QCOMPARE(b->LayerResetScale->text(), QString("Scale to 100%"));
  }

  // Values typed into the scale box and confirmed with Enter set the view's scale and are
  // shown as whole percentages; the list keeps its nine items.
  void TypedScalesSetTheScaleAndLeaveTheListAlone() {
    auto* f = Recorder();
    QComboBox* combo = ScaleImage->ScaleCombo;
    auto itemTexts = [combo] {
      QStringList texts;
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
      return texts;
    };
    // Taken before any typing, to be compared with the list after all cases.
    const QStringList items = itemTexts();
    f->ScaleImage1Click();
    QVERIFY(ScaleImage->isVisible());
    QLineEdit* line = combo->lineEdit();
    const struct {
      const char* typed;
      float scale;
      const char* shown;
    } cases[] = {
        {"150", 1.5f, "150%"},
        {"37", 0.37f, "37%"},
        {"1600", 16.0f, "1600%"},
        {"5000", 5.0f, "500%"},  // every keystroke counts: 500 is taken, 5000 refused
        {"200%", 2.0f, "200%"},
        {"1", 0.01f, "1%"},
        {"100", 1.0f, "100%"},
    };
    for (const auto& c : cases) {
      // Select all and delete, so that each case starts from an empty box instead of adding to the
      // text shown by the case before.
      QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(line, Qt::Key_Delete);
      QTest::keyClicks(line, c.typed);
      // Enter in an editable combo box can add the typed text to its list, depending on the insert
      // policy; the count below would then be 10.
      QTest::keyClick(line, Qt::Key_Return);
      QCOMPARE(f->ImgView->Scale(), c.scale);
      QCOMPARE(combo->currentText(), QString(c.shown));
      QCOMPARE(combo->count(), 9);
    }
    // The count alone would miss an item whose text was overwritten, so the texts are compared as
    // well.
    QCOMPARE(itemTexts(), items);
    ScaleImage->hide();
    f->ImgView->SetScale(1.0f);
  }

  void TheMagnifierWindowRepaintsOnRotationAndOpacityOnly() {
    TFormMagn* m = FormMagn;
    QCOMPARE(m->windowTitle(), QString("Mangnifier Properties"));
    QVERIFY(m->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(m->MagnOpacity->minimum(), 0);
    QCOMPARE(m->MagnOpacity->maximum(), 255);
    QCOMPARE(m->MagnOpacity->value(), 255);
    QCOMPARE(m->MagnRotation->minimum(), -180);
    QCOMPARE(m->MagnRotation->maximum(), 180);
    QCOMPARE(m->MagnRotation->value(), 0);
    QCOMPARE(m->MagnInterpolate->text(), QString("Interpolated"));
    QVERIFY(!m->MagnInterpolate->isChecked());

    // A change of rotation or opacity repaints the picture at once; "Interpolated" waits for
    // the next repaint.
    QWidget* picture = MainForm->ImgView->viewport();
    MainForm->show();
    // A hidden window receives no paint events, so every count below would be 0 without this wait.
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    PaintCounter counter;
    picture->installEventFilter(&counter);
    // Runs the change between two rounds of event handling. The first delivers paints still
    // pending from earlier, before the count is zeroed; the second delivers the repaint that the
    // change has queued. Without the first round, an old paint could be credited to the change.
    auto paintsAfter = [&](const std::function<void()>& change) {
      QCoreApplication::processEvents();
      counter.paints = 0;
      change();
      QCoreApplication::processEvents();
      return counter.paints;
    };
    // The value must differ from the current one, 0 here, since a slider reports no change when
    // set to the value it has.
    QVERIFY(paintsAfter([m] { m->MagnRotation->setValue(30); }) > 0);
    QVERIFY(paintsAfter([m] { m->MagnOpacity->setValue(100); }) > 0);
    QCOMPARE(paintsAfter([m] { m->MagnInterpolate->setChecked(true); }), 0);
    QVERIFY(paintsAfter([m] { m->MagnOpacityChange(); }) > 0);  // the named handlers do the same
    // The counter-check: an empty change gives no paints, so the counts above come from the
    // changes themselves and not from a window that repaints on its own.
    QCOMPARE(paintsAfter([] {}), 0);
    picture->removeEventFilter(&counter);
    m->MagnInterpolate->setChecked(false);
    m->MagnOpacity->setValue(255);
    m->MagnRotation->setValue(0);
    MainForm->hide();
  }
};

PALVOR_WINDOW_TEST_MAIN(LayerDialogsTest)
#include "layer_dialogs_test.moc"
