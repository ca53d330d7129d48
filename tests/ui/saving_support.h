// What the saving tests share: files and folders read back whole, the test picture, the
// message boxes' texts, and an answerer for the questions a save asks.
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "bitmap32.h"
#include "parameter_file.h"
#include "ui_test_support.h"

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// Writes each file of `names` into `folder`, holding "old"; false when one cannot be written.
inline bool WriteOldFiles(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    QFile file(folder + "/" + name);
    if (!file.open(QIODevice::WriteOnly) || file.write("old") != 3) return false;
  }
  return true;
}

// Writes a picture of `size` in one colour (0xRRGGBB) to `path`; false when it cannot.
inline bool WriteFilledPicture(const QString& path, QSize size, uint32_t rgb) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(rgb);
  return picture.save(path);
}

// Writes the main window's drawing state, but with iteration limit `limit`, as the parameter
// file `path` (the state stays as it was); the file's text, empty when it cannot be written.
inline std::string WriteParameterFileWithLimit(const QString& path, int32_t limit) {
  TFormulaVars& v = MainForm->State.FormulaVars;
  const int32_t own = v.MaxIterations;
  v.MaxIterations = limit;
  const std::string text = ParameterFileText(MainForm->State);
  v.MaxIterations = own;
  std::string why;
  return WriteParameterFile(QFile::encodeName(path).toStdString(), text, &why) ? text : std::string();
}

inline bool IsBmp(const QByteArray& bytes) { return bytes.startsWith("BM"); }
inline bool IsJpeg(const QByteArray& bytes) { return bytes.startsWith("\xFF\xD8"); }

// A picture of distinct colours. The alpha byte varies too: a save must drop it.
inline uint32_t PatternPixel(int x, int y) {
  const uint32_t alpha = (x % 3 == 0) ? 0x00u : 0x80u;
  return alpha << 24 | ((x * 7) & 255u) << 16 | ((y * 5) & 255u) << 8 | ((x + 3 * y) & 255u);
}

inline void PaintPattern(Bitmap32& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, PatternPixel(x, y));
}

// Every entry of a folder, hidden ones included (a temporary file left behind shows), with
// what it holds: a file's bytes, or the kind of anything else (which is never opened).
inline QMap<QString, QByteArray> FolderSnapshot(const QString& folder) {
  QMap<QString, QByteArray> entries;
  const QDir dir(folder);
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    if (entry.isSymLink()) {
      entries[entry.fileName()] = "link to " + entry.symLinkTarget().toUtf8();
    } else if (entry.isFile()) {
      entries[entry.fileName()] = ReadAll(entry.filePath());
    } else {
      entries[entry.fileName()] = entry.isDir() ? "folder" : "special";
    }
  }
  return entries;
}

// Messages shown since the last clear, without their titles.
inline QStringList MessageTexts() {
  QStringList texts;
  for (const QString& m : Messages()) texts.append(m.section('|', 1));
  return texts;
}

// Answers every message box that opens while it lives with `answer` (or with what `choose`
// gives for the box's text), by a click on that button, and keeps the texts the boxes showed.
// `meanwhile` runs while each box is open, before the answer, as a timer or command handled in
// the box's message loop would.
class BoxAnswerer {
 public:
  using Chooser = std::function<QMessageBox::StandardButton(const QString& text)>;

  explicit BoxAnswerer(QMessageBox::StandardButton answer, std::function<void()> meanwhile = nullptr)
      : BoxAnswerer(Chooser([answer](const QString&) { return answer; }), std::move(meanwhile)) {}

  explicit BoxAnswerer(Chooser choose, std::function<void()> meanwhile = nullptr) {
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [this, choose, meanwhile] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      texts.append(box->text());
      if (meanwhile) meanwhile();
      if (QAbstractButton* button = box->button(choose(box->text()))) {
        QTest::mouseClick(button, Qt::LeftButton);
      } else {
        box->reject();
      }
    });
    poll_.start();
  }
  QStringList texts;

 private:
  QTimer poll_;
};
