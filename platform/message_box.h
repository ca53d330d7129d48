// Plain message boxes with fixed texts, as the program shows its errors.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Shows `text` in a modal box with an OK button; `title` empty gives the application title.
// The box shows over `parent`'s window, and above the windows that stay on top (RunModal).
void ShowMessageBox(QWidget* parent, const QString& text, const QString& title = QString());

// Asks `text` in a modal box with the buttons Yes and No (No is the default, Escape answers
// No); true for Yes. `title` empty gives the application title. Always a real box: tests
// answer it with its buttons.
bool AskYesNo(QWidget* parent, const QString& text, const QString& title = QString());

// Tests replace the modal box with a recorder (text, title); an empty function restores it.
void SetMessageBoxRecorder(std::function<void(const QString& text, const QString& title)> recorder);
