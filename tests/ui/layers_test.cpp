// The image layers of the main window: selection and the one rubber band, the layer commands
// and their enabling, new bitmap and RGBA layers, flattening, opening a picture, "New...", the
// view's scale box and the bitmap-layer properties.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <optional>

#include "form_bitmap_layer.h"
#include "new_image_form.h"
#include "picture_file.h"
#include "rgba_loader_form.h"
#include "scale_image.h"
#include "ui_test_support.h"

namespace {

QAction* Item(const char* name) {
  auto* item = MainForm->findChild<QAction*>(name);
  if (!item) qFatal("no menu item %s", name);
  return item;
}

// Triggers a menu item after refreshing the enabled states, as opening its menu does.
void Trigger(const char* name) {
  MainForm->mnLayersClick();
  MainForm->mnArrangeClick();
  Item(name)->trigger();
}

BitmapLayer* AddBitmapLayer(const FloatRect& r, uint32_t fill, int width = 2, int height = 2) {
  auto* layer = MainForm->ImgView->Add(std::make_unique<BitmapLayer>());
  layer->Bitmap.SetSize(width, height, fill);
  layer->Mode = BitmapLayer::DrawMode::Blend;
  layer->SetLocation(r);
  layer->OnMouseDown = [](ImageLayer* sender, QMouseEvent*) { MainForm->SelectClickedLayer(sender); };
  return layer;
}

bool Near(uint32_t pixel, int r, int g, int b) {
  return std::abs(int((pixel >> 16) & 0xFF) - r) <= 1 && std::abs(int((pixel >> 8) & 0xFF) - g) <= 1 &&
         std::abs(int(pixel & 0xFF) - b) <= 1;
}

// Clicks the middle of a layer on the view, as the user selects it.
void ClickOn(const ImageLayer& layer) {
  const QPoint centre = MainForm->ImgView->LayerRectInView(layer).center().toPoint();
  QTest::mouseClick(MainForm->ImgView->viewport(), Qt::LeftButton, {}, centre);
}

// Triggers a menu item whose command opens the modal dialog `D`, and runs `act` once the dialog
// is up (inside its event loop); `act` must close it. Whether it did.
template <class D>
bool TriggerAnswering(const char* name, const std::function<void()>& act) {
  DialogAnswer<D> answer([&act](D*) { act(); });
  Trigger(name);
  return answer.Answered();
}

}  // namespace

class LayersTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir;
  TMainForm* f = nullptr;

  QString Picture(const QString& name, const QImage& image) {
    const QString path = dir->filePath(name);
    if (!image.save(path)) qFatal("cannot write %s", qPrintable(path));
    return path;
  }
  QString Junk() {
    QFile junk(dir->filePath("junk.jpg"));
    junk.open(QIODevice::WriteOnly);
    junk.write("no picture here");
    return junk.fileName();
  }

 private slots:
  void initTestCase() { QVERIFY(dir.emplace().isValid()); }

  void init() {
    QVERIFY(CreateSettledWindows());
    f = MainForm;
    f->NewBlankImage(320, 240, 0);
    f->State.FormulaVars.PicWidth = 320;
    f->State.FormulaVars.PicHeight = 240;
    f->SyncControls();
  }
  void cleanup() {
    SetOpenPictureDialogStub(nullptr);
    DestroyAppWindows();
  }

  void SelectingReusesOneBandOnTop() {
    BitmapLayer* a = AddBitmapLayer({10, 10, 50, 50}, 0xFF00FF00);
    a->MasterAlpha = 100;
    a->Linear = true;
    auto* zoom = f->ImgView->Add(std::make_unique<ImageLayer>());
    QVERIFY(!FormBitmapLayer->isVisible());

    f->SelectLayer(a);
    RubberbandLayer* band = f->Band();
    QVERIFY(band);
    QCOMPARE(f->SelectedLayer, a);
    QCOMPARE(f->ImgView->LayerIndex(band), 2);
    QCOMPARE(band->Child(), a);
    QVERIFY(band->Visible && band->MouseEvents);
    QCOMPARE(band->MinWidth, 1.0f);
    QCOMPARE(band->Location(), a->Location());
    QVERIFY(FormBitmapLayer->isVisible());
    QCOMPARE(FormBitmapLayer->LayerOpacity->value(), 100);
    QVERIFY(FormBitmapLayer->LayerInterpolate->isChecked());

    // A plain layer leaves the bitmap-layer window as it was; its controls then change nothing.
    f->SelectLayer(zoom);
    QCOMPARE(f->Band(), band);
    QCOMPARE(band->Child(), zoom);
    FormBitmapLayer->LayerOpacity->setValue(7);
    FormBitmapLayer->LayerInterpolate->setChecked(false);
    QCOMPARE(a->MasterAlpha, 100);
    QVERIFY(a->Linear);

    // A layer added above the band: the next selection brings the band back to the top.
    BitmapLayer* b = AddBitmapLayer({0, 0, 5, 5}, 0xFF0000FF);
    f->SelectLayer(b);
    QCOMPARE(f->ImgView->LayerIndex(band), f->ImgView->LayerCount() - 1);
    QCOMPARE(FormBitmapLayer->LayerOpacity->value(), 255);
    QVERIFY(!FormBitmapLayer->LayerInterpolate->isChecked());

    f->SelectLayer(nullptr);
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->Band(), band);  // kept, hidden and deaf
    QVERIFY(!band->Visible && !band->MouseEvents);
    QCOMPARE(band->Child(), nullptr);
    QCOMPARE(f->ImgView->LayerCount(), 4);
  }

  void AClickSelectsALayerAndThenItsFrameDrags() {
    BitmapLayer* layer = AddBitmapLayer({100, 80, 140, 120}, 0xFFFF0000);
    QWidget* surface = f->ImgView->viewport();
    const QPoint centre = f->ImgView->LayerRectInView(*layer).center().toPoint();
    QTest::mousePress(surface, Qt::LeftButton, {}, centre);
    QCOMPARE(f->SelectedLayer, layer);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centre);
    QCOMPARE(f->SelectedLayer, layer);
    QCOMPARE(f->ImgView->LayerCount(), 2);  // no zoom rectangle was made: the layer and the band

    // Now the press lands on the band, which moves the layer.
    QTest::mousePress(surface, Qt::LeftButton, {}, centre);
    QTest::mouseMove(surface, centre + QPoint(10, 6));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centre + QPoint(10, 6));
    QCOMPARE(layer->Location(), (FloatRect{110, 86, 150, 126}));
    QCOMPARE(f->SelectedLayer, layer);
  }

  void ReorderingFollowsTheTagsAndTheEnabling() {
    BitmapLayer* a = AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    BitmapLayer* b = AddBitmapLayer({0, 0, 5, 5}, 0xFF000002);
    f->mnArrangeClick();
    QVERIFY(!f->mnBringFront->isEnabled() && !f->mnSendBack->isEnabled());  // nothing selected
    f->mnReorder(2);
    QCOMPARE(f->ImgView->LayerIndex(b), 1);

    f->SelectLayer(a);  // a 0, b 1, band 2
    auto index = [&](ImageLayer* l) { return f->ImgView->LayerIndex(l); };
    f->mnArrangeClick();
    QVERIFY(f->mnBringFront->isEnabled() && f->mnLevelUp->isEnabled());
    QVERIFY(!f->mnSendBack->isEnabled() && !f->mnLevelDown->isEnabled());
    Trigger("mnBringFront");
    QCOMPARE(index(a), 1);  // just below the band, which stays on top
    QCOMPARE(index(f->Band()), 2);
    f->mnArrangeClick();
    QVERIFY(!f->mnBringFront->isEnabled() && !f->mnLevelUp->isEnabled());
    QVERIFY(f->mnSendBack->isEnabled() && f->mnLevelDown->isEnabled());
    Trigger("mnSendBack");
    QCOMPARE(index(a), 0);
    Trigger("mnLevelUp");
    QCOMPARE(index(a), 1);
    Trigger("mnLevelDown");
    QCOMPARE(index(a), 0);
    f->mnReorder(0);  // the separator
    QCOMPARE(index(a), 0);
    QCOMPARE(index(b), 1);
  }

  // The Layers menu and the "Bitmap Layer" window, as the user reaches them, show the state of
  // the layer selected at that moment.
  void LayerControlsShowTheSelectedLayersState() {
    BitmapLayer* a = AddBitmapLayer({10, 10, 50, 50}, 0xFFFF0000);
    BitmapLayer* b = AddBitmapLayer({100, 80, 140, 120}, 0xFF00FF00);
    auto arrange = [&] {
      QMenu* menu = OpenLayersMenu();
      const QString shown = QString("front %1 back %2 up %3 down %4")
                                .arg(f->mnBringFront->isEnabled())
                                .arg(f->mnSendBack->isEnabled())
                                .arg(f->mnLevelUp->isEnabled())
                                .arg(f->mnLevelDown->isEnabled());
      return std::make_pair(menu, shown);
    };
    ClickOn(*b);  // a 0, b 1, band 2
    QCOMPARE(f->SelectedLayer, b);
    auto [menu, shown] = arrange();
    QCOMPARE(shown, QString("front 0 back 1 up 0 down 1"));
    ClickItem(menu, f->mnSendBack);
    QVERIFY(!menu->isVisible());
    QCOMPARE(f->ImgView->LayerIndex(b), 0);
    std::tie(menu, shown) = arrange();
    QCOMPARE(shown, QString("front 1 back 0 up 1 down 0"));
    ClickItem(menu, f->mnBringFront);
    QCOMPARE(f->ImgView->LayerIndex(b), 1);
    std::tie(menu, shown) = arrange();
    QCOMPARE(shown, QString("front 0 back 1 up 0 down 1"));
    menu->close();

    // "Cropped" follows the selected bitmap layer.
    QVERIFY(FormBitmapLayer->isVisible());
    QVERIFY(!FormBitmapLayer->Cropped->isChecked());
    QCheckBox* cropped = FormBitmapLayer->Cropped;
    QTest::mouseClick(cropped, Qt::LeftButton, {}, QPoint(6, cropped->height() / 2));  // on its box
    QVERIFY(b->Cropped);
    ClickOn(*a);
    QCOMPARE(f->SelectedLayer, a);
    QVERIFY(!cropped->isChecked());
    QVERIFY(!a->Cropped && b->Cropped);
    ClickOn(*b);
    QVERIFY(cropped->isChecked());
    QVERIFY(!a->Cropped && b->Cropped);
    FormBitmapLayer->hide();
  }

  void DeleteFreesOnlyTheSelectedLayer() {
    BitmapLayer* a = AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    BitmapLayer* b = AddBitmapLayer({0, 0, 5, 5}, 0xFF000002);
    f->SelectLayer(b);
    f->MagnMagnification->setEnabled(true);
    f->SyncControls();
    QVERIFY(Item("mnDelete")->isEnabled() && Item("Zoom1")->isEnabled());
    Trigger("mnDelete");
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->ImgView->LayerIndex(b), -1);
    QCOMPARE(f->ImgView->LayerIndex(a), 0);
    QCOMPARE(f->ImgView->LayerCount(), 2);  // a and the hidden band
    QVERIFY(!f->MagnMagnification->isEnabled());
    QVERIFY(!Item("mnDelete")->isEnabled() && !Item("Zoom1")->isEnabled());
    // Nothing selected: the pop-up's "Delete Layer" only refreshes the controls.
    Item("DeleteLayer1")->trigger();
    QCOMPARE(f->ImgView->LayerCount(), 2);
  }

  void ScaledTogglesTheLayerAndTheBand() {
    BitmapLayer* a = AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    f->mnScaledClick();  // no selection: nothing
    QVERIFY(a->Scaled);
    f->SelectLayer(a);
    f->mnLayersClick();
    QVERIFY(Item("mnScaled")->isEnabled() && Item("mnScaled")->isChecked());
    Trigger("mnScaled");
    QVERIFY(!a->Scaled && !f->Band()->Scaled);
    f->mnLayersClick();
    QVERIFY(!Item("mnScaled")->isChecked());
    f->mnScaledClick();
    QVERIFY(a->Scaled && f->Band()->Scaled);
  }

  void ANewBitmapLayerIsCentredOnTheVisibleArea() {
    // Even visible sizes put the centre of a centred 320 x 240 picture at pixel (160, 120).
    for (int i = 0; i < 2; ++i) {
      const ViewRect v = f->ImgView->ViewportRect();
      f->resize(f->width() + v.Right % 2, f->height() + v.Bottom % 2);
      QCoreApplication::processEvents();
    }
    const ViewRect v = f->ImgView->ViewportRect();
    QCOMPARE(v.Right % 2 + v.Bottom % 2, 0);
    QImage image(101, 51, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 200));
    const QString path = Picture("layer.png", image);
    SetOpenPictureDialogStub([path] { return path; });
    Trigger("mnNewBitmapLayer");
    QVERIFY(Messages().isEmpty());
    auto* layer = dynamic_cast<BitmapLayer*>(f->SelectedLayer);
    QVERIFY(layer);
    QCOMPARE(layer->Location(), (FloatRect{109.5f, 94.5f, 210.5f, 145.5f}));
    QVERIFY(layer->Scaled && layer->MouseEvents && layer->OnMouseDown);
    QVERIFY(layer->Mode == BitmapLayer::DrawMode::Blend);
    QCOMPARE(layer->Bitmap.Pixel(0, 0), 0xC8010203u);
    QVERIFY(FormBitmapLayer->isVisible());

    // A file that cannot be read: a message, no layer.
    const int count = f->ImgView->LayerCount();
    const QString junk = Junk();
    SetOpenPictureDialogStub([junk] { return junk; });
    Trigger("mnNewBitmapLayer");
    QCOMPARE(Messages().size(), 1);
    QVERIFY2(Messages()[0].contains("Cannot read the picture file"), qPrintable(Messages()[0]));
    QCOMPARE(f->ImgView->LayerCount(), count);
    QCOMPARE(f->SelectedLayer, layer);
    // Cancelled: nothing.
    SetOpenPictureDialogStub([] { return QString(); });
    Trigger("mnNewBitmapLayer");
    QCOMPARE(f->ImgView->LayerCount(), count);
  }

  void AnRGBALayerTakesItsAlphaFromTheGreyPicture() {
    QImage rgb(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 2; ++y) rgb.setPixel(x, y, qRgb(10 * x, 20 * y, 30));
    QImage alpha(2, 1, QImage::Format_RGB32);
    alpha.setPixel(0, 0, qRgb(255, 255, 255));
    alpha.setPixel(1, 0, qRgb(255, 0, 0));
    const QString rgbPath = Picture("rgb.bmp", rgb), alphaPath = Picture("alpha.bmp", alpha);
    TRGBALoaderForm* loader = RGBALoaderForm;
    loader->ImgRGB->Bitmap().SetSize(3, 3, 0xFFFFFFFF);  // left from an earlier run
    loader->ImgAlpha->SetScale(2.0f);
    bool emptiedFirst = false;
    const int before = f->ImgView->LayerCount();
    QVERIFY(TriggerAnswering<TRGBALoaderForm>("mnNewBitmapRGBA", [&] {
      emptiedFirst = loader->ImgRGB->Bitmap().Empty() && loader->ImgAlpha->Scale() == 1.0f;
      SetOpenPictureDialogStub([rgbPath] { return rgbPath; });
      loader->Button1->click();
      SetOpenPictureDialogStub([alphaPath] { return alphaPath; });
      loader->Button2->click();
      loader->Button3->click();  // OK
    }));
    QVERIFY(emptiedFirst);
    QVERIFY(Messages().isEmpty());
    auto* layer = dynamic_cast<BitmapLayer*>(f->SelectedLayer);
    QVERIFY(layer);
    QCOMPARE(f->ImgView->LayerCount(), before + 2);  // the layer and the band
    QCOMPARE(layer->Bitmap.Width(), 4);
    // Colour from the RGB picture; alpha from the grey picture stretched to 4 x 2 (nearest):
    // white gives 255, red 60.
    const uint32_t alphas[4] = {255, 255, 60, 60};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        QCOMPARE(layer->Bitmap.Pixel(x, y), alphas[x] << 24 | uint32_t(10 * x) << 16 | uint32_t(20 * y) << 8 | 30u);
    QVERIFY(layer->Mode == BitmapLayer::DrawMode::Blend && layer->Scaled);

    // OK without an RGB picture adds nothing; so does Cancel.
    QVERIFY(TriggerAnswering<TRGBALoaderForm>("mnNewBitmapRGBA", [&] { loader->Button3->click(); }));
    QVERIFY(TriggerAnswering<TRGBALoaderForm>("mnNewBitmapRGBA", [&] {
      SetOpenPictureDialogStub([rgbPath] { return rgbPath; });
      loader->Button1->click();
      loader->Button4->click();  // Cancel
    }));
    QCOMPARE(f->ImgView->LayerCount(), before + 2);
    QCOMPARE(f->SelectedLayer, layer);
  }

  void FlatteningBakesTheLayersAndClearsAlpha() {
    f->NewBlankImage(6, 4, 0xFF112233);
    f->ImgView->SetScale(2.0f);
    BitmapLayer* red = AddBitmapLayer({1, 1, 3, 3}, 0xFFFF0000);
    BitmapLayer* faint = AddBitmapLayer({4, 0, 5, 1}, 0xFF0000FF, 1, 1);
    faint->MasterAlpha = 128;
    f->SelectLayer(red);  // its frame must not be baked in
    QVERIFY(FormBitmapLayer->isVisible());
    Trigger("FlattenLayers1");
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->Rubberband, nullptr);
    QCOMPARE(f->ImgView->LayerCount(), 0);
    QVERIFY(!FormBitmapLayer->isVisible());
    const Bitmap32& bits = f->ImgView->Bitmap();
    QCOMPARE(bits.Width(), 6);
    QCOMPARE(bits.Height(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) QCOMPARE(bits.Pixel(x, y) >> 24, 0u);
    QCOMPARE(bits.Pixel(0, 0), 0x112233u);
    for (int y = 1; y < 3; ++y)
      for (int x = 1; x < 3; ++x) QCOMPARE(bits.Pixel(x, y), 0xFF0000u);
    QCOMPARE(bits.Pixel(3, 3), 0x112233u);
    // Master alpha 128: 128/255 of blue over 127/255 of the picture.
    QVERIFY2(Near(bits.Pixel(4, 0), 8, 17, 153), qPrintable(QString::number(bits.Pixel(4, 0), 16)));
    QCOMPARE(f->ImgView->Scale(), 2.0f);
    f->mnLayersClick();
    QVERIFY(!Item("mnFlatten")->isEnabled());
  }

  void FlatteningBakesTheMagnifierOfAZoomRectangle() {
    f->NewBlankImage(320, 240, 0);
    Bitmap32& bits = f->ImgView->Bitmap();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) bits.SetPixel(x, y, uint32_t(x % 256) << 16 | uint32_t(y) << 8);
    const Bitmap32 before = bits;
    f->MousePixel = f->ImgView->PictureToView(QPointF(160, 120)).toPoint();
    f->MagnMagnification->setValue(50);
    f->SelectLayer(f->CreateZoomLayerAtPoint());  // (96, 72, 224, 168)
    QVERIFY(f->SelectedLayer);
    f->mnFlattenClick();
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool inside = x >= 96 && x < 224 && y >= 72 && y < 168;
        if (bits.Pixel(x, y) != before.Pixel(x, y)) ++(inside ? changedInside : changedOutside);
      }
    QCOMPARE(changedOutside, 0);
    QVERIFY(changedInside > 128 * 96 / 2);
    f->MagnMagnification->setValue(10);
  }

  void OpenReplacesThePictureButNotThePictureSize() {
    BitmapLayer* a = AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    f->SelectLayer(a);
    f->ImgView->SetScale(2.0f);
    QImage big(640, 480, QImage::Format_RGB32);
    big.fill(qRgb(9, 8, 7));
    const QString path = Picture("big.jpg", big);
    SetOpenPictureDialogStub([path] { return path; });
    const int drawings = Recorder()->Drawings();
    f->OpenBtn->click();
    QVERIFY(Messages().isEmpty());
    QCOMPARE(f->ImgView->Bitmap().Width(), 640);
    QCOMPARE(f->ImgView->Bitmap().Height(), 480);
    QVERIFY(Near(f->ImgView->Bitmap().Pixel(320, 240), 9, 8, 7));
    QCOMPARE(f->State.FormulaVars.PicWidth, 320);
    QCOMPARE(f->State.FormulaVars.PicHeight, 240);
    QCOMPARE(f->ImgView->LayerCount(), 0);
    QCOMPARE(f->Rubberband, nullptr);
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->ImgView->Scale(), 1.0f);
    QCOMPARE(Recorder()->Drawings(), drawings);

    // An unreadable file: the picture and the layer stay.
    AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    const QString junk = Junk();
    SetOpenPictureDialogStub([junk] { return junk; });
    Trigger("mnFileOpen");
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(f->ImgView->LayerCount(), 1);
    QCOMPARE(f->ImgView->Bitmap().Width(), 640);
    // Cancelled: nothing at all.
    SetOpenPictureDialogStub([] { return QString(); });
    Trigger("mnFileOpen");
    QCOMPARE(f->ImgView->LayerCount(), 1);
  }

  // File > Open of a file that is no picture shows the message and changes nothing else: the
  // picture keeps its pixels, the layers their places and order, the selection and the view's
  // scale stay. Cancelled, the command changes nothing either.
  void AnOpenThatGivesNoPictureKeepsTheLayers_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("a corrupt picture file") << false;
    QTest::newRow("the dialog cancelled") << true;
  }
  void AnOpenThatGivesNoPictureKeepsTheLayers() {
    QFETCH(bool, cancelled);
    // Two layers through Layers > New Bitmap Layer, both centred: a wide red one, then a small
    // blue one on top of it. The red one is selected with a click on its left end.
    QImage red(120, 40, QImage::Format_RGB32), blue(40, 20, QImage::Format_RGB32);
    red.fill(qRgb(200, 0, 0));
    blue.fill(qRgb(0, 0, 200));
    auto addLayer = [this](const QString& path) {
      SetOpenPictureDialogStub([path] { return path; });
      ClickItem(OpenLayersMenu(), f->mnNewBitmapLayer);
      return dynamic_cast<BitmapLayer*>(f->SelectedLayer);
    };
    BitmapLayer* const redLayer = addLayer(Picture("red.png", red));
    BitmapLayer* const blueLayer = addLayer(Picture("blue.png", blue));
    SetOpenPictureDialogStub(nullptr);
    QVERIFY(Messages().isEmpty());
    QVERIFY(redLayer && blueLayer && redLayer != blueLayer);
    const QRectF redInView = f->ImgView->LayerRectInView(*redLayer);
    QTest::mouseClick(f->ImgView->viewport(), Qt::LeftButton, {},
                      QPoint(int(redInView.left()) + 5, int(redInView.center().y())));
    QCOMPARE(f->SelectedLayer, redLayer);

    // The view at 200 % through the scale box of Dialogs > Scale Image.
    ChooseMenuItem("Dialogs1", "ScaleImage1");
    QLineEdit* scale = ScaleImage->ScaleCombo->lineEdit();
    scale->selectAll();
    QTest::keyClicks(scale, "200");
    QCOMPARE(f->ImgView->Scale(), 2.0f);

    const Bitmap32 picture = f->ImgView->Bitmap();
    const int layers = f->ImgView->LayerCount();
    const int redIndex = f->ImgView->LayerIndex(redLayer), blueIndex = f->ImgView->LayerIndex(blueLayer);
    const FloatRect redPlace = redLayer->Location(), bluePlace = blueLayer->Location();
    ImageLayer* const band = f->Rubberband;

    QFile corrupt(dir->filePath("corrupt.bmp"));
    QVERIFY(corrupt.open(QIODevice::WriteOnly) && corrupt.write("BM not a picture") > 0);
    corrupt.close();
    DialogAnswer<QFileDialog> dialog([&](QFileDialog* d) {
      if (cancelled) {
        d->reject();
      } else {
        TypeNameAndAccept(d, corrupt.fileName());
      }
    });
    ChooseMenuItem("mnFile", "mnFileOpen");
    QVERIFY(dialog.Answered());

    if (cancelled) {
      QVERIFY(Messages().isEmpty());
    } else {
      QCOMPARE(Messages().size(), 1);
      QVERIFY2(Messages()[0].contains("Cannot read the picture file"), qPrintable(Messages()[0]));
    }
    // The indexes first: a layer gone is not looked at.
    QCOMPARE(f->ImgView->LayerCount(), layers);
    QCOMPARE(f->ImgView->LayerIndex(redLayer), redIndex);
    QCOMPARE(f->ImgView->LayerIndex(blueLayer), blueIndex);
    QCOMPARE(redLayer->Location(), redPlace);
    QCOMPARE(blueLayer->Location(), bluePlace);
    QCOMPARE(f->SelectedLayer, redLayer);
    QCOMPARE(f->Rubberband, band);
    QCOMPARE(f->Band()->Location(), redPlace);
    QCOMPARE(f->ImgView->Scale(), 2.0f);
    QCOMPARE(ScaleImage->ScaleCombo->currentText(), QString("200%"));
    const Bitmap32& now = f->ImgView->Bitmap();
    QCOMPARE(QSize(now.Width(), now.Height()), QSize(picture.Width(), picture.Height()));
    for (int y = 0; y < now.Height(); ++y)
      for (int x = 0; x < now.Width(); ++x)
        if (now.Pixel(x, y) != picture.Pixel(x, y)) QFAIL(qPrintable(QString("pixel %1, %2 changed").arg(x).arg(y)));
  }

  void NewMakesABlankPictureOfTheChosenSize() {
    TNewImageForm* dialog = NewImageForm;
    AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    QVERIFY(TriggerAnswering<TNewImageForm>("mnFileNew", [&] {
      dialog->ImageWidth->setValue(640);
      dialog->ImageHeight->setValue(480);
      dialog->SetPanelColor(Qt::red);
      dialog->Button2->click();  // OK
    }));
    const Bitmap32& bits = f->ImgView->Bitmap();
    QCOMPARE(bits.Width(), 640);
    QCOMPARE(bits.Height(), 480);
    QCOMPARE(bits.Pixel(0, 0), 0xFFFF0000u);
    QCOMPARE(bits.Pixel(639, 479), 0xFFFF0000u);
    QCOMPARE(f->State.FormulaVars.PicWidth, 640);
    QCOMPARE(f->State.FormulaVars.PicHeight, 480);
    QCOMPARE(f->State.BackgroundColor, 0xFFFF0000u);
    QCOMPARE(f->ImgView->LayerCount(), 0);

    // The dialog opens with what was last chosen in it; Cancel changes nothing.
    int shownWidth = 0;
    QVERIFY(TriggerAnswering<TNewImageForm>("mnFileNew", [&] {
      shownWidth = dialog->ImageWidth->value();
      dialog->ImageWidth->setValue(100);
      dialog->Button3->click();  // Cancel
    }));
    QCOMPARE(shownWidth, 640);
    QCOMPARE(bits.Width(), 640);
    QCOMPARE(f->State.FormulaVars.PicWidth, 640);
  }

  void RebuildingTheBitmapClearsTheLayers() {
    BitmapLayer* a = AddBitmapLayer({0, 0, 5, 5}, 0xFF000001);
    AddBitmapLayer({0, 0, 5, 5}, 0xFF000002);
    f->SelectLayer(a);
    // A drawing removes only the selected layer.
    f->Draw1Click();
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->ImgView->LayerCount(), 2);  // the other layer and the hidden band
    QVERIFY(f->Rubberband);
    // A size change rebuilds the bitmap: every layer goes, the band too.
    f->SizeClick(160, 120);
    QCOMPARE(f->ImgView->LayerCount(), 0);
    QCOMPARE(f->Rubberband, nullptr);
    QCOMPARE(f->ImgView->Bitmap().Width(), 160);
    f->SizeClick(320, 240);
  }

  void TheScaleBoxTakesWholePercentages() {
    QComboBox* combo = ScaleImage->ScaleCombo;
    f->ImgView->SetScale(static_cast<float>(1.0L / 1.5L));  // 0.6666667
    const struct {
      const char* typed;
      float scale;
      const char* shown;
    } cases[] = {
        {"25%", 0.25f, "25%"},    {"1600%", 16.0f, "1600%"}, {"2000", 20.0f, "2000%"}, {"  200%", 2.0f, "200%"},
        {"2001", 2.0f, "200%"},   {"-5", 2.0f, "200%"},      {"abc", 2.0f, "200%"},    {"0", 2.0f, "200%"},
        {"3 3 %", 0.33f, "33%"},  {"99999999999", 0.33f, "33%"},
    };
    // The current scale put back into the box is rounded: 0.6666667 shows 67%.
    combo->setEditText("x");
    QCOMPARE(combo->currentText(), QString("67%"));
    QCOMPARE(combo->lineEdit()->cursorPosition(), 2);
    for (const auto& c : cases) {
      combo->setEditText(c.typed);
      QCOMPARE(f->ImgView->Scale(), c.scale);
      QCOMPARE(combo->currentText(), QString(c.shown));
      QCOMPARE(combo->lineEdit()->cursorPosition(), int(strlen(c.shown)) - 1);
    }
    // An empty box changes nothing and stays empty.
    combo->setEditText("");
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(f->ImgView->Scale(), 0.33f);
    // Choosing from the list.
    combo->setCurrentIndex(0);
    QCOMPARE(f->ImgView->Scale(), 0.25f);
    QCOMPARE(combo->currentText(), QString("25%"));
    f->ImgView->SetScale(1.0f);

    // The picture starts linear although "Interpolated" starts unchecked.
    QVERIFY(!ScaleImage->ImageInterpolate->isChecked());
    QVERIFY(f->ImgView->Interpolated());
    ScaleImage->ImageInterpolate->click();
    QVERIFY(f->ImgView->Interpolated());
    ScaleImage->ImageInterpolate->click();
    QVERIFY(!f->ImgView->Interpolated());
    ScaleImage->ImageInterpolate->click();
  }

  void BitmapLayerPropertiesActOnTheSelectedBitmapLayer() {
    BitmapLayer* layer = AddBitmapLayer({10.4f, 20.6f, 60.5f, 45.5f}, 0xFF123456, 4, 4);
    f->SelectLayer(layer);
    FormBitmapLayer->LayerOpacity->setValue(77);
    QCOMPARE(layer->MasterAlpha, 77);
    FormBitmapLayer->LayerInterpolate->click();
    QVERIFY(layer->Linear);
    FormBitmapLayer->Cropped->click();
    QVERIFY(layer->Cropped);

    // Rescale: the sides rounded half to even give 10, 21, 60, 46, so 50 x 25 pixels; then the
    // layer is shown at 100 % from its own left and top.
    FormBitmapLayer->LayerRescale->click();
    QCOMPARE(layer->Bitmap.Width(), 50);
    QCOMPARE(layer->Bitmap.Height(), 25);
    QCOMPARE(layer->Bitmap.Pixel(25, 12), 0xFF123456u);
    QCOMPARE(layer->Location(), (FloatRect{10.4f, 20.6f, float(10.4f + 50.0L), float(20.6f + 25.0L)}));
    QCOMPARE(f->Band()->Location(), layer->Location());

    layer->SetLocation({5, 5, 100, 100});
    f->Band()->SetChild(layer);
    FormBitmapLayer->LayerResetScale->click();
    QCOMPARE(layer->Location(), (FloatRect{5, 5, 55, 30}));

    // A rectangle that rounds to no width keeps the bitmap.
    f->Band()->SetLocation({1.5f, 0, 2.5f, 10});
    FormBitmapLayer->LayerRescale->click();
    QCOMPARE(layer->Bitmap.Width(), 50);
    QCOMPARE(layer->Location(), (FloatRect{1.5f, 0, 51.5f, 25}));

    // With a plain layer selected the window changes nothing.
    auto* plain = f->ImgView->Add(std::make_unique<ImageLayer>());
    plain->SetLocation({0, 0, 3, 3});
    f->SelectLayer(plain);
    FormBitmapLayer->LayerOpacity->setValue(5);
    FormBitmapLayer->LayerResetScale->click();
    FormBitmapLayer->LayerRescale->click();
    QCOMPARE(layer->MasterAlpha, 77);
    QCOMPARE(plain->Location(), (FloatRect{0, 0, 3, 3}));
    QVERIFY(Messages().isEmpty());
  }

  // Rescaling a large layer takes a while: the window answers meanwhile, and sees the layer as
  // it was. (The program's own timers wait for the rescale's end: the waits' tests.)
  void RescalingALargeLayerLetsTheWindowAnswer() {
    BitmapLayer* layer = AddBitmapLayer({0, 0, 3000, 3000}, 0xFF123456, 1000, 1000);
    f->SelectLayer(layer);
    int widthWhenFired = -1;
    QTimer::singleShot(0, f, [&] { widthWhenFired = layer->Bitmap.Width(); });
    QTest::mouseClick(FormBitmapLayer->LayerRescale, Qt::LeftButton);
    QCOMPARE(widthWhenFired, 1000);
    QVERIFY(Messages().isEmpty());
    QCOMPARE(layer->Bitmap.Width(), 3000);
    QCOMPARE(layer->Bitmap.Height(), 3000);
    QCOMPARE(layer->Bitmap.Pixel(2999, 2999), 0xFF123456u);
    QCOMPARE(f->Band()->Location(), (FloatRect{0, 0, 3000, 3000}));
  }

  void TheCheckerboardHasEightPixelCells() {
    QImage buffer(20, 20, QImage::Format_RGB32);
    {
      QPainter painter(&buffer);
      f->ImgView->BackgroundPainter(painter, buffer.rect());
    }
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool same = (x / 8) % 2 == (y / 8) % 2;
        QCOMPARE(buffer.pixel(x, y) & 0xFFFFFF, same ? 0x404060u : 0u);
      }
  }
};

PALVOR_WINDOW_TEST_MAIN(LayersTest)
#include "layers_test.moc"
