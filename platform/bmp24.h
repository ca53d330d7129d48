// A Bitmap32 as the bytes of a 24-bit BMP file: rows bottom-up, each padded to 4 bytes,
// 72 dpi. The alpha byte is dropped (the engine writes alpha 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bitmap32.h"

inline std::vector<uint8_t> EncodeBmp24(const Bitmap32& b) {
  const int w = b.Width(), h = b.Height();
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(h);
  std::vector<uint8_t> out(54 + dataBytes, 0);
  auto put16 = [&](size_t at, uint16_t x) { out[at] = x & 0xFF, out[at + 1] = x >> 8; };
  auto put32 = [&](size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) out[at + i] = (x >> (8 * i)) & 0xFF;
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, 54 + dataBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, dataBytes);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out.data() + 54 + static_cast<size_t>(h - 1 - y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = b.Pixel(x, y);
      row[3 * x + 0] = p & 0xFF;          // blue
      row[3 * x + 1] = (p >> 8) & 0xFF;   // green
      row[3 * x + 2] = (p >> 16) & 0xFF;  // red
    }
  }
  return out;
}
