// The program's file dialogs list a folder without opening any of its files: the icon and the
// type of a listed file come from its name, so a file whose reading blocks (/proc/kmsg, a
// FIFO) cannot freeze the window.
#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "picture_file.h"
#include "ui_test_support.h"
#include "../opened_files.h"

namespace {

// Lets the window handle what is pending and reads the watch, until a read finds nothing (at
// most `timeoutMs`): true when the watch came to rest.
bool DrainOpenedFiles(OpenedFiles& watch, std::vector<std::string>& names, int timeoutMs = 10000) {
  QElapsedTimer waited;
  waited.start();
  do {
    QCoreApplication::processEvents();
    if (watch.Read(names) == 0) return true;
  } while (waited.elapsed() < timeoutMs);
  return false;
}

// The names the model lists in `folder`, sorted.
QStringList Listed(const QFileSystemModel* model, const QString& folder) {
  const QModelIndex parent = model->index(folder);
  QStringList names;
  for (int row = 0; row < model->rowCount(parent); ++row) names.append(model->fileName(model->index(row, 0, parent)));
  names.sort();
  return names;
}

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir_;
  QString fifo_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.emplace().isValid());
    // Files whose names do not tell their type (none, or an unknown extension), ones that do,
    // and a FIFO, whose opening for reading blocks until something writes to it.
    for (const char* name : {"kmsg", "notes.xyzq", "view.qmz", "pic.jpg", "pic.bmp"}) {
      QFile file(dir_->filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("\x89PNG\r\n\x1a\n not really a picture");
    }
    fifo_ = dir_->filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
  }
  void init() { QVERIFY(CreateSettledWindows()); }
  void cleanup() { DestroyAppWindows(); }

  void TypingAFolderListsItWithoutOpeningItsFiles_data() {
    QTest::addColumn<std::function<void()>>("run");
    QTest::addColumn<QStringList>("listed");  // what the dialog's first filter lets it list
    QTest::newRow("File > Save To File") << std::function<void()>([] { MainForm->SaveToFileClick(); })
                                         << QStringList{"pic.jpg"};
    QTest::newRow("loading a parameter file")
        << std::function<void()>([] { MainForm->LoadFromParameterFile1Click(); }) << QStringList{"view.qmz"};
    QTest::newRow("opening a picture") << std::function<void()>([] { RunOpenPictureDialog(MainForm); })
                                       << QStringList{"pic.bmp", "pic.jpg"};
  }

  // The folder's path typed into the dialog's name field, as a user does: the completer and the
  // list load the folder. What was opened is read once the folder is loaded, its entries are
  // listed and offered, and the watch has come to rest.
  void TypingAFolderListsItWithoutOpeningItsFiles() {
    QFETCH(std::function<void()>, run);
    QFETCH(QStringList, listed);
    QVERIFY(!MainForm->SavePictureDialog1 && !MainForm->OpenDialog1);  // the real dialogs
    OpenedFiles watch(QFile::encodeName(dir_->path()).toStdString(), IN_OPEN | IN_ACCESS);
    QVERIFY(watch.Watching());

    const QString folder = dir_->path();
    bool loaded = false;
    bool offered = false;
    bool rested = false;
    QStringList shown;
    std::vector<std::string> opened;
    int fifoOpenError = 0;
    DialogAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
      auto* model = dialog->findChild<QFileSystemModel*>();
      auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (model && nameEdit) {
        connect(model, &QFileSystemModel::directoryLoaded, dialog, [&](const QString& path) {
          if (path == folder) loaded = true;
        });
        nameEdit->clear();
        QTest::keyClicks(nameEdit, folder + "/");
        loaded = QTest::qWaitFor([&] { return loaded; }, 10000);
        QCompleter* completer = nameEdit->completer();
        offered = completer && QTest::qWaitFor([&] {
                    return Listed(model, folder) == listed && completer->completionCount() == listed.size() &&
                           completer->popup()->isVisible();
                  }, 10000);
        shown = Listed(model, folder);
        rested = DrainOpenedFiles(watch, opened);
        // Opening the FIFO's write end without blocking fails with ENXIO while nothing reads it.
        const int end = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        fifoOpenError = end < 0 ? errno : 0;
        if (end >= 0) ::close(end);
      }
      dialog->reject();
    });
    run();
    QVERIFY(answer.Answered());
    QVERIFY2(loaded, "the dialog did not load the typed folder within 10 s");
    QVERIFY2(offered, qPrintable("within 10 s the dialog listed \"" + shown.join(", ") + "\" instead of \"" +
                                 listed.join(", ") + "\", or its name field did not offer them"));
    QVERIFY2(rested, "the folder was still being read 10 s after it was listed");
    QStringList openedNames;
    for (const std::string& name : opened) openedNames.append(QString::fromStdString(name));
    QVERIFY2(opened.empty(), qPrintable("opened while listing: " + openedNames.join(", ")));
    QCOMPARE(fifoOpenError, ENXIO);
    QVERIFY(!QApplication::activeModalWidget());
  }
};

PALVOR_WINDOW_TEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
