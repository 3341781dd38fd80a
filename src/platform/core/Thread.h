// Starting a detached worker thread that nobody joins.
#pragma once

using ThreadProc = unsigned (*)(void* param);

// Runs proc(param) on a new detached thread. Returns false when the thread
// could not be started; param then still belongs to the caller.
bool BeginThread(ThreadProc proc, void* param);

// Test hook: while set, BeginThread fails without starting anything, so the
// window's handling of a thread that cannot start can be exercised.
void SetBeginThreadFailsForTesting(bool fails);
