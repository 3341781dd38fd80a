// The parts of a dialog's life that need no toolkit: the default handlers,
// the message map they sit in, and the calls that reach the window's thread.
#include "platform/dialog/CallGate.h"
#include "platform/dialog/DialogBase.h"
#include "platform/dialog/DialogGate.h"
#include "platform/dialog/WindowLink.h"

bool CDialogBase::OnInitDialog() {
    return true;
}

void CDialogBase::OnOK() {
    EndDialog(IDOK);
}

void CDialogBase::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialogBase::OnPaint(PaintContext&) {}

const MessageMap* CDialogBase::GetThisMessageMap() {
    static const MessageMapEntry kEntries[] = {
        BnClicked(IDOK, &CDialogBase::OnOK),
        BnClicked(IDCANCEL, &CDialogBase::OnCancel),
    };
    static const MessageMap kMap{nullptr, kEntries};
    return &kMap;
}

const MessageMap* CDialogBase::GetMessageMap() const {
    return GetThisMessageMap();
}

bool DispatchCommand(CDialogBase& dialog, int controlId) {
    for (const MessageMap* map = dialog.GetMessageMap(); map; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.controlId == controlId) {
                (dialog.*entry.handler)();
                return true;
            }
        }
    }
    return false;
}

bool CDialogBase::IsWindowAlive() const {
    return GateOf(*this)->IsAlive();
}

WindowLink CDialogBase::GetWindowLink() const {
    return WindowLink(GateOf(*this));
}

bool CDialogBase::RunOnWindowThread(const std::function<void()>& step) const {
    // A caller on another thread holds the gate while it waits: the dialog
    // object may go (its window has gone first) before the caller wakes.
    const std::shared_ptr<CallGate> gate = GateOf(*this);
    return gate->Run(step);
}
