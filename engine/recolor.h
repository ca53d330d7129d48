// Recolouring: a colour change repaints the picture from the stored raw results, without
// iterating; a picture too large for the stored results is drawn anew.
#pragma once

// Takes the colour mixing window's values when it is visible, then repaints every pixel of
// the picture size from the stored results (or draws anew above 1024 x 768), then brings the
// controls into line. It leaves the drawing flags alone, so it can run inside a drawing that
// lets the window handle messages. While it repaints it lets through, about every 50 ms,
// the events that are not the user's input (repaints, timers); when a drawing or another
// recolouring runs in there, that one's picture stands and this one ends.
void Recolor();

// What a recolouring takes before it paints: the colour mixing window's thirteen values while
// it is visible, the intensity then shown in the main window's intensity edit. Nothing while
// the window is hidden.
void TakeColorWindowValues();
