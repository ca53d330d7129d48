// Paints asked for before a command and still waiting when it puts a new picture or layer in
// place: the iteration edit's drawing (Timer4), the intensity edit's recolouring (Timer5), the
// colour mixing window's recolouring (its ColorTimer) and a chosen parameter file (read by the
// start timer). One rule for all of them:
//  - a picture opened, made new or flattened from the layers stands: each waiting value is
//    taken into the drawing state and its painting dropped, a drawing still running stops
//    before its next pixel; a chosen file not read yet is dropped;
//  - a layer added stands, and the picture beneath ends up as the state draws it: what waits
//    comes after the command, beneath the layer, which is left unselected meanwhile (every
//    drawing deletes the selected layer); a chosen file is dropped, as its reading would
//    clear every layer.
// A command cancelled, or a picture that cannot be read, leaves what waits to come.
#include "app_windows.h"
#include "color_form.h"
#include "main_form.h"
#include "recolor.h"
#include "start_or_load.h"
#include "timer.h"

bool TMainForm::PaintWaiting() const {
  return Timer4->Enabled() || Timer5->Enabled() || (ColorForm && ColorForm->ColorTimer->Enabled());
}

void TMainForm::TakeWaitingPaints() {
  // The colour window first: taking its intensity shows it in the intensity edit, whose change
  // arms the intensity timer, taken next.
  if (ColorForm && ColorForm->ColorTimer->Enabled()) {
    ColorForm->EndDebounce();
    TakeColorWindowValues();
  }
  if (Timer5->Enabled()) TakeTypedIntensity();
  if (Timer4->Enabled()) TakeTypedLimit();
  DropChosenParameterFile();  // the start timer's tick then finds nothing to read
}

void TMainForm::KeepNewPicture() {
  if (State.DrawIdle == 0) AbortButtonClick();
  TakeWaitingPaints();
}

void TMainForm::KeepNewLayer(BitmapLayer* layer) {
  DropChosenParameterFile();
  PlaceNewLayer(layer);
  if (!PaintWaiting()) SelectLayer(layer);
}
