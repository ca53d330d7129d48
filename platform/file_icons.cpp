#include "file_icons.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QObject>

namespace {

// Qt's own provider types a file whose name does not settle its type by reading its content.
// This one looks only at the name and at what the listing already knows (folder or not).
class NameOnlyIconProvider : public QObject, public QFileIconProvider {
 public:
  using QObject::QObject;
  using QFileIconProvider::icon;

  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return icon(Folder);
    return QIcon::fromTheme(MimeType(info).iconName(), icon(File));
  }

  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::type(info);  // "Folder" or "Drive"
    const QMimeType mime = MimeType(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QMimeType MimeType(const QFileInfo& info) const {
    return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
  QMimeDatabase mimes_;
};

}  // namespace

void UseNameOnlyFileIcons(QFileDialog& dialog) {
  dialog.setIconProvider(new NameOnlyIconProvider(&dialog));  // deleted with the dialog
}
