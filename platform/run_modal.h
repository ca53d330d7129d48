// Running the program's modal windows.
#pragma once

class QDialog;

// Runs `dialog` modally (QDialog::exec) and gives its result. Every modal window of the
// program runs through here: its dialogs, file and colour dialogs, message boxes and
// questions. While another window of the application that stays on top is shown (a tool
// window), the dialog stays on top too: the window manager keeps such windows above every
// ordinary one, so an ordinary dialog would open beneath them, out of sight, with the rest of
// the program blocked. Shown with none on top, it is an ordinary window.
int RunModal(QDialog& dialog);
