/*
 * Sizes and fills the pixel store, keeping the vector's length equal to width times height, zero
 * when empty.
 */
#include "bitmap32.h"

#include <algorithm>

void Bitmap32::SetSize(int width, int height, uint32_t fill) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, fill);
}

void Bitmap32::Clear(uint32_t fill) { std::fill(pixels_.begin(), pixels_.end(), fill); }
