// Saving pictures (24-bit BMP or JPEG by the extension, the parameter file beside them), the
// JPEG options window, and loading a parameter file through the start timer.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <optional>

#include "bitmap32.h"
#include "engine_unit_state.h"
#include "jpg_unit.h"
#include "list_form.h"
#include "number_format.h"
#include "parameter_file.h"
#include "picture_file.h"
#include "saving_support.h"
#include "spin_edit.h"
#include "timer.h"
#include "ui_test_support.h"
#include "../file_size_limit.h"
#include "../named_pipe.h"
#include "../opened_files.h"

namespace {

QAction* Item(const char* name) {
  auto* item = MainForm->findChild<QAction*>(name);
  if (!item) qFatal("no menu item %s", name);
  return item;
}

// Whether the JPEG data holds the marker FF `code` (inside the entropy-coded data an FF is
// always followed by 00 or a restart code, so only real markers match).
bool HasMarker(const QByteArray& bytes, unsigned char code) {
  const char marker[2] = {'\xFF', static_cast<char>(code)};
  return bytes.contains(QByteArray(marker, 2));
}

// The 64 entries of the first quantisation table (8-bit precision) of a JPEG file.
QList<int> FirstQuantTable(const QByteArray& bytes) {
  const qsizetype at = bytes.indexOf(QByteArray("\xFF\xDB", 2));
  QList<int> table;
  if (at < 0 || at + 5 + 64 > bytes.size()) return table;
  for (int i = 0; i < 64; ++i) table.append(static_cast<unsigned char>(bytes[at + 5 + i]));
  return table;
}

quint16 Le16(const QByteArray& b, int at) {
  return static_cast<quint16>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
qint32 Le32(const QByteArray& b, int at) {
  return static_cast<qint32>(Le16(b, at) | static_cast<quint32>(Le16(b, at + 2)) << 16);
}

}  // namespace

class SavingTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir_;
  QString chosen_;               // what the save dialog "chooses"; empty = cancelled
  QStringList proposed_;         // names the save dialog was asked to propose
  QString opened_;               // what the open dialog "chooses"

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }

  // Runs the save command with the dialog choosing `name` in the test folder.
  void SaveAs(const QString& name) {
    chosen_ = name.isEmpty() ? QString() : Path(name);
    MainForm->SaveToFileClick();
  }

  static void QuietTimers() {
    MainForm->Timer4->SetEnabled(false);
    MainForm->Timer5->SetEnabled(false);
  }

  // Loads `path` through the load command and waits for the load's drawing to end.
  static bool LoadAndWait(const QString& path, QString* openedSlot) {
    auto* f = Recorder();
    *openedSlot = path;
    const int before = f->Drawings();
    f->LoadFromParameterFile1Click();
    const bool done = QTest::qWaitFor(
        [&] { return f->Drawings() > before && f->State.Busy == 0 && !f->Timer1->Enabled(); }, 10000);
    QuietTimers();
    return done;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.emplace().isValid()); }
  void init() {
    QVERIFY(CreateSettledWindows());
    MainForm->SavePictureDialog1 = [this](const QString& proposed) {
      proposed_.append(proposed);
      return chosen_;
    };
    MainForm->OpenDialog1 = [this] { return opened_; };
    QuietTimers();
    proposed_.clear();
    EmptyFolder(dir_->path());
    MainForm->JpegQualitySetting = 85;
    MainForm->JpegProgressive = -1;
    PaintPattern(MainForm->ViewBitmap());
  }
  void cleanup() { DestroyAppWindows(); }

  void WithoutTheOptionsWindowJpegIsProgressiveAtQuality85() {
    // The creation's settings, before any "OK" of the options window.
    auto* f = Recorder();
    QCOMPARE(f->JpegQualitySetting, 85);
    QCOMPARE(f->JpegProgressive, -1);
    SaveAs("first.jpg");
    const QByteArray bytes = ReadAll(Path("first.jpg"));
    QVERIFY(IsJpeg(bytes));
    QVERIFY(HasMarker(bytes, 0xC2));   // progressive
    QVERIFY(!HasMarker(bytes, 0xC0));  // not baseline
    // Quality 85 scales the standard luminance table (16, 11, 10, ...) by 30 %.
    const QList<int> table = FirstQuantTable(bytes);
    QCOMPARE(table.size(), 64);
    QCOMPARE(table[0], 5);  // (16 * 30 + 50) / 100
    QVERIFY(Messages().isEmpty());
  }

  void BmpIs24BitWithThePicturesPixelsAndTheParameterFileBesideIt() {
    auto* f = Recorder();
    const Bitmap32& bitmap = f->ViewBitmap();
    QCOMPARE(bitmap.Width(), f->State.FormulaVars.PicWidth);
    chosen_.clear();
    f->SaveBtn->click();  // the side toolbar's button runs the same command (cancelled here)
    QCOMPARE(proposed_.size(), 1);
    chosen_ = Path("pic.bmp");
    f->SaveToFileClick();
    const QByteArray bytes = ReadAll(Path("pic.bmp"));
    QVERIFY(IsBmp(bytes));
    QCOMPARE(Le32(bytes, 18), bitmap.Width());
    QCOMPARE(std::abs(Le32(bytes, 22)), bitmap.Height());
    QCOMPARE(Le16(bytes, 28), quint16(24));  // bits per pixel
    QImage read(Path("pic.bmp"));
    QCOMPARE(read.size(), QSize(bitmap.Width(), bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); y += 7)
      for (int x = 0; x < bitmap.Width(); x += 5)
        QCOMPARE(read.pixel(x, y) & 0xFFFFFFu, PatternPixel(x, y) & 0xFFFFFFu);
    QCOMPARE(read.pixel(bitmap.Width() - 1, bitmap.Height() - 1) & 0xFFFFFFu,
             PatternPixel(bitmap.Width() - 1, bitmap.Height() - 1) & 0xFFFFFFu);
    QCOMPARE(f->windowTitle(), QString("pic.bmp"));
    // The parameter file is the state written by the engine's writer, 190 lines.
    const QByteArray params = ReadAll(Path("pic.qmz"));
    QCOMPARE(params, QByteArray::fromStdString(FormatParameterFile(f->State, DecimalSeparator())));
    QCOMPARE(params.count("\r\n"), 190);
    QVERIFY(params.startsWith("Palvor\r\n"));
    QVERIFY(Messages().isEmpty());
  }

  void TheExtensionDecidesFormatMessageAndParameterFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");   // "jpeg", "bmp" or "" for no picture
    QTest::addColumn<QString>("test");     // the extension test shown, when unknown
    QTest::addColumn<QString>("paramName");
    QTest::newRow("pic.jpg") << "pic.jpg" << "jpeg" << "" << "pic.qmz";
    QTest::newRow("PIC.JPG") << "PIC.JPG" << "jpeg" << "" << "PIC.qmz";
    QTest::newRow("pic.Jpg") << "pic.Jpg" << "jpeg" << "" << "pic.qmz";
    QTest::newRow("pic.jpgx") << "pic.jpgx" << "jpeg" << "" << "pic.jqmz";
    QTest::newRow("pic.BMP") << "pic.BMP" << "bmp" << "" << "pic.qmz";
    QTest::newRow("pic.Bmp") << "pic.Bmp" << "bmp" << "" << "pic.qmz";
    QTest::newRow("two.dots.bmp") << "two.dots.bmp" << "bmp" << "" << "two.dots.qmz";
    QTest::newRow("pic.jpeg") << "pic.jpeg" << "" << ".JPE" << "pic.jqmz";
    QTest::newRow("pic.png") << "pic.png" << "" << ".PNG" << "pic.qmz";
    QTest::newRow("pic.txt") << "pic.txt" << "" << ".TXT" << "pic.qmz";
    QTest::newRow("pic.jp") << "pic.jp" << "" << ".JP" << "picqmz";
    QTest::newRow("bmp.") << "bmp." << "" << "." << "bqmz";
    QTest::newRow("no extension") << "picture" << "" << "" << "pictqmz";
    QTest::newRow("three characters") << "abc" << "" << "" << "qmz";
    QTest::newRow("two characters") << "ab" << "" << "" << "abqmz";
  }
  void TheExtensionDecidesFormatMessageAndParameterFileName() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, test);
    QFETCH(QString, paramName);
    auto* f = Recorder();
    SaveAs(name);
    const QByteArray bytes = ReadAll(Path(name));
    if (format == "jpeg") {
      QVERIFY(IsJpeg(bytes));
      QVERIFY(Messages().isEmpty());
    } else if (format == "bmp") {
      QVERIFY(IsBmp(bytes));
      QVERIFY(Messages().isEmpty());
    } else {
      QVERIFY(!QFile::exists(Path(name)));
      QCOMPARE(MessageTexts(), QStringList{"Unkown File extension: = " + test});
    }
    QCOMPARE(f->windowTitle(), name);
    QVERIFY2(QFile::exists(Path(paramName)), qPrintable(paramName));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files).size(), format.isEmpty() ? 1 : 2);
  }

  void TheDialogProposesTheCaptionsFileNameAndCancelChangesNothing() {
    auto* f = Recorder();
    f->SetCaption(dir_->path().toStdString() + "/sub/earlier.jpg");
    SaveAs(QString());  // cancelled
    QCOMPARE(proposed_, QStringList{"earlier.jpg"});
    QCOMPARE(f->windowTitle(), dir_->path() + "/sub/earlier.jpg");
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(Messages().isEmpty());
    // After a save the caption, and so the next proposal, is the picture's name.
    SaveAs("next.bmp");
    Item("SaveToFile")->trigger();
    QCOMPARE(proposed_, (QStringList{"earlier.jpg", "earlier.jpg", "next.bmp"}));
  }

  // The parameter file of another picture of the same name is replaced only when the user
  // says so; the picture is saved either way. A file of the chosen name was confirmed in the
  // save dialog, and its parameter file goes with it unasked only when no other file in the
  // folder has that parameter file by the name rule (pic.jpeg has pic.jqmz, so it does not).
  void ReplacingAnotherPicturesParameterFileIsAsked_data() {
    QTest::addColumn<QStringList>("present");  // files there before, each holding "old"
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<QString>("paramName");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QStringList>("shownFirst");  // messages shown before the question
    const QString pic = "pic.qmz already exists. Replace it?";
    const QStringList none;
    const int no = QMessageBox::No, yes = QMessageBox::Yes;
    QTest::newRow("beside pic.bmp, No") << QStringList{"pic.bmp", "pic.qmz"} << "pic.jpg" << no << pic << "pic.qmz"
                                        << true << none;
    QTest::newRow("beside pic.bmp, Yes") << QStringList{"pic.bmp", "pic.qmz"} << "pic.jpg" << yes << pic << "pic.qmz"
                                         << false << none;
    QTest::newRow("re-saved beside pic.bmp, No") << QStringList{"pic.jpg", "pic.bmp", "pic.qmz"} << "pic.jpg" << no
                                                 << pic << "pic.qmz" << true << none;
    QTest::newRow("re-saved beside pic.bmp, Yes") << QStringList{"pic.jpg", "pic.bmp", "pic.qmz"} << "pic.jpg" << yes
                                                  << pic << "pic.qmz" << false << none;
    QTest::newRow("re-saved beside pic.png, No") << QStringList{"pic.jpg", "pic.png", "pic.qmz"} << "pic.jpg" << no
                                                 << pic << "pic.qmz" << true << none;
    QTest::newRow("bmp re-saved beside pic.jpg, No") << QStringList{"pic.bmp", "pic.jpg", "pic.qmz"} << "pic.bmp"
                                                     << no << pic << "pic.qmz" << true << none;
    QTest::newRow("unknown extension, No")
        << QStringList{"ext.qmz"} << "ext.png" << no << "ext.qmz already exists. Replace it?" << "ext.qmz" << true
        << QStringList{"Unkown File extension: = .PNG"};
    // The dialog confirmed replacing ext.png, but no PNG is written: ext.qmz is another
    // picture's.
    QTest::newRow("unknown extension over an existing file, No")
        << QStringList{"ext.png", "ext.bmp", "ext.qmz"} << "ext.png" << no << "ext.qmz already exists. Replace it?"
        << "ext.qmz" << true << QStringList{"Unkown File extension: = .PNG"};
    QTest::newRow("pic.jpeg, Yes") << QStringList{"pic.jqmz"} << "pic.jpeg" << yes
                                   << "pic.jqmz already exists. Replace it?" << "pic.jqmz" << false
                                   << QStringList{"Unkown File extension: = .JPE"};
    QTest::newRow("re-saved alone") << QStringList{"pic.jpg", "pic.qmz"} << "pic.jpg" << no << "" << "pic.qmz"
                                    << false << none;
    QTest::newRow("re-saved beside pic.jpeg") << QStringList{"pic.jpg", "pic.jpeg", "pic.qmz"} << "pic.jpg" << no
                                              << "" << "pic.qmz" << false << none;
    QTest::newRow("no parameter file yet") << QStringList{"pic.bmp"} << "pic.jpg" << no << "" << "pic.qmz" << false
                                           << none;
  }
  void ReplacingAnotherPicturesParameterFileIsAsked() {
    QFETCH(QStringList, present);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, paramName);
    QFETCH(bool, kept);
    QFETCH(QStringList, shownFirst);
    auto* f = Recorder();
    QVERIFY(WriteOldFiles(dir_->path(), present));
    f->SetCaption("before");
    // While the question is open: what was shown before it, and whether anything was written.
    QStringList shownBeforeQuestion;
    QMap<QString, QByteArray> folderAtQuestion;
    const QMap<QString, QByteArray> before = FolderSnapshot(dir_->path());
    {
      BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer), [&] {
        shownBeforeQuestion = MessageTexts();
        folderAtQuestion = FolderSnapshot(dir_->path());
      });
      chosen_ = Path(name);  // what the save dialog chooses
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      QCOMPARE(answerer.texts, question.isEmpty() ? QStringList() : QStringList{question});
    }
    if (!question.isEmpty()) {
      QCOMPARE(shownBeforeQuestion, shownFirst);
      QCOMPARE(folderAtQuestion, before);  // the question comes before anything is written
    }
    QCOMPARE(MessageTexts(), shownFirst);
    QCOMPARE(f->windowTitle(), name);
    // The picture and the parameter file as said; every other file as it was.
    QMap<QString, QByteArray> after = FolderSnapshot(dir_->path());
    QMap<QString, QByteArray> others = before;
    if (name.endsWith(".jpg")) QVERIFY(IsJpeg(after.take(name)));
    if (name.endsWith(".bmp")) QVERIFY(IsBmp(after.take(name)));
    others.remove(name);
    others.remove(paramName);
    if (!name.endsWith(".jpg") && !name.endsWith(".bmp") && before.contains(name)) {
      QCOMPARE(after.take(name), before.value(name));  // no picture written
    }
    QCOMPARE(after.take(paramName),
             kept ? QByteArray("old") : QByteArray::fromStdString(FormatParameterFile(f->State, DecimalSeparator())));
    QCOMPARE(after, others);
  }

  // Whatever runs while the replace question is open (here a drawing at another iteration
  // limit) cannot split the pair: the picture and its parameter file describe one state.
  void ThePictureAndItsParameterFileDescribeOneState() {
    auto* f = Recorder();
    QVERIFY(WriteOldFiles(dir_->path(), {"pic.jpg", "pic.qmz"}));
    const int32_t limit = f->State.FormulaVars.MaxIterations;
    const QByteArray paramsBefore = QByteArray::fromStdString(FormatParameterFile(f->State, DecimalSeparator()));
    const Bitmap32 bitmapBefore = f->ViewBitmap();
    BoxAnswerer answerer(QMessageBox::Yes, [f, limit] {
      f->State.FormulaVars.MaxIterations = limit + 10;
      Bitmap32& bitmap = f->ViewBitmap();
      for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, 0x00FF00FFu ^ PatternPixel(x, y));
    });
    SaveAs("pic.bmp");
    QCOMPARE(answerer.texts, QStringList{"pic.qmz already exists. Replace it?"});
    const QByteArray params = ReadAll(Path("pic.qmz"));
    const QImage saved(Path("pic.bmp"));
    QVERIFY(!saved.isNull());
    const QByteArray paramsAfter = QByteArray::fromStdString(FormatParameterFile(f->State, DecimalSeparator()));
    QVERIFY(paramsAfter != paramsBefore);
    QVERIFY(params == paramsBefore || params == paramsAfter);
    const Bitmap32& expected = params == paramsBefore ? bitmapBefore : f->ViewBitmap();
    for (int y = 0; y < expected.Height(); y += 3)
      for (int x = 0; x < expected.Width(); x += 3)
        QCOMPARE(saved.pixel(x, y) & 0xFFFFFFu, expected.Pixel(x, y) & 0xFFFFFFu);
    f->State.FormulaVars.MaxIterations = limit;
  }

  // Through the real save dialog, which asks whether to replace the chosen file: that answer
  // stands for the chosen name, and for its parameter file when no other file in the folder has
  // the same one, or when the chosen name is the parameter file itself (the extension message
  // shows, nothing more is asked). pic.qmz beside pic.bmp is asked about all the same.
  void ConfirmingTheReplacementInTheDialogAsksNoMore_data() {
    QTest::addColumn<QStringList>("present");  // files there before, each holding "old"
    QTest::addColumn<QString>("name");         // typed in the dialog
    QTest::addColumn<QString>("question");     // asked after the dialog, answered No; empty: none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("paramName");
    QTest::addColumn<bool>("kept");
    QTest::newRow("pic.jpg alone") << QStringList{"pic.jpg", "pic.qmz"} << "pic.jpg" << "" << QStringList()
                                   << "pic.qmz" << false;
    QTest::newRow("pic.jpg beside pic.bmp")
        << QStringList{"pic.jpg", "pic.bmp", "pic.qmz"} << "pic.jpg" << "pic.qmz already exists. Replace it?"
        << QStringList() << "pic.qmz" << true;
    const QStringList qmzExtension{"Unkown File extension: = .QMZ"};
    QTest::newRow("the parameter file's own name") << QStringList{"z17.qmz"} << "z17.qmz" << "" << qmzExtension
                                                   << "z17.qmz" << false;
    QTest::newRow("the parameter file's own name beside z17.jpg")
        << QStringList{"z17.jpg", "z17.qmz"} << "z17.qmz" << "" << qmzExtension << "z17.qmz" << false;
  }
  void ConfirmingTheReplacementInTheDialogAsksNoMore() {
    QFETCH(QStringList, present);
    QFETCH(QString, name);
    QFETCH(QString, question);
    QFETCH(QStringList, messages);
    QFETCH(QString, paramName);
    QFETCH(bool, kept);
    auto* f = Recorder();
    QVERIFY(WriteOldFiles(dir_->path(), present));
    f->SetCaption("before");
    const QMap<QString, QByteArray> before = FolderSnapshot(dir_->path());
    const auto hook = f->SavePictureDialog1;
    f->SavePictureDialog1 = nullptr;
    DialogAnswer<QFileDialog> saveDialog([this, name](QFileDialog* dialog) {
      dialog->setDirectory(dir_->path());
      auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!nameEdit) {
        dialog->reject();
        return;
      }
      nameEdit->setText(name);
      // Its Save button, which first asks whether to replace the file.
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      QAbstractButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
      if (save) {
        QTest::mouseClick(save, Qt::LeftButton);
      } else {
        dialog->reject();
      }
    });
    {
      // Yes to the dialog's question, No to the row's question.
      BoxAnswerer answerer(
          [&question](const QString& text) { return text == question ? QMessageBox::No : QMessageBox::Yes; });
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      f->SavePictureDialog1 = hook;
      QVERIFY(saveDialog.Answered());
      QCOMPARE(answerer.texts.size(), question.isEmpty() ? 1 : 2);
      QVERIFY2(answerer.texts[0].contains(name) && answerer.texts[0] != question, qPrintable(answerer.texts[0]));
      if (!question.isEmpty()) QCOMPARE(answerer.texts[1], question);
    }
    QCOMPARE(MessageTexts(), messages);
    QCOMPARE(f->windowTitle(), name);
    QMap<QString, QByteArray> after = FolderSnapshot(dir_->path());
    QMap<QString, QByteArray> others = before;
    others.remove(name);
    others.remove(paramName);
    if (name.endsWith(".jpg")) QVERIFY(IsJpeg(after.take(name)));
    QCOMPARE(after.take(paramName),
             kept ? QByteArray("old") : QByteArray::fromStdString(FormatParameterFile(f->State, DecimalSeparator())));
    QCOMPARE(after, others);
  }

  // The dialogs open in the folder of the last successful save, not in one where saving
  // failed (a folder such as /sys cannot even be listed safely).
  void AFolderWhereSavingFailedIsNotRemembered() {
    auto* f = Recorder();
    SaveAs("good.bmp");
    QVERIFY(Messages().isEmpty());
    for (const char* failing : {"/sys/pic.bmp", "/sys/pic.png"}) {
      chosen_ = failing;
      f->SaveToFileClick();
      QVERIFY(!Messages().isEmpty());
    }
    const auto hook = f->SavePictureDialog1;
    f->SavePictureDialog1 = nullptr;
    QString folder;
    DialogAnswer<QFileDialog> saveDialog([&](QFileDialog* dialog) {
      folder = dialog->directory().absolutePath();
      dialog->reject();
    });
    f->SaveToFileClick();
    f->SavePictureDialog1 = hook;
    QVERIFY(saveDialog.Answered());
    QCOMPARE(folder, QDir(dir_->path()).absolutePath());
  }

  void JpegOptionsTakeEffectOnlyThroughOk() {
    auto* f = Recorder();
    QVERIFY(!JPGUnit->isVisible());
    f->JPEGOptions1Click();
    QVERIFY(JPGUnit->isVisible());
    QCOMPARE(JPGUnit->windowTitle(), QString("JPEG Parameters"));
    QCOMPARE(JPGUnit->JpegQuality->value(), 85);
    QVERIFY(JPGUnit->ProgressiveBox->isChecked());
    QCOMPARE(JPGUnit->ProgressiveBox->text(), QString("Progressive"));
    QCOMPARE(JPGUnit->JpegQuality->minimum(), 1);
    QCOMPARE(JPGUnit->JpegQuality->maximum(), 100);
    JPGUnit->JpegQuality->setValue(500);
    QCOMPARE(JPGUnit->JpegQuality->value(), 100);
    JPGUnit->ProgressiveBox->setChecked(false);
    f->JPEGOptions1Click();  // hidden by its command: nothing taken
    QVERIFY(!JPGUnit->isVisible());
    QCOMPARE(f->JpegQualitySetting, 85);
    QCOMPARE(f->JpegProgressive, -1);

    f->JPEGOptions1Click();  // refilled from the settings
    QCOMPARE(JPGUnit->JpegQuality->value(), 85);
    QVERIFY(JPGUnit->ProgressiveBox->isChecked());
    JPGUnit->JpegQuality->setValue(100);
    JPGUnit->ProgressiveBox->setChecked(false);
    JPGUnit->OK->click();
    QVERIFY(!JPGUnit->isVisible());
    QCOMPARE(f->JpegQualitySetting, 100);
    QCOMPARE(f->JpegProgressive, 0);
    SaveAs("best.jpg");
    QByteArray bytes = ReadAll(Path("best.jpg"));
    QVERIFY(HasMarker(bytes, 0xC0));  // baseline
    QVERIFY(!HasMarker(bytes, 0xC2));
    QCOMPARE(FirstQuantTable(bytes), QList<int>(64, 1));  // quality 100: every step 1
    // Uniform colour survives the lossy coding closely.
    Bitmap32& bitmap = f->ViewBitmap();
    bitmap.Clear(0x00336699);
    SaveAs("plain.jpg");
    const QImage read(Path("plain.jpg"));
    QCOMPARE(read.size(), QSize(bitmap.Width(), bitmap.Height()));
    const QRgb middle = read.pixel(read.width() / 2, read.height() / 2);
    QVERIFY(std::abs(qRed(middle) - 0x33) <= 2 && std::abs(qGreen(middle) - 0x66) <= 2 &&
            std::abs(qBlue(middle) - 0x99) <= 2);

    f->JPEGOptions1Click();
    JPGUnit->JpegQuality->setValue(50);
    JPGUnit->ProgressiveBox->setChecked(true);
    JPGUnit->OK->click();
    SaveAs("half.jpg");
    bytes = ReadAll(Path("half.jpg"));
    QVERIFY(HasMarker(bytes, 0xC2));
    QCOMPARE(FirstQuantTable(bytes).value(0), 16);  // quality 50: the standard table
  }

  // A quality typed without Enter: "OK" takes it as Enter would give it, limited to 1 to 100,
  // and the edit shows what was taken.
  void JpegOkTakesTheQualityBeingTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("quality");
    QTest::newRow("inside the range") << "42" << 42;
    QTest::newRow("above 100") << "300" << 100;
    QTest::newRow("below 1") << "0" << 1;
  }
  void JpegOkTakesTheQualityBeingTyped() {
    QFETCH(QString, typed);
    QFETCH(int, quality);
    auto* f = Recorder();
    f->JPEGOptions1Click();
    QVERIFY(JPGUnit->isVisible());
    QLineEdit* line = JPGUnit->JpegQuality->findChild<QLineEdit*>();
    line->selectAll();
    QTest::keyClicks(line, typed);
    QCOMPARE(JPGUnit->JpegQuality->text(), typed);  // no Enter: still as typed
    QTest::mouseClick(JPGUnit->OK, Qt::LeftButton);
    QVERIFY(!JPGUnit->isVisible());
    QCOMPARE(f->JpegQualitySetting, quality);
    QCOMPARE(JPGUnit->JpegQuality->text(), QString::number(quality));
  }

  void APictureThatCannotBeWrittenIsReportedAndEndsTheCommand() {
    auto* f = Recorder();
    f->SetCaption("before");
    const QString missing = dir_->path() + "/no/such/folder/pic.bmp";
    chosen_ = missing;
    f->SaveToFileClick();
    QCOMPARE(MessageTexts(), QStringList{"Cannot save the picture " + missing + ": cannot create a file in the folder " +
                                         dir_->path() + "/no/such/folder/: No such file or directory"});
    QCOMPARE(f->windowTitle(), QString("before"));
    QVERIFY(!QFile::exists(dir_->path() + "/no/such/folder/pic.qmz"));
  }

  void AParameterFileThatCannotBeWrittenIsReportedWithItsReason() {
    auto* f = Recorder();
    // Unknown extension into a folder that does not exist: both messages, the second with the
    // system's reason.
    chosen_ = dir_->path() + "/missing/pic.png";
    f->SaveToFileClick();
    QCOMPARE(MessageTexts(), (QStringList{"Unkown File extension: = .PNG",
                                          "Cannot write parameter file: " + dir_->path() +
                                              "/missing/pic.qmz: cannot create a file in the folder " + dir_->path() +
                                              "/missing/: No such file or directory"}));
    QCOMPARE(f->windowTitle(), QString("pic.png"));
  }

  // A named pipe, device, socket, folder or link to nothing under the picture's or the
  // parameter file's name stops the save before anything is written or asked, with a message
  // naming that file: nothing is opened there, written anywhere or waited on, whether a pipe
  // has a reader or not. For the picture's name this holds whatever its extension: no
  // extension message comes first.
  void SpecialFilesStopTheSaveBeforeAnythingIsWritten_data() {
    QTest::addColumn<QString>("name");     // the picture's name
    QTest::addColumn<QString>("special");  // the name made special
    QTest::addColumn<QString>("kind");     // "pipe", "read pipe" (with a reader), "device", "folder", "dangling"
    QTest::newRow("picture is a pipe") << "pipe.bmp" << "pipe.bmp" << "pipe";
    QTest::newRow("picture is a pipe with a reader") << "pipe.jpg" << "pipe.jpg" << "read pipe";
    QTest::newRow("picture is a device") << "dev.jpg" << "dev.jpg" << "device";
    QTest::newRow("picture is a folder") << "dir.bmp" << "dir.bmp" << "folder";
    QTest::newRow("picture without extension is a folder") << "b" << "b" << "folder";
    QTest::newRow("picture .png is a folder") << "dir.png" << "dir.png" << "folder";
    QTest::newRow("picture without extension is a pipe") << "pipe" << "pipe" << "pipe";
    QTest::newRow("picture .png is a pipe") << "pipe.png" << "pipe.png" << "pipe";
    QTest::newRow("picture without extension is a link to nothing") << "gone" << "gone" << "dangling";
    QTest::newRow("picture .png is a link to nothing") << "gone.png" << "gone.png" << "dangling";
    QTest::newRow("parameter file is a pipe") << "pic.jpg" << "pic.qmz" << "pipe";
    QTest::newRow("parameter file is a pipe with a reader") << "pic.jpg" << "pic.qmz" << "read pipe";
    QTest::newRow("parameter file is a device") << "pic.bmp" << "pic.qmz" << "device";
    QTest::newRow("parameter file is a folder") << "pic.bmp" << "pic.qmz" << "folder";
    QTest::newRow("parameter file of no picture is a pipe") << "pic.png" << "pic.qmz" << "pipe";
  }
  void SpecialFilesStopTheSaveBeforeAnythingIsWritten() {
    QFETCH(QString, name);
    QFETCH(QString, special);
    QFETCH(QString, kind);
    auto* f = Recorder();
    f->SetCaption("before");
    const std::string specialPath = QFile::encodeName(Path(special)).toStdString();
    if (kind.endsWith("pipe")) QVERIFY(MakeNamedPipe(specialPath));
    if (kind == "device") QVERIFY(QFile::link("/dev/null", Path(special)));
    if (kind == "folder") QVERIFY(QDir(dir_->path()).mkdir(special));
    if (kind == "dangling") QVERIFY(QFile::link("nowhere", Path(special)));
    const int reader = kind == "read pipe" ? ::open(specialPath.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    QVERIFY(kind != "read pipe" || reader >= 0);
    const QMap<QString, QByteArray> before = FolderSnapshot(dir_->path());
    OpenedFiles opened(QFile::encodeName(dir_->path()).toStdString());
    QVERIFY(opened.Watching());

    BoxAnswerer answerer(QMessageBox::Yes);
    chosen_ = Path(name);
    QVERIFY(EndsWithoutWaitingOn(specialPath, [f] { QTest::mouseClick(f->SaveBtn, Qt::LeftButton); }));
    const QString why = kind == "dangling" ? ": the link points to no file" : ": not a regular file";
    QCOMPARE(MessageTexts(), QStringList{special == name ? "Cannot save the picture " + Path(name) + why
                                                         : "Cannot write parameter file: " + Path(special) + why});
    QCOMPARE(answerer.texts, QStringList());  // nothing asked
    QCOMPARE(opened.Names(), std::vector<std::string>());
    QCOMPARE(FolderSnapshot(dir_->path()), before);
    QCOMPARE(f->windowTitle(), QString("before"));
    if (reader >= 0) {
      QCOMPARE(QByteArray::fromStdString(PendingBytes(reader)), QByteArray());
      ::close(reader);
    }
  }

  // A picture that cannot be saved (an empty one, or a name that is a named pipe or a link to
  // nothing) is refused before anything is asked: pic.qmz is there and pic.bmp shares it, so
  // the save would ask about it even with pic.jpg present, yet no question comes, and nothing
  // is written.
  void WhatCannotBeSavedIsRefusedBeforeTheQuestion_data() {
    QTest::addColumn<QString>("kind");  // "empty" picture, picture name a "pipe" or a "dangling" link
    QTest::addColumn<QString>("why");
    QTest::newRow("empty picture") << "empty" << "the picture is empty";
    QTest::newRow("picture name is a pipe") << "pipe" << "not a regular file";
    QTest::newRow("picture name is a link to nothing") << "dangling" << "the link points to no file";
  }
  void WhatCannotBeSavedIsRefusedBeforeTheQuestion() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    auto* f = Recorder();
    QVERIFY(WriteOldFiles(dir_->path(), {"pic.bmp", "pic.qmz"}));
    const std::string picture = QFile::encodeName(Path("pic.jpg")).toStdString();
    if (kind == "empty") f->ViewBitmap().SetSize(0, 0);
    if (kind == "pipe") QVERIFY(MakeNamedPipe(picture));
    if (kind == "dangling") QVERIFY(QFile::link("nowhere.jpg", Path("pic.jpg")));
    f->SetCaption("before");
    const QMap<QString, QByteArray> before = FolderSnapshot(dir_->path());
    {
      BoxAnswerer answerer(QMessageBox::Yes);
      chosen_ = Path("pic.jpg");
      QVERIFY(EndsWithoutWaitingOn(picture, [f] { QTest::mouseClick(f->SaveBtn, Qt::LeftButton); }));
      QCOMPARE(answerer.texts, QStringList());
    }
    QCOMPARE(MessageTexts(), QStringList{"Cannot save the picture " + Path("pic.jpg") + ": " + why});
    QCOMPARE(FolderSnapshot(dir_->path()), before);
    QCOMPARE(f->windowTitle(), QString("before"));
    f->RebuildBitmap();
  }

  // A save that fails part way (a full disk, here a file-size limit) or cannot start (an empty
  // picture) loses nothing: the folder holds exactly the names and bytes it held, apart from a
  // picture that was written whole before the parameter file failed, and the message names the
  // file and the system's reason.
  void AFailedSaveKeepsTheOldFilesAndSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");      // the picture's size
    QTest::addColumn<int>("limit");       // the file-size limit, 0 for none
    QTest::addColumn<QString>("special"); // a name made a named pipe first
    QTest::addColumn<QStringList>("messages");   // %D stands for the folder
    QTest::addColumn<bool>("pictureWritten");
    const QString tooLarge = ": File too large";
    QTest::newRow("big picture") << "pic.bmp" << QSize(320, 240) << 20000 << ""
                                 << QStringList{"Cannot save the picture %D/pic.bmp" + tooLarge} << false;
    QTest::newRow("big JPEG picture") << "pic.jpg" << QSize(320, 240) << 2000 << ""
                                      << QStringList{"Cannot save the picture %D/pic.jpg" + tooLarge} << false;
    // 246 bytes: the whole file fits in a write buffer.
    QTest::newRow("small picture") << "pic.bmp" << QSize(8, 8) << 100 << ""
                                   << QStringList{"Cannot save the picture %D/pic.bmp" + tooLarge} << false;
    QTest::newRow("parameter file alone")
        << "pic.png" << QSize(8, 8) << 100 << ""
        << QStringList{"Unkown File extension: = .PNG", "Cannot write parameter file: %D/pic.qmz" + tooLarge} << false;
    // 70 bytes of picture fit, the parameter file does not.
    QTest::newRow("parameter file after its picture")
        << "pic.bmp" << QSize(2, 2) << 100 << ""
        << QStringList{"Cannot write parameter file: %D/pic.qmz" + tooLarge} << true;
    QTest::newRow("empty picture") << "pic.bmp" << QSize(0, 0) << 0 << ""
                                   << QStringList{"Cannot save the picture %D/pic.bmp: the picture is empty"} << false;
    QTest::newRow("pipe at the parameter file's name")
        << "pic.jpg" << QSize(8, 8) << 0 << "pic.qmz"
        << QStringList{"Cannot write parameter file: %D/pic.qmz: not a regular file"} << false;
  }
  void AFailedSaveKeepsTheOldFilesAndSaysWhy() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, limit);
    QFETCH(QString, special);
    QFETCH(QStringList, messages);
    QFETCH(bool, pictureWritten);
    auto* f = Recorder();
    for (const QString& existing : {QString("pic.bmp"), QString("pic.jpg"), QString("pic.qmz")}) {
      if (existing == special) continue;
      QFile file(Path(existing));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("old " + existing.toUtf8());
    }
    if (!special.isEmpty()) QVERIFY(MakeNamedPipe(QFile::encodeName(Path(special)).toStdString()));
    f->ViewBitmap().SetSize(size.width(), size.height());
    PaintPattern(f->ViewBitmap());
    f->SetCaption("before");
    const QMap<QString, QByteArray> before = FolderSnapshot(dir_->path());

    {
      std::optional<FileSizeLimit> full;
      if (limit > 0) {
        full.emplace(limit);
        QVERIFY(full->Active());
      }
      BoxAnswerer answerer(QMessageBox::Yes);  // replace another picture's parameter file
      chosen_ = Path(name);
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
    }
    QCOMPARE(MessageTexts(), messages.replaceInStrings("%D", dir_->path()));
    QMap<QString, QByteArray> after = FolderSnapshot(dir_->path());
    if (pictureWritten) {
      QVERIFY(IsBmp(after.value(name)));
      after[name] = before.value(name);
    }
    QCOMPARE(after, before);
    const bool captionChanges = pictureWritten || (!name.endsWith(".bmp") && !name.endsWith(".jpg"));
    QCOMPARE(f->windowTitle(), captionChanges ? name : QString("before"));
    f->RebuildBitmap();
  }

  void TheViewBitmapIsSavedAtItsOwnSizeWithoutLayers() {
    auto* f = Recorder();
    // An opened picture may leave the bitmap at another size than the picture size.
    Bitmap32& bitmap = f->ViewBitmap();
    bitmap.SetSize(50, 30);
    PaintPattern(bitmap);
    f->ImgView->AddLayer(std::make_unique<ImageLayer>());
    SaveAs("small.bmp");
    const QImage read(Path("small.bmp"));
    QCOMPARE(read.size(), QSize(50, 30));
    QCOMPARE(read.pixel(49, 29) & 0xFFFFFFu, PatternPixel(49, 29) & 0xFFFFFFu);
    f->ImgView->ClearLayers();
    f->RebuildBitmap();
    QVERIFY(Messages().isEmpty());
  }

  // Encoding and decoding a large picture take a while; the window answers meanwhile: a
  // timer due at once fires before the saved file is there, and again while the opened
  // picture has not yet replaced the bitmap. What the timer changes (here the iteration
  // limit, as the iteration edit's timer does) is not in the parameter file: it describes
  // the state the picture was taken in.
  void ALargePictureIsSavedAndOpenedWhileTheWindowAnswers_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("JPEG") << "large.jpg";
    QTest::newRow("BMP") << "large.bmp";
  }
  void ALargePictureIsSavedAndOpenedWhileTheWindowAnswers() {
    QFETCH(QString, name);
    auto* f = Recorder();
    Bitmap32& bitmap = f->ViewBitmap();
    bitmap.SetSize(2000, 2000);
    PaintPattern(bitmap);
    const std::string parameters = ParameterFileText(f->State);
    int fired = 0;
    bool fileThere = true;
    QTimer::singleShot(0, f, [&] {
      ++fired;
      fileThere = QFile::exists(Path(name));
      f->State.FormulaVars.MaxIterations += 1;
    });
    chosen_ = Path(name);
    QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
    QCOMPARE(fired, 1);
    QVERIFY2(!fileThere, "the timer fired only after the save");
    QCOMPARE(QImage(Path(name)).size(), QSize(2000, 2000));
    QFile saved(Path("large.qmz"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(), parameters);
    QVERIFY(Messages().isEmpty());

    bitmap.SetSize(10, 10);
    QSize sizeWhenFired;
    QTimer::singleShot(0, f, [&] { sizeWhenFired = QSize(bitmap.Width(), bitmap.Height()); });
    SetOpenPictureDialogStub([this, name] { return Path(name); });
    QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
    SetOpenPictureDialogStub(nullptr);
    QCOMPARE(sizeWhenFired, QSize(10, 10));
    QCOMPARE(bitmap.Width(), 2000);
    QCOMPARE(bitmap.Height(), 2000);
    if (name.endsWith(".bmp")) QCOMPARE(bitmap.Pixel(1999, 1999) & 0xFFFFFFu, PatternPixel(1999, 1999) & 0xFFFFFFu);
    QVERIFY(Messages().isEmpty());
    f->RebuildBitmap();
  }

  void AParameterFileSavedWithAPictureLoadsBackAt320x240() {
    auto* f = Recorder();
    f->SizeClick(160, 120);
    QuietTimers();
    TMainState& s = f->State;
    TFormulaVars& v = s.FormulaVars;
    v.FormulaIndex = 5;
    v.RenderMethod = 7;
    v.Magnification = 123.456;
    v.CenterX = -0.743643887037151;
    v.CenterY = 0.131825904205330;
    v.ColorStepR = 1.5;
    v.ColorStartG = 20;
    v.ColorSaturationB = 100;
    v.ColorOffsetR = 90.25;
    v.MaxIterations = 64;
    v.BlendMethod = 4;
    v.ChannelOrder = 2;
    v.Intensity = 1.75;
    v.Factor4 = 0.25;
    v.Factor5 = 3;
    v.Strands = 0.05;
    v.Bailout = 4;
    v.PowerFactor = 2.5;
    s.Rotation = 1;
    s.TransformMethod = 2;
    s.ReservedPairs[7] = 0.125;
    s.Reserved175To186[3] = -1;
    const TMainState saved = s;
    SaveAs("deep.bmp");
    QVERIFY(QFile::exists(Path("deep.qmz")));

    // Change everything, then load the file through the toolbar button.
    v.FormulaIndex = 1;
    v.RenderMethod = 3;
    v.Magnification = 1;
    v.CenterX = v.CenterY = 0;
    v.MaxIterations = 32;
    v.BlendMethod = v.ChannelOrder = 1;
    s.Rotation = 0;
    s.TransformMethod = 0;
    s.ReservedPairs[7] = 0;
    s.Reserved175To186[3] = 0;
    ListForm->show();
    opened_ = Path("deep.qmz");
    const int before = f->Drawings();
    f->LoadParameterFile->click();
    // Until the start timer ticks: title "PARAM", the file's full name in the caption.
    QCOMPARE(QCoreApplication::applicationName(), QString("PARAM"));
    QCOMPARE(f->windowTitle(), Path("deep.qmz"));
    QVERIFY(f->Timer1->Enabled());
    QCOMPARE(f->Drawings(), before);
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > before && s.Busy == 0; }, 10000));
    QuietTimers();

    QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));
    QCOMPARE(f->windowTitle(), QString("Palvor"));
    QVERIFY(!ListForm->isVisible());
    QCOMPARE(v.PicWidth, 320);
    QCOMPARE(v.PicHeight, 240);
    QCOMPARE(f->ViewBitmap().Width(), 320);
    const TFormulaVars& w = saved.FormulaVars;
    QCOMPARE(v.FormulaIndex, w.FormulaIndex);
    QCOMPARE(v.RenderMethod, w.RenderMethod);
    QCOMPARE(v.Magnification, w.Magnification);  // the load's drawing keeps the file's view
    QCOMPARE(v.CenterX, w.CenterX);
    QCOMPARE(v.CenterY, w.CenterY);
    QCOMPARE(v.ColorStepR, w.ColorStepR);
    QCOMPARE(v.ColorStartG, w.ColorStartG);
    QCOMPARE(v.ColorSaturationB, w.ColorSaturationB);
    QCOMPARE(v.ColorOffsetR, w.ColorOffsetR);
    QCOMPARE(v.MaxIterations, w.MaxIterations);
    QCOMPARE(f->DetailsSpinEdit->value(), w.MaxIterations);
    QCOMPARE(v.BlendMethod, w.BlendMethod);
    QCOMPARE(v.ChannelOrder, w.ChannelOrder);
    QCOMPARE(v.Intensity, w.Intensity);
    QCOMPARE(v.Factor4, w.Factor4);
    QCOMPARE(v.Factor5, w.Factor5);
    QCOMPARE(v.Strands, w.Strands);
    QCOMPARE(v.Bailout, w.Bailout);
    QCOMPARE(v.PowerFactor, w.PowerFactor);
    QCOMPARE(s.Rotation, saved.Rotation);
    QCOMPARE(s.TransformMethod, saved.TransformMethod);
    QCOMPARE(s.ReservedPairs[7], 0.125);
    QCOMPARE(s.Reserved175To186[3], -1);
    QVERIFY(Messages().isEmpty());
  }

  void TheLoadCommandFromTheMenuAndItsCancel() {
    auto* f = Recorder();
    f->SetCaption("kept");
    opened_.clear();
    Item("LoadFromParameterFile1")->trigger();  // cancelled
    QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));
    QCOMPARE(f->windowTitle(), QString("kept"));
    QVERIFY(!f->Timer1->Enabled());

    // A picture saved at 80 x 60 loads at 320 x 240 with the same centre and magnification.
    f->SizeClick(80, 60);
    QuietTimers();
    f->State.FormulaVars.CenterX = 0.25;
    f->State.FormulaVars.Magnification = 2;
    SaveAs("small.jpg");
    f->State.FormulaVars.CenterX = 0;
    f->State.FormulaVars.Magnification = 1;
    opened_ = Path("small.qmz");
    const int before = f->Drawings();
    Item("LoadFromParameterFile1")->trigger();
    QCOMPARE(QCoreApplication::applicationName(), QString("PARAM"));
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > before && f->State.Busy == 0; }, 10000));
    QuietTimers();
    QCOMPARE(f->State.FormulaVars.PicWidth, 320);
    QCOMPARE(f->State.FormulaVars.CenterX, 0.25);
    QCOMPARE(f->State.FormulaVars.Magnification, 2.0);
    QCOMPARE(f->windowTitle(), QString("Palvor"));
  }

  void ThePlatformDialogsFiltersAndDefaultExtension() {
    auto* f = Recorder();
    SaveAs("earlier.bmp");  // the dialogs open in the folder of this save
    QVERIFY(Messages().isEmpty());
    const auto saveHook = f->SavePictureDialog1;
    const auto openHook = f->OpenDialog1;
    f->SavePictureDialog1 = nullptr;
    f->OpenDialog1 = nullptr;
    f->SetCaption("Palvor_");

    // The save dialog: two filters, "jpg" appended to a name typed without extension.
    QStringList filters;
    QString suffix, proposed, folder;
    bool saving = false;
    DialogAnswer<QFileDialog> saveDialog([&](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      suffix = dialog->defaultSuffix();
      saving = dialog->acceptMode() == QFileDialog::AcceptSave;
      auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!nameEdit) {  // the proposal check below fails
        dialog->reject();
        return;
      }
      proposed = nameEdit->text();
      folder = dialog->directory().absolutePath();
      nameEdit->setText("typed");  // typed by the user, without extension
      static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
    });
    f->SaveToFileClick();
    QVERIFY(saveDialog.Answered());
    QCOMPARE(filters, (QStringList{"JPEG Image File (*.jpg)", "Bitmaps (*.bmp)"}));
    QCOMPARE(suffix, QString("jpg"));
    QVERIFY(saving);
    QCOMPARE(proposed, QString("Palvor_"));
    QCOMPARE(folder, QDir(dir_->path()).absolutePath());  // the folder of the last save
    QVERIFY(IsJpeg(ReadAll(Path("typed.jpg"))));
    QVERIFY(QFile::exists(Path("typed.qmz")));
    QCOMPARE(f->windowTitle(), QString("typed.jpg"));

    // Cancelled: nothing written, the caption kept.
    DialogAnswer<QFileDialog> cancelled([](QFileDialog* dialog) { dialog->reject(); });
    f->SaveToFileClick();
    QVERIFY(cancelled.Answered());
    QCOMPARE(f->windowTitle(), QString("typed.jpg"));

    // The open dialog: one filter, an existing file, opening in the folder of the last choice.
    folder.clear();
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    DialogAnswer<QFileDialog> openDialog([&](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      folder = dialog->directory().absolutePath();
      mode = dialog->fileMode();
      dialog->reject();
    });
    f->LoadFromParameterFile1Click();
    QVERIFY(openDialog.Answered());
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(filters, QStringList{"Palvor Parameter Files (*.qmz)"});
    QCOMPARE(folder, QDir(dir_->path()).absolutePath());
    QVERIFY(!f->Timer1->Enabled());
    QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));

    f->SavePictureDialog1 = saveHook;
    f->OpenDialog1 = openHook;
    QVERIFY(Messages().isEmpty());
  }

  // A file of the current formula with magnification 0 whose line 13 does not convert: the
  // reading fails (and leaves Busy set), the drawing is refused, and afterwards the window is
  // idle, so the intensity edit recolours again.
  void AFailedReadingAndARefusedDrawingLeaveTheWindowIdle() {
    auto* f = Recorder();
    TMainState& s = f->State;
    QStringList lines = QString::fromStdString(FormatParameterFile(s, DecimalSeparator())).split("\r\n");
    lines[7] = "0";
    lines[12] = "x";
    QFile file(Path("broken.qmz"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join("\r\n").toLatin1());
    file.close();
    opened_ = Path("broken.qmz");
    QTest::mouseClick(f->LoadParameterFile, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !f->Timer1->Enabled() && Messages().size() >= 2; }, 10000));
    QCOMPARE(MessageTexts(), (QStringList{"Error reading parameter file", "Cannot draw: the magnification is 0"}));
    QCOMPARE(s.Busy, 0);
    QCOMPARE(s.DrawIdle, -1);
    QVERIFY(!f->AbortButton->isEnabled());
    QVERIFY(!f->Timer3UpdateFractal->Enabled());

    const double before = s.FormulaVars.Intensity;
    QTest::keyClick(f->IntensityRxSpinEdit, Qt::Key_Up);  // one step up
    QVERIFY(f->Timer5->Enabled());
    QVERIFY(QTest::qWaitFor([&] { return !f->Timer5->Enabled(); }, 5000));
    QCOMPARE(s.FormulaVars.Intensity, f->IntensityRxSpinEdit->value());
    QVERIFY(s.FormulaVars.Intensity != before);
    s.FormulaVars.Magnification = 1;
  }

  // A parameter file that cannot be opened (gone since it was chosen, a folder, a named pipe) is
  // reported; the picture, its size and the drawing state stay, and nothing is drawn.
  void LoadingAFileThatCannotBeOpenedChangesNothing() {
    auto* f = Recorder();
    f->SizeClick(160, 120);
    QuietTimers();
    PaintPattern(f->ViewBitmap());
    QVERIFY(QDir(dir_->path()).mkdir("folder.qmz"));
    const std::string pipe = QFile::encodeName(Path("pipe.qmz")).toStdString();
    QVERIFY(MakeNamedPipe(pipe));
    for (const char* name : {"gone.qmz", "folder.qmz", "pipe.qmz"}) {
      Messages().clear();
      const quint64 picture = PictureSum();
      const std::string state = FormatParameterFile(f->State, '.');
      const int drawings = f->Drawings();
      opened_ = Path(name);
      QVERIFY(EndsWithoutWaitingOn(pipe, [f] {
        QTest::mouseClick(f->LoadParameterFile, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !f->Timer1->Enabled(); }, 10000));
      }));
      QCOMPARE(MessageTexts(), QStringList{"Error reading parameter file"});
      QCOMPARE(f->ViewBitmap().Width(), 160);
      QCOMPARE(PictureSum(), picture);
      QCOMPARE(FormatParameterFile(f->State, '.'), state);
      QCOMPARE(f->Drawings(), drawings);
      QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));
      QCOMPARE(f->windowTitle(), QString::fromStdString(FileNamePart(LastCaption)));
    }
  }
};

PALVOR_WINDOW_TEST_MAIN(SavingTest)
#include "saving_test.moc"
