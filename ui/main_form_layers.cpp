// Image layers: the selection and its one rubber band, the commands of the "Layers" menu and
// their enabling, pictures opened from files as the picture or as layers, the blank picture of
// "New...", the view's scale and interpolation, and the bitmap-layer properties.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

#include "answering_wait.h"
#include "app_windows.h"
#include "form_bitmap_layer.h"
#include "main_form.h"
#include "new_image_form.h"
#include "picture_file.h"
#include "rgba_loader_form.h"
#include "run_modal.h"
#include "scale_image.h"
#include "timer.h"

namespace {

BitmapLayer* AsBitmapLayer(ImageLayer* layer) { return dynamic_cast<BitmapLayer*>(layer); }

// A fresh picture: no selection, no layers (the rubber band goes with them), scale 1.
void ClearLayerStack(TMainForm& form) {
  form.SelectLayer(nullptr);
  form.Rubberband = nullptr;
  form.ImgView->ClearLayers();
  form.ImgView->SetScale(1.0f);
}

// The largest bitmap a rescale makes (pixels); more is refused rather than exhausting memory.
constexpr long long MaxRescalePixels = 64LL * 1024 * 1024;

}  // namespace

void TMainForm::ConnectLayerCommands() {
  // The picture's stretch filter starts linear ("Interpolated" in the image properties
  // window starts unchecked all the same).
  ImgView->SetInterpolated(true);

  auto bind = [this](QAction* item, void (TMainForm::*handler)()) {
    if (!item) return;
    connect(item, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  };
  bind(findChild<QAction*>("mnFileNew"), &TMainForm::mnFileNewClick);
  bind(findChild<QAction*>("mnFileOpen"), &TMainForm::mnFileOpenClick);
  bind(mnNewBitmapLayer, &TMainForm::mnNewBitmapLayerClick);
  bind(mnNewBitmapRGBA, &TMainForm::mnNewBitmapRGBAClick);
  bind(mnFlatten, &TMainForm::mnFlattenClick);
  bind(FlattenLayers1, &TMainForm::mnFlattenClick);
  bind(mnScaled, &TMainForm::mnScaledClick);
  const std::pair<QAction*, int> reorder[] = {{mnBringFront, 1}, {mnSendBack, 2}, {mnLevelUp, 3}, {mnLevelDown, 4}};
  for (const auto& [item, tag] : reorder)
    connect(item, &QAction::triggered, this, [this, tag = tag] { RunCommand([this, tag] { mnReorder(tag); }); });
  if (OpenBtn)
    connect(OpenBtn, &QToolButton::clicked, this, [this] { RunCommand([this] { mnFileOpenClick(); }); });
}

// --- Selection

void TMainForm::SelectLayer(ImageLayer* layer) {
  if (layer == SelectedLayer) return;
  if (RubberbandLayer* band = Band()) {
    band->SetChild(nullptr);
    band->Visible = false;
    band->MouseEvents = false;
    ImgView->Repaint();
  }
  SelectedLayer = layer;
  if (!layer) return;

  RubberbandLayer* band = Band();
  if (!band) {
    band = ImgView->Add(std::make_unique<RubberbandLayer>());
    band->MinWidth = 1;
    band->MinHeight = 1;
    Rubberband = band;
  } else {
    ImgView->BringToFront(band);
  }
  band->SetChild(layer);
  band->Visible = true;
  band->MouseEvents = true;
  band->OnResizing = [this](const FloatRect& oldRect, FloatRect& newRect, DragState state,
                            Qt::KeyboardModifiers shift) { KeepRectangleCentred(oldRect, newRect, state, shift); };
  ImgView->Repaint();

  if (BitmapLayer* bitmap = AsBitmapLayer(layer); bitmap && FormBitmapLayer) {
    FormBitmapLayer->show();
    FormBitmapLayer->LayerOpacity->setValue(bitmap->MasterAlpha);
    FormBitmapLayer->LayerInterpolate->setChecked(bitmap->Linear);
    FormBitmapLayer->Cropped->setChecked(bitmap->Cropped);
  }
}

void TMainForm::SelectClickedLayer(ImageLayer* sender) {
  if (sender) SelectLayer(sender);
}

void TMainForm::mnDeleteClick() {
  if (ImageLayer* layer = SelectedLayer) {
    SelectLayer(nullptr);
    ImgView->RemoveLayer(layer);
    MagnMagnification->setEnabled(false);
  }
  SyncControls();
}

// --- Enabling

void TMainForm::mnLayersClick() {
  const bool picture = !ImgView->Bitmap().Empty();
  const bool selected = SelectedLayer != nullptr;
  mnNewBitmapLayer->setEnabled(picture);
  mnNewBitmapRGBA->setEnabled(picture);
  mnFlatten->setEnabled(picture && ImgView->LayerCount() > 0);
  FlattenLayers1->setEnabled(picture && ImgView->LayerCount() > 0);
  mnScaled->setEnabled(selected);
  mnScaled->setChecked(selected && SelectedLayer->Scaled);
  mnDelete->setEnabled(selected);
}

void TMainForm::mnArrangeClick() {
  const int n = ImgView->LayerCount();
  const int i = SelectedLayer ? ImgView->LayerIndex(SelectedLayer) : -1;
  const bool selected = SelectedLayer != nullptr;
  mnBringFront->setEnabled(selected && i < n - 2);
  mnLevelUp->setEnabled(selected && i < n - 2);
  mnSendBack->setEnabled(selected && i > 0);
  mnLevelDown->setEnabled(selected && i > 0);
}

// --- Order and scaling

void TMainForm::mnReorder(int tag) {
  ImageLayer* layer = SelectedLayer;
  if (!layer) return;
  const int n = ImgView->LayerCount();
  const int i = ImgView->LayerIndex(layer);
  switch (tag) {
    case 1: ImgView->SetLayerIndex(layer, n - 2); break;  // just below the rubber band
    case 2: ImgView->SetLayerIndex(layer, 0); break;
    case 3: ImgView->SetLayerIndex(layer, i + 1); break;
    case 4: ImgView->SetLayerIndex(layer, i - 1); break;
    default: break;
  }
}

void TMainForm::mnScaledClick() {
  ImageLayer* layer = SelectedLayer;
  if (!layer) return;
  layer->Scaled = !layer->Scaled;
  if (RubberbandLayer* band = Band()) band->Scaled = layer->Scaled;
  ImgView->Repaint();
}

// --- New layers

void TMainForm::PlaceNewLayer(BitmapLayer* layer) {
  // The centre of the visible area, as a picture pixel.
  const ViewRect area = ImgView->ViewportRect();
  const QPointF centre((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
  const QPointF p = ImgView->ViewToPicture(centre);
  const long double x = std::floor(p.x()), y = std::floor(p.y());
  const long double w = layer->Bitmap.Width(), h = layer->Bitmap.Height();
  layer->SetLocation(FloatRect{float(x - w / 2), float(y - h / 2), float(x + w / 2), float(y + h / 2)});
  layer->Scaled = true;
  layer->MouseEvents = true;
  layer->OnMouseDown = [this](ImageLayer* sender, QMouseEvent*) {
    RunCommand([this, sender] { SelectClickedLayer(sender); });
  };
}

void TMainForm::mnNewBitmapLayerClick() {
  const QString name = RunOpenPictureDialog(this);
  if (!name.isEmpty()) {
    auto layer = std::make_unique<BitmapLayer>();
    ReadPicture(name, layer->Bitmap);  // a picture that cannot be read ends the command here
    layer->Mode = BitmapLayer::DrawMode::Blend;
    KeepNewLayer(ImgView->Add(std::move(layer)));
  }
  SyncControls();
}

void TMainForm::mnNewBitmapRGBAClick() {
  TRGBALoaderForm& loader = *RGBALoaderForm;
  for (ImageView* view : {loader.ImgRGB, loader.ImgAlpha}) {
    view->Bitmap().SetSize(0, 0);
    view->SetScale(1.0f);
    view->UpdateLayout();
  }
  const Bitmap32& rgb = loader.ImgRGB->Bitmap();
  if (RunModal(loader) == QDialog::Accepted && !rgb.Empty()) {
    auto layer = std::make_unique<BitmapLayer>();
    layer->Bitmap = rgb;
    layer->Mode = BitmapLayer::DrawMode::Blend;
    const Bitmap32& alpha = loader.ImgAlpha->Bitmap();
    if (!alpha.Empty()) {
      // The alpha picture stretched to the layer's size; its intensity becomes the alpha.
      // Stretching a large picture takes a while: it runs on a copy of the alpha picture,
      // beside the window, which answers meanwhile.
      const Bitmap32 source = alpha;
      const int width = rgb.Width(), height = rgb.Height();
      const bool linear = loader.ImgAlpha->Interpolated();
      Bitmap32 stretched;
      RunWhileWindowAnswers([&] {
        stretched.SetSize(width, height);
        StretchOpaque(source, stretched, linear);
      });
      Bitmap32& bits = layer->Bitmap;
      for (int y = 0; y < bits.Height(); ++y) {
        uint32_t* row = bits.Row(y);
        const uint32_t* source = stretched.Row(y);
        for (int x = 0; x < bits.Width(); ++x) row[x] = (row[x] & 0x00FFFFFFu) | PixelIntensity(source[x]) << 24;
      }
    }
    KeepNewLayer(ImgView->Add(std::move(layer)));
  }
  SyncControls();
}

// --- Flatten

void TMainForm::mnFlattenClick() {
  SelectLayer(nullptr);
  Bitmap32 flat;
  flat.SetSize(ImgView->Bitmap().Width(), ImgView->Bitmap().Height());
  ImgView->PaintTo(flat);
  Rubberband = nullptr;
  ImgView->ClearLayers();
  ImgView->Bitmap() = std::move(flat);
  if (FormBitmapLayer) FormBitmapLayer->hide();
  // Drawn pixels carry alpha 0; so does the flattened picture. The walk covers the bitmap's
  // own pixels (after "Open..." it may be larger or smaller than the picture size).
  Bitmap32& bits = ImgView->Bitmap();
  uint32_t* p = bits.Bits();
  const size_t count = static_cast<size_t>(bits.Width()) * bits.Height();
  for (size_t k = 0; k < count; ++k) p[k] &= 0x00FFFFFFu;
  ImgView->UpdateLayout();
  // The flattened picture stands as an opened one does: a drawing running below the command
  // stops, and what waits is taken into the drawing state without painting.
  KeepNewPicture();
}

// --- Pictures from files and blank pictures

void TMainForm::mnFileOpenClick() {
  const QString name = RunOpenPictureDialog(this);
  if (name.isEmpty()) return;
  LoadPictureFile(name);
}

void TMainForm::LoadPictureFile(const QString& fileName) {
  // A file that cannot be read ends the command here: the picture, its layers and the view's
  // scale stay as they were. The picture size stays in any case.
  Bitmap32 picture;
  ReadPicture(fileName, picture);
  ClearLayerStack(*this);
  ImgView->Bitmap() = std::move(picture);
  KeepNewPicture();
  ImgView->UpdateLayout();
}

void TMainForm::NewBlankImage(int width, int height, uint32_t colour) {
  State.BackgroundColor = colour;
  ClearLayerStack(*this);
  ImgView->Bitmap().SetSize(width, height, colour);
  ImgView->UpdateLayout();
}

void TMainForm::mnFileNewClick() {
  TNewImageForm& dialog = *NewImageForm;
  if (RunModal(dialog) != QDialog::Accepted) return;
  const int width = dialog.ImageWidth->value();
  const int height = dialog.ImageHeight->value();
  const QColor c = dialog.PanelColor().toRgb();
  const uint32_t colour = 0xFF000000u | uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue());
  KeepNewPicture();
  NewBlankImage(width, height, colour);
  State.FormulaVars.PicWidth = width;
  State.FormulaVars.PicHeight = height;
}

// --- Image properties

void TMainForm::ScaleComboChange() {
  if (!ScaleImage) return;
  QComboBox* combo = ScaleImage->ScaleCombo;
  QString text = combo->currentText();
  text.remove(QLatin1Char('%'));
  text.remove(QLatin1Char(' '));
  if (text.isEmpty()) return;
  bool ok = false;
  int n = text.toInt(&ok, 10);
  if (!ok) n = -1;
  if (n >= 1 && n <= 2000) {
    ImgView->SetScale(static_cast<float>(n / 100.0L));
    FitScrollBars();
  } else {
    n = static_cast<int>(std::llrint(static_cast<long double>(ImgView->Scale()) * 100));
  }
  const QString shown = QString::number(n) + "%";
  const QSignalBlocker quiet(combo);  // the program's own text is no change of the user's
  combo->setEditText(shown);
  if (QLineEdit* edit = combo->lineEdit()) edit->setCursorPosition(shown.size() - 1);
}

void TMainForm::ImageInterpolateClick() {
  if (ScaleImage) ImgView->SetInterpolated(ScaleImage->ImageInterpolate->isChecked());
}

// --- Bitmap-layer properties

void TMainForm::LayerOpacityChange() {
  if (BitmapLayer* layer = AsBitmapLayer(SelectedLayer)) {
    layer->MasterAlpha = FormBitmapLayer->LayerOpacity->value();
    ImgView->Repaint();
  }
}

void TMainForm::LayerInterpolateClick() {
  if (BitmapLayer* layer = AsBitmapLayer(SelectedLayer)) {
    layer->Linear = FormBitmapLayer->LayerInterpolate->isChecked();
    ImgView->Repaint();
  }
}

void TMainForm::CroppedClick() {
  if (BitmapLayer* layer = AsBitmapLayer(SelectedLayer)) {
    layer->Cropped = FormBitmapLayer->Cropped->isChecked();
    ImgView->Repaint();
  }
}

void TMainForm::LayerRescaleClick() {
  BitmapLayer* layer = AsBitmapLayer(SelectedLayer);
  if (!layer) return;
  // The layer's size on the picture, each side rounded.
  const long long left = std::llrint(layer->Left), top = std::llrint(layer->Top);
  const long long width = std::llrint(layer->Right) - left, height = std::llrint(layer->Bottom) - top;
  // A rectangle that rounds to nothing keeps the bitmap as it is (resampling it to no pixels
  // would lose the layer's picture).
  if (width >= 1 && height >= 1 && !layer->Bitmap.Empty()) {
    if (width > MaxRescalePixels / height) throw std::runtime_error("The layer is too large to rescale");
    // Resampling up to 64 million pixels takes seconds: it runs on a copy of the layer's
    // pixels, beside the window, which repaints meanwhile but runs no command, so the layer
    // is still there afterwards.
    const Bitmap32 source = layer->Bitmap;
    Bitmap32 resampled;
    RunWhileWindowAnswers([&] {
      resampled.SetSize(static_cast<int>(width), static_cast<int>(height));
      StretchOpaque(source, resampled, true);
    });
    layer->Bitmap = std::move(resampled);
  }
  LayerResetScaleClick();
}

void TMainForm::LayerResetScaleClick() {
  BitmapLayer* layer = AsBitmapLayer(SelectedLayer);
  RubberbandLayer* band = Band();
  if (!layer || !band) return;
  FloatRect r = band->Location();
  r.Right = static_cast<float>(static_cast<long double>(r.Left) + layer->Bitmap.Width());
  r.Bottom = static_cast<float>(static_cast<long double>(r.Top) + layer->Bitmap.Height());
  band->SetLocation(r);  // the layer goes with the band
  ImgView->Repaint();
}
