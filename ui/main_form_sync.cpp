// SyncControls: the menus' check marks, the toolbar buttons, the enabled commands and the
// scroll bars made to agree with the drawing state; and the layer selection it reads.
#include <QAbstractButton>
#include <QAction>
#include <QSlider>
#include <QToolButton>

#include "main_form.h"

namespace {

// Checks the item whose index equals `value`; a value outside the family checks none.
template <size_t N>
void CheckOnly(const std::array<QAction*, N>& items, int value) {
  for (QAction* item : items)
    if (item) item->setChecked(false);
  if (value >= 0 && value < static_cast<int>(N) && items[value]) items[value]->setChecked(true);
}

// Releases the buttons of an exclusive group and pushes the one of `value`. The group does not
// let its pushed button go alone, so a value outside the family leaves that button down.
template <size_t N>
void PushOnly(const std::array<QToolButton*, N>& buttons, int value) {
  for (QToolButton* button : buttons)
    if (button) button->setChecked(false);
  if (value >= 0 && value < static_cast<int>(N) && buttons[value]) buttons[value]->setChecked(true);
}

}  // namespace

void TMainForm::SyncControls() {
  const TFormulaVars& v = State.FormulaVars;

  mnLayersClick();
  mnArrangeClick();

  ViewportRect = ImgView->ViewportRect();
  if (v.PicWidth > ViewportRect.Right || v.PicHeight > ViewportRect.Bottom) {
    ImgView->SetScrollBarSize(ImgView->StandardScrollBarSize());
  } else {
    ImgView->SetScrollBarSize(1);
  }

  const bool julia = v.JuliaMode == 1;
  JuliaMode1->setChecked(julia);
  JuliaMode2->setChecked(julia);
  JuliaButton->setChecked(julia);

  InsideOut1->setChecked(v.InsideOut != 0);
  InsideOut2->setChecked(v.InsideOut != 0);

  const bool selected = SelectedLayer != nullptr;
  ZoomButton1->setEnabled(selected);
  Zoom1->setEnabled(selected);
  ZoomIn1->setEnabled(selected);

  CheckOnly(Transform, State.TransformMethod);
  CheckOnly(Render, v.RenderMethod);
  CheckOnly(Blend, v.BlendMethod);
  PushOnly(RGBBtn, v.ChannelOrder);
  CheckOnly(RGB, v.ChannelOrder);
  PushOnly(TBtn, State.TransformMethod);
  PushOnly(CBtn, v.BlendMethod);
  CheckOnly(Rotate, State.Rotation);
}

void TMainForm::SelectLayer(ImageLayer* layer) {
  if (layer == SelectedLayer) return;
  if (Rubberband) {
    Rubberband->Visible = false;
    ImgView->Repaint();
  }
  SelectedLayer = layer;
}

void TMainForm::mnDeleteClick() {
  if (ImageLayer* layer = SelectedLayer) {
    SelectLayer(nullptr);
    ImgView->RemoveLayer(layer);
    MagnMagnification->setEnabled(false);
  }
  SyncControls();
}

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
