// The layered picture view on its own: hit-testing and mouse capture, the rubber band's drag
// and resize with its resizing event, composition of layers over the opaque picture (also into
// another bitmap), the scale's float steps, and pictures read from files.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

#include "guarded.h"
#include "image_view.h"
#include "picture_file.h"
#include "../named_pipe.h"
#include "../opened_files.h"

namespace {

// Sends a mouse event to the view's drawing surface (with modifiers, which QTest's move lacks).
void Send(ImageView& view, QEvent::Type type, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier,
          Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QWidget* surface = view.viewport();
  QMouseEvent event(type, at, surface->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
  QApplication::sendEvent(surface, &event);
}

void Drag(ImageView& view, QPointF from, QPointF to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Send(view, QEvent::MouseButtonPress, from, mods);
  Send(view, QEvent::MouseMove, (from + to) / 2, mods);
  Send(view, QEvent::MouseMove, to, mods);
  Send(view, QEvent::MouseButtonRelease, to, mods);
}

// A layer that records what lay below it in the paint buffer when it was painted.
class ProbeLayer : public ImageLayer {
 public:
  QSize bufferSize;
  QRgb below = 0;
  QPointF probe;
  void Paint(QPainter&, const QRectF& target, const ImageView& view) override {
    bufferSize = view.PaintBuffer().size();
    probe = target.topLeft();
    below = view.PaintBuffer().pixel(int(target.left()), int(target.top()));
  }
};

bool Near(uint32_t pixel, int r, int g, int b) {
  return std::abs(int((pixel >> 16) & 0xFF) - r) <= 1 && std::abs(int((pixel >> 8) & 0xFF) - g) <= 1 &&
         std::abs(int(pixel & 0xFF) - b) <= 1;
}

}  // namespace

class LayersViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ImageView> view;

 private slots:
  void init() {
    view = std::make_unique<ImageView>();
    view->resize(400, 300);
    view->show();
    view->SetScrollBarSize(1);
    view->Bitmap().SetSize(100, 80, 0x00102030);
    view->SetScale(2.0f);
    view->UpdateLayout();
    QCoreApplication::processEvents();
  }
  void cleanup() { view.reset(); }

  void TheBandGrabsBySidesCornersAndInside() {
    auto* child = view->Add(std::make_unique<ImageLayer>());
    child->SetLocation({20, 20, 60, 40});
    auto* band = view->Add(std::make_unique<RubberbandLayer>());
    band->SetChild(child);
    QCOMPARE(band->Location(), child->Location());
    const QRectF r = view->LayerRectInView(*band);  // scale 2: 80 x 40 on the screen
    QCOMPARE(r.width(), 80.0);
    const struct {
      QPointF at;
      DragState state;
    } cases[] = {
        {r.center(), DragState::Move},
        {QPointF(r.left(), r.center().y()), DragState::SizeL},
        {QPointF(r.right() + 2, r.center().y()), DragState::SizeR},
        {QPointF(r.center().x(), r.top() - 3), DragState::SizeT},
        {QPointF(r.center().x(), r.bottom()), DragState::SizeB},
        {r.topLeft(), DragState::SizeTL},
        {r.topRight(), DragState::SizeTR},
        {r.bottomLeft() + QPointF(1, -1), DragState::SizeBL},
        {r.bottomRight(), DragState::SizeBR},
        {QPointF(r.right() + 5, r.center().y()), DragState::None},
        {r.topLeft() - QPointF(10, 10), DragState::None},
    };
    for (const auto& c : cases) QCOMPARE(int(band->DragStateAt(c.at, *view)), int(c.state));
    // A band without mouse events is passed over by the hit test.
    QCOMPARE(view->LayerAtPoint(r.center()), band);
    band->MouseEvents = false;
    QCOMPARE(view->LayerAtPoint(r.center()), child);
  }

