// A plain 32-bit bitmap: one uint32 per pixel, alpha in the top byte, then red, green, blue.
// The engine draws into it without Qt; the image view shows it (opaque, as the engine writes
// alpha 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

class Bitmap32 {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // New size; every pixel becomes `fill`. Sizes below 1 give an empty bitmap.
  void SetSize(int width, int height, uint32_t fill = 0);
  void Clear(uint32_t fill);

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The pixel (x, y), which must lie inside the bitmap.
  uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, uint32_t value) { pixels_[Index(x, y)] = value; }
  // Writes only inside the bitmap.
  void SetPixelSafe(int x, int y, uint32_t value) {
    if (Contains(x, y)) SetPixel(x, y, value);
  }

  uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  uint32_t* Bits() { return pixels_.data(); }
  const uint32_t* Bits() const { return pixels_.data(); }

 private:
  std::size_t Index(int x, int y) const {
#ifdef _GLIBCXX_ASSERTIONS
    // Checked builds (the tests): a pixel outside the bitmap is a caller's fault, also where
    // its index would still fall inside the storage.
    if (!Contains(x, y)) std::abort();
#endif
    return static_cast<std::size_t>(y) * width_ + x;
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};
