#include "picture_file.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "answering_wait.h"
#include "file_icons.h"
#include "regular_file.h"
#include "run_modal.h"

void ReadPicture(const QString& fileName, Bitmap32& into) {
  const auto cannotRead = [&fileName](const QString& why) {
    return PictureError(QString("Cannot read the picture file \"%1\": %2").arg(fileName, why).toStdString());
  };
  // Only a regular file is read: a named pipe or a device is refused without waiting on it.
  std::string why;
  const int fd = OpenRegularFileForReading(QFile::encodeName(fileName).toStdString(), &why);
  if (fd < 0) throw cannotRead(QString::fromStdString(why));
  // Decoding a large picture takes a while: it runs beside the window, which answers
  // meanwhile. The name's extension is the first guess at the format, the content decides
  // otherwise.
  const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
  Bitmap32 loaded;
  RunWhileWindowAnswers([&] {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      throw cannotRead(file.errorString());
    }
    QImageReader reader(&file, format);
    QImage image = reader.read();
    if (image.isNull()) throw cannotRead(reader.errorString());
    // 32-bit RGB already holds an opaque alpha byte (0xFFRRGGBB): it is the bitmap's layout.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
      throw PictureError(QString("Not enough memory for the picture \"%1\"").arg(fileName).toStdString());
    loaded.SetSize(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(loaded.Row(y), image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
  });
  into = std::move(loaded);
}

namespace {

// One output pixel's sources along one axis: `count` source indices from `first`, with weights.
struct Taps {
  int first = 0;
  int count = 0;
  std::vector<float> weights;
};

// Tent-filter taps for every output position along an axis of `from` pixels stretched to `to`.
std::vector<Taps> LinearTaps(int from, int to) {
  std::vector<Taps> taps(to);
  const double ratio = double(from) / to;
  const double radius = std::max(1.0, ratio);
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) * ratio - 0.5;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - radius)) + 1);
    const int hi = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)) - 1);
    Taps& t = taps[i];
    double sum = 0;
    for (int s = lo; s <= hi; ++s) {
      const double w = 1.0 - std::abs(s - centre) / radius;
      if (w > 0) sum += w;
    }
    if (sum <= 0) {  // cannot happen for a centre inside the source; nearest as a fallback
      t.first = std::clamp(static_cast<int>(std::nearbyint(centre)), 0, from - 1);
      t.count = 1;
      t.weights = {1.0f};
      continue;
    }
    t.first = lo;
    t.count = hi - lo + 1;
    for (int s = lo; s <= hi; ++s)
      t.weights.push_back(static_cast<float>(std::max(0.0, 1.0 - std::abs(s - centre) / radius) / sum));
  }
  return taps;
}

uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f)); }

}  // namespace

void StretchOpaque(const Bitmap32& source, Bitmap32& dest, bool linear) {
  if (source.Empty() || dest.Empty()) return;
  const int sw = source.Width(), sh = source.Height(), dw = dest.Width(), dh = dest.Height();
  if (!linear) {
    std::vector<int> xs(dw);
    for (int x = 0; x < dw; ++x) xs[x] = std::min(sw - 1, static_cast<int>((x + 0.5) * sw / dw));
    for (int y = 0; y < dh; ++y) {
      const uint32_t* src = source.Row(std::min(sh - 1, static_cast<int>((y + 0.5) * sh / dh)));
      uint32_t* dst = dest.Row(y);
      for (int x = 0; x < dw; ++x) dst[x] = src[xs[x]];
    }
    return;
  }
  // Rows first into a float buffer (dw x sh, four channels), then columns.
  const std::vector<Taps> across = LinearTaps(sw, dw), down = LinearTaps(sh, dh);
  std::vector<float> rows(static_cast<size_t>(dw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    const uint32_t* src = source.Row(y);
    float* out = &rows[static_cast<size_t>(y) * dw * 4];
    for (int x = 0; x < dw; ++x) {
      const Taps& t = across[x];
      float c[4] = {0, 0, 0, 0};
      for (int k = 0; k < t.count; ++k) {
        const uint32_t p = src[t.first + k];
        const float w = t.weights[k];
        c[0] += w * float(p >> 24);
        c[1] += w * float((p >> 16) & 0xFF);
        c[2] += w * float((p >> 8) & 0xFF);
        c[3] += w * float(p & 0xFF);
      }
      std::memcpy(out + x * 4, c, sizeof c);
    }
  }
  for (int y = 0; y < dh; ++y) {
    const Taps& t = down[y];
    uint32_t* dst = dest.Row(y);
    for (int x = 0; x < dw; ++x) {
      float c[4] = {0, 0, 0, 0};
      for (int k = 0; k < t.count; ++k) {
        const float* in = &rows[(static_cast<size_t>(t.first + k) * dw + x) * 4];
        const float w = t.weights[k];
        for (int ch = 0; ch < 4; ++ch) c[ch] += w * in[ch];
      }
      dst[x] = Channel(c[0]) << 24 | Channel(c[1]) << 16 | Channel(c[2]) << 8 | Channel(c[3]);
    }
  }
}

namespace {
std::function<QString()>& DialogStub() {
  static std::function<QString()> stub;
  return stub;
}
}  // namespace

void SetOpenPictureDialogStub(std::function<QString()> stub) { DialogStub() = std::move(stub); }

QString RunOpenPictureDialog(QWidget* parent) {
  if (DialogStub()) return DialogStub()();
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(format);
  const QString filter = QString("All pictures (%1);;All files (*)").arg(patterns.join(' '));
  QFileDialog dialog(parent, "Open", QString(), filter);
  UseNameOnlyFileIcons(dialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}
