// Long work the window waits for without falling silent.
#pragma once

#include <functional>

// Runs `work` on a thread of its own and returns when it is done; an exception it throws is
// thrown again here. Meanwhile the calling (window) thread handles the pending events other
// than the user's input: repaints, timers and the desktop's questions to the window are
// answered, and the user's clicks and keys wait until the work is done. `work` must touch
// nothing that those events may change: it gets copies of what it needs.
void RunWhileWindowAnswers(const std::function<void()>& work);
