// Saving where permissions refuse: a read-only picture, a read-only parameter file, a folder
// that may not be written. Root may write them all, so this program runs as a user who is not
// root (it becomes one when started as root).
#include <QTemporaryDir>
#include <QToolButton>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "binding.h"
#include "number_format.h"
#include "parameter_file.h"
#include "saving_support.h"
#include "timer.h"
#include "ui_test_support.h"
#include "../unprivileged_user.h"

class SavePermissionsTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir_;
  QString chosen_;  // what the save dialog chooses

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }
  std::string LocalPath(const QString& name) const { return QFile::encodeName(Path(name)).toStdString(); }

  mode_t ModeOf(const QString& name) const {
    struct stat info {};
    return ::stat(LocalPath(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.emplace().isValid());
    QVERIFY(::geteuid() != 0);
    // The permissions hold for this user: a read-only file may not be written.
    QFile probe(Path("probe"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    QVERIFY(::chmod(LocalPath("probe").c_str(), 0444) == 0);
    QVERIFY2(::access(LocalPath("probe").c_str(), W_OK) != 0, "this user may write read-only files");
    QVERIFY(QFile::remove(Path("probe")));
  }
  void init() {
    QVERIFY(CreateSettledWindows());
    MainForm->SavePictureDialog1 = [this](const QString&) { return chosen_; };
    MainForm->Timer4->SetEnabled(false);
    MainForm->Timer5->SetEnabled(false);
    PaintPattern(MainForm->ViewBitmap());
  }
  void cleanup() {
    ::chmod(QFile::encodeName(dir_->path()).constData(), 0700);
    EmptyFolder(dir_->path());
    DestroyAppWindows();
  }

  // Whether a file may be written shows when it is written, after any question: a read-only
  // parameter file of another picture is asked about (No saves the picture and keeps it; Yes
  // saves the picture and says the parameter file was refused), a read-only picture is refused
  // before anything else is written, and a folder that may not be written is named as what
  // refused. Every file not written keeps its bytes and its permissions.
  void PermissionsRefuseOnlyWhatTheyCover_data() {
    QTest::addColumn<QStringList>("present");   // files there before, each holding "old <name>"
    QTest::addColumn<QStringList>("readOnly");  // of those, the ones made read-only
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<QString>("name");  // the picture's name chosen in the save dialog
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<QStringList>("messages");  // %D stands for the folder
    QTest::addColumn<QStringList>("written");
    const int no = QMessageBox::No, yes = QMessageBox::Yes;
    const QString replace = "pic.qmz already exists. Replace it?";
    const QString qmzRefused = "Cannot write parameter file: %D/pic.qmz: Permission denied";
    const QStringList bmpAndQmz{"pic.bmp", "pic.qmz"};
    QTest::newRow("read-only picture") << bmpAndQmz << QStringList{"pic.bmp"} << false << "pic.bmp" << yes << ""
                                       << QStringList{"Cannot save the picture %D/pic.bmp: Permission denied"}
                                       << QStringList();
    QTest::newRow("read-only parameter file of another picture, No")
        << bmpAndQmz << QStringList{"pic.qmz"} << false << "pic.jpg" << no << replace << QStringList()
        << QStringList{"pic.jpg"};
    QTest::newRow("read-only parameter file of another picture, Yes")
        << bmpAndQmz << QStringList{"pic.qmz"} << false << "pic.jpg" << yes << replace << QStringList{qmzRefused}
        << QStringList{"pic.jpg"};
    QTest::newRow("read-only parameter file of the chosen picture")
        << QStringList{"pic.jpg", "pic.qmz"} << QStringList{"pic.qmz"} << false << "pic.jpg" << yes << ""
        << QStringList{qmzRefused} << QStringList{"pic.jpg"};
    QTest::newRow("writable picture in a read-only folder")
        << bmpAndQmz << QStringList() << true << "pic.bmp" << yes << ""
        << QStringList{"Cannot save the picture %D/pic.bmp: cannot create a file in the folder %D/: Permission denied"}
        << QStringList();
  }
  void PermissionsRefuseOnlyWhatTheyCover() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, readOnly);
    QFETCH(bool, folderReadOnly);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, written);
    auto* f = Recorder();
    for (const QString& existing : present) {
      QFile file(Path(existing));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("old " + existing.toUtf8());
    }
    for (const QString& locked : readOnly) QVERIFY(::chmod(LocalPath(locked).c_str(), 0444) == 0);
    if (folderReadOnly) QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0555) == 0);
    f->SetCaption("before");
    const QMap<QString, QByteArray> before = FolderSnapshot(dir_->path());
    QMap<QString, mode_t> modes;
    for (const QString& existing : present) modes[existing] = ModeOf(existing);

    {
      BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
      chosen_ = Path(name);
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      QCOMPARE(answerer.texts, question.isEmpty() ? QStringList() : QStringList{question});
    }
    QCOMPARE(MessageTexts(), messages.replaceInStrings("%D", dir_->path()));

    QMap<QString, QByteArray> after = FolderSnapshot(dir_->path());
    for (const QString& file : written) {
      const QByteArray bytes = after.take(file);
      if (file.endsWith(".jpg")) QVERIFY2(IsJpeg(bytes), qPrintable(file));
      if (file.endsWith(".bmp")) QVERIFY2(IsBmp(bytes), qPrintable(file));
      if (file.endsWith(".qmz"))
        QCOMPARE(bytes, QByteArray::fromStdString(FormatParameterFile(f->State, DecimalSeparator())));
    }
    QMap<QString, QByteArray> unwritten = before;
    for (const QString& file : written) unwritten.remove(file);
    QCOMPARE(after, unwritten);
    for (const QString& existing : present)
      if (!written.contains(existing)) QCOMPARE(ModeOf(existing), modes[existing]);
    QCOMPARE(f->windowTitle(), written.isEmpty() ? QString("before") : name);
  }
};

int main(int argc, char** argv) {
  // The formula library is loaded from the program's folder, which the unprivileged user may
  // not be able to reach (a checkout in root's home). Held open from here on, it is found by
  // its path when the windows load it.
  const std::string library = ProgramFolder() + FormulaLibraryName;
  if (!::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    std::fprintf(stderr, "FAIL: cannot load %s: %s\n", library.c_str(), ::dlerror());
    return 1;
  }
  RunAsUnprivilegedUser();
  return RunWindowTest<SavePermissionsTest>(argc, argv);
}
#include "save_permissions_test.moc"
