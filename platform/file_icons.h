// Icons and type texts for the file dialogs, taken from the file names and the folder listing
// alone: a listed file is never opened (reading a file such as /proc/kmsg blocks).
#pragma once

class QFileDialog;

// Gives `dialog` (built from Qt's widgets) those icons and types for its list, its side bar
// and its name completer. Call it right after making the dialog. A native dialog is left as
// it is.
void UseNameOnlyFileIcons(QFileDialog& dialog);
