// The find box on Windows: the system's Find dialog (FindTextW, on every
// version from XP on), modeless, owned by the window. It tells its owner of
// each request with the registered FINDMSGSTRING message, which the dialog
// procedure hands here; its fields have the names the dialog manager gives
// them from their labels.
#include "platform/dialog/FindBox.h"

#include <algorithm>
#include <iterator>

#include "platform/win32/DialogImpl.h"

struct FindBoxState {
    FINDREPLACEW request{};
    wchar_t text[256] = {};
    HWND dialog = nullptr;
    FindBoxEvents events;
};

namespace {

UINT FindMessage() {
    static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

}  // namespace

HWND FindBoxWindow(const DialogImpl& dialog) {
    return dialog.findBox ? dialog.findBox->dialog : nullptr;
}

bool HandleFindBoxMessage(DialogImpl& dialog, UINT message, LPARAM lParam) {
    if (message != FindMessage() || message == 0 || !dialog.findBox) return false;
    const auto* request = reinterpret_cast<const FINDREPLACEW*>(lParam);
    if (request != &dialog.findBox->request) return false;
    if (request->Flags & FR_DIALOGTERM) {
        // The system destroys the dialog itself; the state goes with it.
        const std::shared_ptr<FindBoxState> ended = std::move(dialog.findBox);
        if (ended->events.closed) ended->events.closed();
        return true;
    }
    if ((request->Flags & FR_FINDNEXT) && dialog.findBox->events.findNext) {
        const FindRequest asked{request->lpstrFindWhat, (request->Flags & FR_MATCHCASE) != 0,
                                (request->Flags & FR_DOWN) != 0};
        // Kept: the handler may close the box.
        const std::shared_ptr<FindBoxState> keep = dialog.findBox;
        keep->events.findNext(asked);
    }
    return true;
}

bool OpenFindBox(CDialogBase& owner, const FindRequest& start, FindBoxEvents events) {
    DialogImpl& dialog = ImplOf(owner);
    if (!dialog.window || !owner.IsWindowAlive() || FindMessage() == 0) return false;
    if (dialog.findBox) {
        SetActiveWindow(dialog.findBox->dialog);
        return true;
    }
    auto state = std::make_shared<FindBoxState>();
    start.text.copy(state->text, std::min(start.text.size(), std::size(state->text) - 1));
    state->events = std::move(events);
    FINDREPLACEW& request = state->request;
    request.lStructSize = sizeof(request);
    request.hwndOwner = dialog.window;
    request.lpstrFindWhat = state->text;
    request.wFindWhatLen = static_cast<WORD>(std::size(state->text));
    request.Flags =
        FR_HIDEWHOLEWORD | (start.forward ? FR_DOWN : 0u) | (start.matchCase ? FR_MATCHCASE : 0u);
    state->dialog = FindTextW(&request);
    if (!state->dialog) return false;
    dialog.findBox = std::move(state);
    return true;
}

bool IsFindBoxOpen(const CDialogBase& owner) {
    return ImplOf(owner).findBox != nullptr;
}

void CloseFindBox(CDialogBase& owner) {
    DialogImpl& dialog = ImplOf(owner);
    if (!dialog.findBox) return;
    const std::shared_ptr<FindBoxState> closing = std::move(dialog.findBox);
    closing->events = {};
    DestroyWindow(closing->dialog);
}
