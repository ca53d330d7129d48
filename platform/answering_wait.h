// Long work the window waits for without falling silent.
#pragma once

#include <functional>

// Runs `work` on a thread of its own and returns when it is done; an exception it throws is
// thrown again here. Meanwhile the calling (window) thread repaints and answers the desktop's
// questions to the window, but runs no command: the user's clicks and keys wait until the
// work is done, and so do the program's timers (a timer that falls due meanwhile fires once
// afterwards). For everything the user and the program can change, the caller's command is
// one step. `work` gets copies of what it needs and touches nothing else.
void RunWhileWindowAnswers(const std::function<void()>& work);
