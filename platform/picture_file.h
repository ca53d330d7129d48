// Pictures from files, the dialog that chooses them, and the bitmap operations the layers need
// (stretching one bitmap onto another, intensity).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "bitmap32.h"

class QWidget;

// A picture file that could not be read; what() is the message for the error box.
struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a picture file in any format Qt reads into `into`, which takes the picture's size and
// pixels ($AARRGGBB, not premultiplied; alpha $FF where the picture has none). A file that
// cannot be read throws PictureError and leaves `into` as it was.
void ReadPicture(const QString& fileName, Bitmap32& into);

// Stretches the whole of `source` onto the whole of `dest` (which keeps its size), copying
// every channel as it is, alpha included (opaque mode). Nearest pixel, or a linear (tent)
// filter that averages when shrinking.
void StretchOpaque(const Bitmap32& source, Bitmap32& dest, bool linear);

// The intensity of a pixel's red, green and blue bytes: (61 R + 174 G + 21 B) div 256.
inline uint32_t PixelIntensity(uint32_t pixel) {
  const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return (61 * r + 174 * g + 21 * b) >> 8;
}

// The file-open dialog for pictures, with the formats Qt reads: the chosen file's name, empty
// when cancelled.
QString RunOpenPictureDialog(QWidget* parent);
// Tests answer the dialog instead of showing it; an empty function restores the dialog.
void SetOpenPictureDialogStub(std::function<QString()> stub);
