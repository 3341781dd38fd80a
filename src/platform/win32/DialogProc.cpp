// The dialog procedure: the system's messages to the dialog window, turned
// into the framework's calls.
#include "platform/win32/DialogImpl.h"
#include "platform/win32/ScreenFit.h"

namespace {

// Centres the window on the work area of its monitor, as the template
// gives no position; the caption stays reachable on a screen smaller than
// the window.
void CentreOnWorkArea(HWND window) {
    RECT frame;
    if (!GetWindowRect(window, &frame)) return;
    const POINT at = CentredInWorkArea(SIZE{frame.right - frame.left, frame.bottom - frame.top},
                                       WorkAreaFor(window));
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CALLBACK DialogImpl::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        auto* impl = reinterpret_cast<DialogImpl*>(lParam);
        impl->window = window;
        return impl->HandleMessage(message, wParam, lParam);
    }
    auto* impl = reinterpret_cast<DialogImpl*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages before WM_INITDIALOG (the font), and after the dialog object
    // has let go of the window, get the dialog manager's default.
    if (!impl || impl->window != window) return FALSE;
    return impl->HandleMessage(message, wParam, lParam);
}

INT_PTR DialogImpl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            controls.clear();
            for (const DialogItemTemplate& item : dialogTemplate.items) {
                if (item.id == -1) continue;
                HWND control = GetDlgItem(window, item.id);
                controls.push_back(ControlRecord{item.id, item.controlClass, item.style, control});
                // A multi-line box keeps whatever is appended: the default
                // limit would cut a long transcript off.
                if (item.controlClass == ControlClass::Edit &&
                    (item.style & DialogStyle::MultiLine)) {
                    SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
                }
            }
            CentreOnWorkArea(window);
            gate->Open(window);
            // TRUE: the dialog manager gives the focus to the first tab stop.
            return owner.OnInitDialog() ? TRUE : FALSE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            // Clicks of buttons, and the dialog manager's own commands (Enter
            // and Escape, which arrive without a control).
            if (code != BN_CLICKED || ended) return FALSE;
            if (lParam == 0 && id != IDOK && id != IDCANCEL) return FALSE;
            return DispatchCommand(id) ? TRUE : FALSE;
        }
        case WM_CLOSE:
            // The close box, Alt+F4 and the window menu: the cancel command.
            // The window goes only when the dialog ends.
            if (!ended) DispatchCommand(IDCANCEL);
            return TRUE;
        case WM_SYSCOMMAND:
            // The window menu needs nothing of its own: its Close arrives as
            // WM_CLOSE above, minimise and restore are the system's.
            return FALSE;
        case WM_PAINT:
            Paint();
            return TRUE;
        case WM_QUERYDRAGICON:
            // The icon the user drags when the window is minimised (systems
            // that show minimised windows as icons).
            return static_cast<INT_PTR>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
        case kMsgRunQueuedStep:
            gate->ExecuteNext();
            return TRUE;
        case WM_DESTROY:
            gate->Close();
            return FALSE;
        default:
            return HandleFindBoxMessage(*this, message, lParam) ? TRUE : FALSE;
    }
}