  void DraggingMovesAndResizesTheChildInPictureCoordinates() {
    auto* child = view->Add(std::make_unique<ImageLayer>());
    child->SetLocation({20, 20, 60, 40});
    auto* band = view->Add(std::make_unique<RubberbandLayer>());
    band->SetChild(child);
    band->MinWidth = band->MinHeight = 1;
    struct Event {
      FloatRect old, proposed;
      DragState state;
      Qt::KeyboardModifiers mods;
    };
    QList<Event> events;
    band->OnResizing = [&](const FloatRect& o, FloatRect& n, DragState s, Qt::KeyboardModifiers m) {
      events.append({o, n, s, m});
    };
    const QRectF r = view->LayerRectInView(*band);

    // 20 x 10 screen pixels at scale 2 move the layer by 10 x 5 picture pixels.
    Drag(*view, r.center(), r.center() + QPointF(20, 10));
    QCOMPARE(child->Location(), (FloatRect{30, 25, 70, 45}));
    QCOMPARE(band->Location(), child->Location());
    QVERIFY(!band->Dragging());
    QCOMPARE(events.size(), 2);  // one per move, each with the rectangle the drag began with
    QCOMPARE(events[1].old, (FloatRect{20, 20, 60, 40}));
    QCOMPARE(int(events[1].state), int(DragState::Move));

    // The right side, with Ctrl held: the event sees the handle and the modifiers.
    events.clear();
    const QRectF moved = view->LayerRectInView(*band);
    Drag(*view, QPointF(moved.right(), moved.center().y()), QPointF(moved.right() + 7, moved.center().y()),
         Qt::ControlModifier);
    QCOMPARE(child->Location(), (FloatRect{30, 25, 73.5f, 45}));
    QCOMPARE(int(events.back().state), int(DragState::SizeR));
    QVERIFY(events.back().mods & Qt::ControlModifier);

    // The handler may change the rectangle before it is applied.
    band->OnResizing = [](const FloatRect&, FloatRect& n, DragState, Qt::KeyboardModifiers) { n.Top = 0; };
    const QRectF now = view->LayerRectInView(*band);
    Drag(*view, now.center(), now.center() + QPointF(2, 2));
    QCOMPARE(child->Top, 0.0f);
    band->OnResizing = nullptr;

    // The left side dragged past the right one stops at the minimum width.
    child->SetLocation({30, 25, 70, 45});
    band->SetChild(child);
    const QRectF a = view->LayerRectInView(*band);
    Drag(*view, QPointF(a.left(), a.center().y()), QPointF(a.right() + 100, a.center().y()));
    QCOMPARE(child->Left, 69.0f);
    QCOMPARE(child->Right, 70.0f);
  }

