// The window's message box.
#include "platform/dialog/MessageBoxSeam.h"
#include "platform/win32/DialogImpl.h"

bool CDialogBase::MessageBox(std::wstring_view text) {
    // The step owns its text and reports through a shared flag: the box runs
    // a nested loop, and the caller stops waiting as soon as the window goes.
    auto closedByUser = std::make_shared<bool>(false);
    const std::wstring message(text);
    DialogImpl* impl = m_impl.get();
    const std::shared_ptr<WindowGate> gate = impl->gate;
    const bool ran = RunOnWindowThread([impl, gate, message, closedByUser] {
        // The dialog is known to be alive only until the box opens.
        HWND owner = impl->window;
        if (!owner || !gate->IsAlive()) return;
        const std::wstring caption = ProgramName();
        if (const MessageBoxSeam::Handler answer = MessageBoxSeam::Current()) {
            answer(message, caption);
            *closedByUser = true;
            return;
        }
        // Owned by the window, which the box disables while it is open.
        const int answer = MessageBoxW(owner, message.c_str(), caption.c_str(), MB_OK);
        *closedByUser = answer != 0 && gate->IsAlive();
    });
    return ran && *closedByUser && IsWindowAlive();
}
