// Runs a dialog's own modal loop on the test's thread while a driver thread
// acts on it as a user and a lookup thread would: keys posted to the window's
// queue, control calls through the framework from another thread. Every
// wait has a deadline.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/win32/DialogHandles.h"

inline constexpr std::chrono::seconds kDeadline(10);

// Polls condition until it holds or the deadline passes; true if it held.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds patience = kDeadline) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits until the window's thread has handled everything posted to it so
// far: a step queued behind those messages runs after them.
inline void Settle(const CDialogBase& dlg) {
    dlg.RunOnWindowThread([] {});
}

// A key press on the control with the focus, as the keyboard delivers it:
// to the focused window's queue, where the dialog's loop takes it.
inline void PressKey(const CDialogBase& dlg, int virtualKey) {
    HWND target = nullptr;
    dlg.RunOnWindowThread([&] { target = GetFocus(); });
    ASSERT_NE(target, nullptr) << "no control has the focus";
    PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(virtualKey),
                 static_cast<LPARAM>(0xC0000001u));
    Settle(dlg);
}

// Gives the focus to a control as the dialog manager does (WM_NEXTDLGCTL).
inline void Focus(const CDialogBase& dlg, int id) {
    dlg.RunOnWindowThread([&] {
        SendMessageW(DialogWindowHandle(dlg), WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(DialogItemHandle(dlg, id)), TRUE);
    });
}

// Runs dlg modally here and drive on another thread once the window is up;
// ends the dialog after drive unless it has ended. Returns DoModal's result.
template <class Dialog>
int RunModalWith(Dialog& dlg, const std::function<void(Dialog&)>& drive) {
    std::thread driver([&] {
        if (!WaitFor([&] { return dlg.IsWindowAlive(); })) {
            ADD_FAILURE() << "the window did not come up";
            return;
        }
        // The window takes calls from its creation on; the first one runs
        // once its initialisation is over.
        Settle(dlg);
        drive(dlg);
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDCANCEL); });
    });
    const int result = dlg.DoModal();
    driver.join();
    return result;
}
