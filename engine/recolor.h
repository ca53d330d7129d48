// Recolouring: a colour change repaints the picture from the stored raw results, without
// iterating; a picture too large for the stored results is drawn anew.
#pragma once

// Takes the colour mixing window's values when it is visible, then repaints every pixel of
// the picture size from the stored results (or draws anew above 1024 x 768), then brings the
// controls into line. It processes no messages and leaves the drawing flags alone, so it can
// run inside a drawing that lets the window handle messages.
void Recolor();
