// SyncControls: the menus' check marks, the toolbar buttons, the enabled commands and the
// scroll bars made to agree with the drawing state (the layer commands' enabling lives with
// the layers, main_form_layers.cpp).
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

void TMainForm::FitScrollBars() {
  // The picture as the view shows it: the bitmap at the view's scale.
  const QSizeF shown = ImgView->PictureRectInView().size();
  ViewportRect = ImgView->ViewportRect();
  if (shown.width() > ViewportRect.Right || shown.height() > ViewportRect.Bottom) {
    ImgView->SetScrollBarSize(ImgView->StandardScrollBarSize());
  } else {
    ImgView->SetScrollBarSize(1);
  }
}

void TMainForm::SyncControls() {
  const TFormulaVars& v = State.FormulaVars;

  mnLayersClick();
  mnArrangeClick();

  FitScrollBars();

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
