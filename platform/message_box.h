// Plain message boxes with fixed texts, as the program shows its errors.
#pragma once

#include <QString>

class QWidget;

// Shows `text` in a modal box with an OK button; `title` empty gives the application title.
void ShowMessageBox(QWidget* parent, const QString& text, const QString& title = QString());
