// The file commands of the main window: saving the picture as a 24-bit BMP or a JPEG file
// (chosen by the name's extension) with a parameter file beside it, and choosing a parameter
// file for the start timer to load.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <string_view>

#include "answering_wait.h"
#include "bitmap32.h"
#include "file_icons.h"
#include "main_form.h"
#include "message_box.h"
#include "parameter_file.h"
#include "replace_file.h"
#include "run_modal.h"
#include "start_or_load.h"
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

// Whether a file in `folder` other than the picture `namePart` and the parameter file itself
// has the parameter file `paramName` by the same rule (pic.bmp or pic.png for pic.qmz when
// pic.jpg is saved): then that parameter file may be the other picture's.
bool AnotherFileHasTheParameterFile(const QString& folder, const QString& namePart, const QString& paramName) {
  const QStringList names =
      QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    if (name != namePart && name != paramName && ParameterFileName(name) == paramName) return true;
  }
  return false;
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

// `image` encoded as a file in `format` ("jpeg" or "bmp"); empty, with `why` set, when it
// cannot be encoded.
QByteArray EncodePicture(const QImage& image, const char* format, int quality, bool progressive, QString& why) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality > 0) writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  if (writer.write(image)) return bytes;
  why = writer.errorString();
  return QByteArray();
}

QString CannotSavePicture(const QString& path, const QString& why) {
  return "Cannot save the picture " + path + ": " + why;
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
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

QString RunOpenDialog(QWidget* parent) {
  QFileDialog dialog(parent);
  UseNameOnlyFileIcons(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({"Palvor Parameter Files (*.qmz)"});
  if (!DialogFolder().isEmpty()) dialog.setDirectory(DialogFolder());
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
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
  const bool isJpeg = test == ".JPG";
  const bool writesPicture = isJpeg || test == ".BMP";
  const QString paramName = ParameterFileName(namePart);
  const QString paramPath = folder + "/" + paramName;

  // What cannot be saved is said before anything is written or asked, whatever the extension:
  // an empty picture (when one is to be written), and a name that belongs to something other
  // than a regular file (a named pipe, a device, a folder, a link to nothing), looked at
  // without opening it. Whether a file may be written shows when it is written: a read-only
  // parameter file of another picture is still asked about, and No saves the picture all the
  // same.
  const QString problem = writesPicture && ViewBitmap().Empty()
                              ? QString("the picture is empty")
                              : QString::fromStdString(FileKindProblem(LocalPath(path)));
  if (!problem.isEmpty()) {
    ShowMessage(CannotSavePicture(path, problem).toStdString());
    return;
  }
  if (const std::string problem = FileKindProblem(LocalPath(paramPath)); !problem.empty()) {
    ShowMessage(ParameterFileWriteError(paramPath.toStdString(), problem));
    return;
  }

  // The picture and its parameters, taken together now: whatever runs inside a message box
  // below cannot make them describe two states. The picture is the view bitmap as it stands
  // (a save during a drawing saves what is drawn so far), without the layers above it, at
  // the bitmap's own size.
  const std::string parameters = ParameterFileText(State);
  QByteArray picture;
  if (writesPicture) {
    // Encoding a large picture takes a while: it runs on a copy, beside the window, which
    // answers meanwhile.
    const QImage copy = Picture24(ViewBitmap());
    const int quality = isJpeg ? JpegQualitySetting : 0;
    const bool progressive = isJpeg && JpegProgressive != 0;
    QString why;
    RunWhileWindowAnswers([&] { picture = EncodePicture(copy, isJpeg ? "jpeg" : "bmp", quality, progressive, why); });
    if (picture.isEmpty()) {
      ShowMessage(CannotSavePicture(path, why).toStdString());
      return;
    }
  }
  if (!writesPicture) ShowMessage((UnknownExtensionText + test).toStdString());

  // The parameter file beside the picture, also when no picture is written. The user has
  // agreed in the save dialog to replace a file of the chosen name, and so its parameter file
  // when the chosen name is that file itself, or when it is a picture that is written and no
  // other file in the folder has the same parameter file (pic.jpg alone with pic.qmz). Any
  // other existing one (pic.qmz of pic.bmp when pic.jpg is saved, or that of a picture that is
  // not written) is replaced only when the user says so. The question comes before anything
  // is written.
  const bool chosenIsParameterFile = namePart == paramName;
  const bool replacesOwnParameterFile =
      writesPicture && file.exists() && !AnotherFileHasTheParameterFile(folder, namePart, paramName);
  const bool writesParameters = chosenIsParameterFile || replacesOwnParameterFile || !QFileInfo::exists(paramPath) ||
                                AskYesNo(this, paramName + " already exists. Replace it?");

  // Each file is replaced only by a new one written whole, so a failure (a full disk) keeps
  // the old one as it was.
  bool saved = false;
  if (writesPicture) {
    std::string why;
    if (!ReplaceFileWhole(LocalPath(path), std::string_view(picture.constData(), picture.size()), &why)) {
      // Nothing more happens: the caption stays and no parameter file is written.
      ShowMessage(CannotSavePicture(path, QString::fromStdString(why)).toStdString());
      return;
    }
    saved = true;
  }

  SetCaption(namePart.toStdString());

  if (writesParameters) {
    std::string why;
    if (WriteParameterFile(LocalPath(paramPath), parameters, &why)) {
      saved = true;
    } else {
      ShowMessage(ParameterFileWriteError(paramPath.toStdString(), why));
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
  // The start timer's next tick reads the file and draws it.
  ChooseParameterFile(path.toStdString());
  Timer1->SetEnabled(true);
}
