// The program's file dialogs list a folder without opening any of its files: the icon and the
// type of a listed file come from its name, so a file whose reading blocks (/proc/kmsg, a
// FIFO) cannot freeze the window.
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "picture_file.h"
#include "ui_test_support.h"

namespace {

// The names of the files in a watched folder that were opened or read since the last call
// (the folder itself, opened to list it, is left out).
QStringList OpenedFiles(int watch) {
  QStringList names;
  alignas(inotify_event) char buffer[4096];
  ssize_t got;
  while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0 && !(event->mask & IN_ISDIR)) names.append(QString::fromLocal8Bit(event->name));
      at += sizeof(inotify_event) + event->len;
    }
  }
  names.removeDuplicates();
  return names;
}

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString fifo_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Files whose names do not tell their type (none, or an unknown extension), ones that do,
    // and a FIFO, whose opening for reading blocks until something writes to it.
    for (const char* name : {"kmsg", "notes.xyzq", "view.qmz", "pic.jpg", "pic.bmp"}) {
      QFile file(dir_.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("\x89PNG\r\n\x1a\n not really a picture");
    }
    fifo_ = dir_.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
  }
  void init() { QVERIFY(CreateSettledWindows()); }
  void cleanup() { DestroyAppWindows(); }

  void TypingAFolderListsItWithoutOpeningItsFiles_data() {
    QTest::addColumn<std::function<void()>>("run");
    QTest::newRow("File > Save To File") << std::function<void()>([] { MainForm->SaveToFileClick(); });
    QTest::newRow("loading a parameter file") << std::function<void()>([] { MainForm->LoadFromParameterFile1Click(); });
    QTest::newRow("opening a picture") << std::function<void()>([] { RunOpenPictureDialog(MainForm); });
  }

  // The folder's path typed into the dialog's name field, as a user does: the completer and the
  // list load the folder.
  void TypingAFolderListsItWithoutOpeningItsFiles() {
    QFETCH(std::function<void()>, run);
    QVERIFY(!MainForm->SavePictureDialog1 && !MainForm->OpenDialog1);  // the real dialogs
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir_.path()).constData(), IN_OPEN | IN_ACCESS) >= 0);

    const QString folder = dir_.path();
    bool loaded = false;
    QStringList opened;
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
        QTest::qWait(100);  // the list and the completer show the folder's entries
        opened = OpenedFiles(watch);
        // Opening the FIFO's write end without blocking fails with ENXIO while nothing reads it.
        const int end = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        fifoOpenError = end < 0 ? errno : 0;
        if (end >= 0) ::close(end);
      }
      dialog->reject();
    });
    run();
    ::close(watch);
    QVERIFY(answer.Answered());
    QVERIFY2(loaded, "the dialog did not load the typed folder within 10 s");
    QVERIFY2(opened.isEmpty(), qPrintable("opened while listing: " + opened.join(", ")));
    QCOMPARE(fifoOpenError, ENXIO);
    QVERIFY(!QApplication::activeModalWidget());
  }
};

PALVOR_WINDOW_TEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