  void APressGoesToTheTopmostLayerThatTakesMouseEvents() {
    auto* low = view->Add(std::make_unique<ImageLayer>());
    auto* high = view->Add(std::make_unique<ImageLayer>());
    auto* deaf = view->Add(std::make_unique<ImageLayer>());
    for (ImageLayer* l : {low, high, deaf}) l->SetLocation({10, 10, 50, 50});
    deaf->MouseEvents = false;
    QList<ImageLayer*> pressed;
    for (ImageLayer* l : {low, high, deaf}) l->OnMouseDown = [&](ImageLayer* s, QMouseEvent*) { pressed.append(s); };
    ImageLayer* reported = nullptr;
    connect(view.get(), &ImageView::MousePressed, this, [&] { reported = view->MouseLayer(); });
    const QPointF inside = view->PictureToView(QPointF(30, 30));
    Send(*view, QEvent::MouseButtonPress, inside, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(pressed, QList<ImageLayer*>{high});  // any button
    QCOMPARE(reported, high);
    Send(*view, QEvent::MouseButtonRelease, inside);
    QCOMPARE(view->MouseLayer(), nullptr);
    // Outside every layer: the view alone gets the press.
    pressed.clear();
    Send(*view, QEvent::MouseButtonPress, view->PictureToView(QPointF(80, 70)));
    QVERIFY(pressed.isEmpty());
    QCOMPARE(reported, nullptr);
    Send(*view, QEvent::MouseButtonRelease, view->PictureToView(QPointF(80, 70)));

    // A handler that frees layers, the pressed one included, leaves nothing dangling.
    high->OnMouseDown = [&](ImageLayer* s, QMouseEvent*) { view->RemoveLayer(s); };
    connect(view.get(), &ImageView::MousePressed, this, [&] { view->ClearLayers(); });
    Send(*view, QEvent::MouseButtonPress, inside);
    Send(*view, QEvent::MouseMove, inside + QPointF(3, 3));
    Send(*view, QEvent::MouseButtonRelease, inside);
    QCOMPARE(view->LayerCount(), 0);
  }

  void FreeingTheFramedLayerLeavesTheBandEmpty() {
    auto* child = view->Add(std::make_unique<ImageLayer>());
    auto* band = view->Add(std::make_unique<RubberbandLayer>());
    band->SetChild(child);
    view->RemoveLayer(child);
    QCOMPARE(band->Child(), nullptr);
    band->SetLocation({1, 2, 3, 4});  // must not reach the freed layer
    QCOMPARE(view->LayerCount(), 1);
  }

  void LayersBlendOverTheOpaquePicture() {
    view->Bitmap().SetSize(4, 2, 0x00336699);  // alpha 0, as drawn pixels
    auto* layer = view->Add(std::make_unique<BitmapLayer>());
    layer->Bitmap.SetSize(2, 1);
    layer->Bitmap.SetPixel(0, 0, 0xFFFF0000);
    layer->Bitmap.SetPixel(1, 0, 0x80FF0000);
    layer->Mode = BitmapLayer::DrawMode::Blend;
    layer->SetLocation({1, 0, 3, 1});
    auto* faded = view->Add(std::make_unique<BitmapLayer>());  // master alpha 0: no effect
    faded->Bitmap.SetSize(1, 1, 0xFF00FF00);
    faded->Mode = BitmapLayer::DrawMode::Blend;
    faded->MasterAlpha = 0;
    faded->SetLocation({0, 0, 4, 2});
    auto* hidden = view->Add(std::make_unique<BitmapLayer>());
    hidden->Bitmap.SetSize(1, 1, 0xFFFFFFFF);
    hidden->SetLocation({0, 0, 4, 2});
    hidden->Visible = false;
    auto* opaque = view->Add(std::make_unique<BitmapLayer>());  // opaque mode ignores alpha
    opaque->Bitmap.SetSize(1, 1, 0x000000FF);
    opaque->SetLocation({3, 1, 4, 2});
    auto* stretched = view->Add(std::make_unique<BitmapLayer>());  // 1 pixel over 2 x 1
    stretched->Bitmap.SetSize(1, 1, 0xFF00FF00);
    stretched->Mode = BitmapLayer::DrawMode::Blend;
    stretched->SetLocation({0, 1, 2, 2});

    Bitmap32 out;
    out.SetSize(4, 2, 0x12345678);
    view->PaintTo(out);  // at scale 1 from (0, 0), whatever the view's own scale (2)
    QVERIFY(Near(out.Pixel(0, 0), 0x33, 0x66, 0x99));
    QVERIFY(Near(out.Pixel(1, 0), 0xFF, 0, 0));
    // Half alpha: 128/255 of red over 127/255 of the picture.
    QVERIFY2(Near(out.Pixel(2, 0), 153, 51, 76), qPrintable(QString::number(out.Pixel(2, 0), 16)));
    QVERIFY(Near(out.Pixel(3, 0), 0x33, 0x66, 0x99));
    QVERIFY(Near(out.Pixel(0, 1), 0, 0xFF, 0));
    QVERIFY(Near(out.Pixel(1, 1), 0, 0xFF, 0));
    QVERIFY(Near(out.Pixel(2, 1), 0x33, 0x66, 0x99));
    QVERIFY(Near(out.Pixel(3, 1), 0, 0, 0xFF));
    QCOMPARE(view->Scale(), 2.0f);

    // On the screen the picture shows opaque at the view's scale.
    view->viewport()->repaint();
    const QPointF origin = view->PictureOrigin();
    const QRgb shown = view->PaintBuffer().pixel(int(origin.x()) + 1, int(origin.y()) + 1);
    QCOMPARE(qAlpha(shown), 255);
    QVERIFY(Near(shown, 0x33, 0x66, 0x99));
  }

  void ALayerPaintedIntoAnotherBitmapReadsThatBitmap() {
    view->Bitmap().SetSize(10, 6, 0x00ABCDEF);
    auto* probe = view->Add(std::make_unique<ProbeLayer>());
    probe->SetLocation({2, 3, 4, 5});
    Bitmap32 out;
    out.SetSize(10, 6);
    view->PaintTo(out);
    QCOMPARE(probe->bufferSize, QSize(10, 6));
    QCOMPARE(probe->probe, QPointF(2, 3));
    QCOMPARE(probe->below & 0xFFFFFF, 0xABCDEFu);
    // Afterwards the view maps at its own scale again.
    QCOMPARE(view->PictureToView(QPointF(1, 0)).x() - view->PictureToView(QPointF(0, 0)).x(), 2.0);
  }

  void ACroppedLayerStaysInsideThePicture() {
    view->SetScale(1.0f);
    view->Bitmap().SetSize(20, 20, 0x00000080);
    view->BackgroundPainter = [](QPainter& p, const QRect& area) { p.fillRect(area, QColor(0, 0, 0)); };
    auto* layer = view->Add(std::make_unique<BitmapLayer>());
    layer->Bitmap.SetSize(1, 1, 0xFFFFFFFF);
    layer->Mode = BitmapLayer::DrawMode::Blend;
    layer->SetLocation({10, 10, 30, 30});  // half outside the picture
    const QPointF outside = view->PictureToView(QPointF(25, 25));
    const QPointF inside = view->PictureToView(QPointF(15, 15));
    view->viewport()->repaint();
    QCOMPARE(view->PaintBuffer().pixel(outside.toPoint()) & 0xFFFFFF, 0xFFFFFFu);
    layer->Cropped = true;
    view->viewport()->repaint();
    QCOMPARE(view->PaintBuffer().pixel(outside.toPoint()) & 0xFFFFFF, 0x000000u);
    QCOMPARE(view->PaintBuffer().pixel(inside.toPoint()) & 0xFFFFFF, 0xFFFFFFu);
  }

  void ScalesAreSinglePrecisionAndStayInARange() {
    view->SetScale(static_cast<float>(1.0L / 1.5L));
    QCOMPARE(view->Scale(), 0.6666667f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                      1e30f, 1e-30f})
      view->SetScale(bad);
    QCOMPARE(view->Scale(), 0.6666667f);
    view->SetScale(20.0f);
    QCOMPARE(view->Scale(), 20.0f);
    // Picture and view points map both ways at any scale.
    QCOMPARE(view->ViewToPicture(view->PictureToView(QPointF(7, 9))), QPointF(7, 9));
  }

