/*
 * Builds a tool window for the layer settings and holds no layer state of its own. A change to a
 * control runs the matching method here, which passes a TMainForm method through Forward to the
 * main window's RunCommand. The starting values are set before the signals are connected, so
 * building the window forwards nothing.
 */
#include "form_bitmap_layer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>

#include "app_windows.h"
#include "main_form.h"

TFormBitmapLayer::TFormBitmapLayer(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("FormBitmapLayer");
  setWindowTitle("Bitmap Layer");
  LayerOpacity = new QSlider(Qt::Horizontal, this);
  LayerOpacity->setObjectName("LayerOpacity");
  LayerOpacity->setRange(0, 255);
  // Starts at the top of the range. With the connection made before this line, the main window
  // would receive an opacity change during start-up.
  LayerOpacity->setValue(255);
  LayerInterpolate = new QCheckBox("Interpolated", this);
  LayerInterpolate->setObjectName("LayerInterpolate");
  Cropped = new QCheckBox("Cropped", this);
  Cropped->setObjectName("Cropped");
  LayerRescale = new QPushButton("Rescale", this);
  LayerRescale->setObjectName("LayerRescale");
  LayerResetScale = new QPushButton("Scale to 100%", this);
  LayerResetScale->setObjectName("LayerResetScale");
  auto* form = new QFormLayout(this);
  form->addRow("Opacity:", LayerOpacity);
  form->addRow(LayerInterpolate);
  form->addRow(Cropped);
  form->addRow(LayerRescale);
  form->addRow(LayerResetScale);
  // The layout must be complete before this call, and the call must precede CenterOnScreen, which
  // needs the final size to find the middle.
  adjustSize();
  CenterOnScreen(this);

  // The check boxes report a change also when the program sets them.
  connect(LayerOpacity, &QSlider::valueChanged, this, [this] { LayerOpacityChange(); });
  connect(LayerInterpolate, &QCheckBox::toggled, this, [this] { LayerInterpolateClick(); });
  connect(Cropped, &QCheckBox::toggled, this, [this] { CroppedClick(); });
  connect(LayerRescale, &QPushButton::clicked, this, [this] { LayerRescaleClick(); });
  connect(LayerResetScale, &QPushButton::clicked, this, [this] { LayerResetScaleClick(); });
}

namespace {
void Forward(void (TMainForm::*handler)()) {
  // Does nothing while there is no main window. The lambda captures only the method pointer and
  // reads the global MainForm again when it is run, so that pointer must still be valid then.
  if (MainForm) MainForm->RunCommand([handler] { (MainForm->*handler)(); });
}
}  // namespace

void TFormBitmapLayer::LayerOpacityChange() { Forward(&TMainForm::LayerOpacityChange); }
void TFormBitmapLayer::LayerInterpolateClick() { Forward(&TMainForm::LayerInterpolateClick); }
void TFormBitmapLayer::CroppedClick() { Forward(&TMainForm::CroppedClick); }
void TFormBitmapLayer::LayerRescaleClick() { Forward(&TMainForm::LayerRescaleClick); }
void TFormBitmapLayer::LayerResetScaleClick() { Forward(&TMainForm::LayerResetScaleClick); }
