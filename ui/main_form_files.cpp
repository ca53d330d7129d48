// The file commands of the main window: saving the picture as a 24-bit BMP or a JPEG file
// (chosen by the name's extension) with a parameter file beside it, and choosing a parameter
// file for the start timer to load.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <unistd.h>

#include "bitmap32.h"
#include "file_icons.h"
#include "main_form.h"
#include "message_box.h"
#include "parameter_file.h"
#include "regular_file.h"
#include "timer.h"

namespace {

constexpr char UnknownExtensionText[] = "Unkown File extension: = ";

// The folder the file dialogs open in: that of the file last chosen in either of them.
QString& DialogFolder() {
  static QString folder;
  return folder;
}

// The text after the last path separator.
QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// What decides the picture's format: the name's extension from its last dot (the dot
// included, empty without one), in upper case, cut to its first four characters. So
// "pic.Jpg" gives ".JPG", "pic.jpeg" ".JPE" and "pic.jpgx" ".JPG".
QString ExtensionTest(const QString& namePart) {
  const qsizetype dot = namePart.lastIndexOf('.');
  if (dot < 0) return QString();
  return namePart.mid(dot).toUpper().left(4);
}

// The parameter file's name: the picture's name less its last three characters, plus "qmz"
// (pic.jpg gives pic.qmz, pic.jpeg pic.jqmz). A name shorter than three characters keeps
// all of them.
QString ParameterFileName(const QString& namePart) {
  const QString base = namePart.size() >= 3 ? namePart.left(namePart.size() - 3) : namePart;
  return base + "qmz";
}

// The picture at 24 bits per pixel: red, green and blue of each pixel of the view bitmap,
// its alpha byte dropped (the engine writes 0 there; the picture is shown opaque).
QImage Picture24(const Bitmap32& bitmap) {
  if (bitmap.Empty()) return QImage();
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint32_t* in = bitmap.Row(y);
    uchar* out = image.scanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t pixel = in[x];
      *out++ = static_cast<uchar>(pixel >> 16);
      *out++ = static_cast<uchar>(pixel >> 8);
      *out++ = static_cast<uchar>(pixel);
    }
  }
  return image;
}

// The path as the file system takes it.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Writes `image` to `path` in `format` ("jpeg" or "bmp"), whatever the name's extension.
// Empty when written, else why it was not. Only a regular file is written or replaced: a
// named pipe or a device of that name is refused without waiting on it.
QString WritePicture(const QImage& image, const QString& path, const char* format, int quality,
                     bool progressive) {
  std::string why;
  const int fd = OpenRegularFileForWriting(LocalPath(path), &why);
  if (fd < 0) return QString::fromStdString(why);
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return file.errorString();
  }
  QImageWriter writer(&file, format);
  if (quality > 0) writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  if (writer.write(image)) return QString();
  return writer.errorString();
}

QString RunSavePictureDialog(QWidget* parent, const QString& proposedName) {
  QFileDialog dialog(parent);
  UseNameOnlyFileIcons(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({"JPEG Image File (*.jpg)", "Bitmaps (*.bmp)"});
  dialog.setDefaultSuffix("jpg");  // appended to a typed name without extension
  if (!DialogFolder().isEmpty()) dialog.setDirectory(DialogFolder());
  dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

QString RunOpenDialog(QWidget* parent) {
  QFileDialog dialog(parent);
  UseNameOnlyFileIcons(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({"Palvor Parameter Files (*.qmz)"});
  if (!DialogFolder().isEmpty()) dialog.setDirectory(DialogFolder());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TMainForm::SaveToFileClick() {
  const QString proposed = FileNamePart(windowTitle());
  const QString chosen = SavePictureDialog1 ? SavePictureDialog1(proposed) : RunSavePictureDialog(this, proposed);
  if (chosen.isEmpty()) return;
  const QFileInfo file(chosen);
  const QString path = file.absoluteFilePath();
  const QString namePart = FileNamePart(path);
  const QString folder = file.absolutePath();
  const QString test = ExtensionTest(namePart);
  const bool writesPicture = test == ".JPG" || test == ".BMP";

  // The parameter file beside the picture, also when no picture is written. A file of the
  // chosen name is one the user has just agreed to replace (the save dialog asks), and the
  // parameter file of that picture goes with it; any other one (pic.qmz of pic.bmp when
  // pic.jpg is saved, or that of a picture that is not written) is replaced only when the
  // user says so. The question comes before anything is written.
  const QString paramName = ParameterFileName(namePart);
  const QString paramPath = folder + "/" + paramName;
  const bool replacesChosenPicture = writesPicture && file.exists();
  const bool writesParameters = replacesChosenPicture || !QFileInfo(paramPath).isFile() ||
                                AskYesNo(this, paramName + " already exists. Replace it?");

  // The picture and its parameters, taken together now: whatever runs inside a message box
  // below cannot make them describe two states. The picture is the view bitmap as it stands
  // (a save during a drawing saves what is drawn so far), without the layers above it, at
  // the bitmap's own size.
  const QImage picture = writesPicture ? Picture24(ViewBitmap()) : QImage();
  const std::string parameters = ParameterFileText(State);
  bool saved = false;

  if (writesPicture) {
    const QString error = test == ".JPG"
                              ? WritePicture(picture, path, "jpeg", JpegQualitySetting, JpegProgressive != 0)
                              : WritePicture(picture, path, "bmp", 0, false);
    if (!error.isEmpty()) {
      // Nothing more happens: the caption stays and no parameter file is written.
      ShowMessage(("Cannot save the picture " + path + ": " + error).toStdString());
      return;
    }
    saved = true;
  } else {
    ShowMessage((UnknownExtensionText + test).toStdString());
  }

  SetCaption(namePart.toStdString());

  if (writesParameters) {
    if (WriteParameterFile(LocalPath(paramPath), parameters)) {
      saved = true;
    } else {
      ShowMessage(ParameterFileWriteError(paramPath.toStdString()));
    }
  }

  // The dialogs open where something was saved last, never in a folder where saving failed.
  if (saved) DialogFolder() = folder;
}

void TMainForm::LoadFromParameterFile1Click() {
  const QString chosen = OpenDialog1 ? OpenDialog1() : RunOpenDialog(this);
  if (chosen.isEmpty()) return;
  const QString path = QFileInfo(chosen).absoluteFilePath();
  DialogFolder() = QFileInfo(path).absolutePath();
  // The start timer's next tick reads the file named in the caption and draws it.
  SetTitle("PARAM");
  SetCaption(path.toStdString());
  Timer1->SetEnabled(true);
}