  void StretchingNearestAndLinear() {
    Bitmap32 two;
    two.SetSize(2, 2);
    two.SetPixel(0, 0, 0x01000000);
    two.SetPixel(1, 0, 0x02000000);
    two.SetPixel(0, 1, 0x03000000);
    two.SetPixel(1, 1, 0x04000000);
    Bitmap32 four;
    four.SetSize(4, 4);
    StretchOpaque(two, four, false);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) QCOMPARE(four.Pixel(x, y), two.Pixel(x / 2, y / 2));

    // The tent filter, worked out by hand: growing 2 -> 4 weighs the nearer pixel 3/4, the
    // other 1/4; shrinking 4 -> 2 spreads over the pixels within 2 of each centre.
    Bitmap32 column;
    column.SetSize(2, 1);
    column.SetPixel(0, 0, 0xFF000000);
    column.SetPixel(1, 0, 0xFF0000FF);
    Bitmap32 wide;
    wide.SetSize(4, 1);
    StretchOpaque(column, wide, true);
    const uint32_t grown[4] = {0xFF000000, 0xFF000040, 0xFF0000BF, 0xFF0000FF};
    for (int x = 0; x < 4; ++x) QCOMPARE(wide.Pixel(x, 0), grown[x]);
    Bitmap32 ramp;
    ramp.SetSize(4, 1);
    const uint32_t values[4] = {0, 100, 200, 255};
    for (int x = 0; x < 4; ++x) ramp.SetPixel(x, 0, values[x] << 16);
    Bitmap32 narrow;
    narrow.SetSize(2, 1);
    StretchOpaque(ramp, narrow, true);
    QCOMPARE(narrow.Pixel(0, 0), 71u << 16);   // (0 * 3/4 + 100 * 3/4 + 200 * 1/4) / 7/4
    QCOMPARE(narrow.Pixel(1, 0), 209u << 16);  // (100 * 1/4 + 200 * 3/4 + 255 * 3/4) / 7/4
  }

  void PicturesFromFiles() {
    QTemporaryDir dir;
    QImage source(3, 2, QImage::Format_ARGB32);
    source.fill(qRgba(10, 20, 30, 40));
    source.setPixel(2, 1, qRgba(200, 100, 50, 255));
    QVERIFY(source.save(dir.filePath("a.png")));
    QImage plain(2, 2, QImage::Format_RGB32);
    plain.fill(qRgb(1, 2, 3));
    QVERIFY(plain.save(dir.filePath("b.bmp")));

    Bitmap32 into;
    ReadPicture(dir.filePath("a.png"), into);
    QCOMPARE(into.Width(), 3);
    QCOMPARE(into.Pixel(0, 0), 0x280A141Eu);  // alpha kept, not premultiplied
    QCOMPARE(into.Pixel(2, 1), 0xFFC86432u);
    ReadPicture(dir.filePath("b.bmp"), into);
    QCOMPARE(into.Pixel(1, 1), 0xFF010203u);  // a picture without alpha is opaque

    QFile junk(dir.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a picture");
    junk.close();
    // A named pipe, a device or a folder is refused by its name, without being opened (a pipe
    // would be waited on until something writes into it).
    const std::string pipe = QFile::encodeName(dir.filePath("pipe.png")).toStdString();
    QVERIFY(MakeNamedPipe(pipe));
    QVERIFY(QDir(dir.path()).mkdir("folder.png"));
    const QStringList special = {dir.filePath("pipe.png"), dir.filePath("folder.png"), QString("/dev/null")};
    OpenedFiles opened(QFile::encodeName(dir.path()).toStdString());
    QVERIFY(opened.Watching());
    for (const QString& bad : QStringList{dir.filePath("junk.png"), dir.filePath("missing.jpg")} + special) {
      QString error;
      QVERIFY2(EndsWithoutWaitingOn(pipe,
                                    [&] {
                                      try {
                                        ReadPicture(bad, into);
                                      } catch (const PictureError& e) {
                                        error = e.what();
                                      }
                                    }),
               qPrintable(bad));
      QVERIFY2(error.startsWith("Cannot read the picture file"), qPrintable(bad));
      if (special.contains(bad)) QVERIFY2(error.endsWith(": not a regular file"), qPrintable(error));
      QCOMPARE(into.Width(), 2);  // untouched
      QCOMPARE(into.Pixel(0, 0), 0xFF010203u);
    }
    const std::vector<std::string> openedNames = opened.Names();
    QVERIFY(std::find(openedNames.begin(), openedNames.end(), "pipe.png") == openedNames.end());
  }

  void IntensityWeights() {
    const struct {
      uint32_t pixel, intensity;
    } cases[] = {{0xFFFFFF, 255}, {0xFF0000, 60}, {0x00FF00, 173}, {0x0000FF, 20}, {0x000000, 0}, {0x80808080, 128}};
    for (const auto& c : cases) QCOMPARE(PixelIntensity(c.pixel), c.intensity);
  }
};

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  GuardedApplication app(argc, argv);
  LayersViewTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "layers_view_test.moc"
