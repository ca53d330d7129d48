// A write beyond the file-size limit the program was started under ends the program by a
// signal unless the signal is ignored or caught. Caught by a handler that does nothing, the
// write fails as a full disk does ("File too large") and saving reports it; unlike an ignored
// signal, a caught one is back at its default in every program started from here (the web
// browser of the help command).
#pragma once

// Installs the handler that does nothing for the file-size signal.
void CatchFileSizeSignal();
