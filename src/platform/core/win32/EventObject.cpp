// Named events as the kernel's own: other processes, and the system's calls,
// see the same event by its name.
#include "platform/core/EventObject.h"

#include <windows.h>

#include "platform/core/CodePage.h"

// One kernel event handle. The kernel keeps the event while any handle on
// it, in any thread, is open, and ends it with the last one.
struct NamedEventState {
    explicit NamedEventState(HANDLE opened) : handle(opened) {}
    ~NamedEventState() { CloseHandle(handle); }
    NamedEventState(const NamedEventState&) = delete;
    NamedEventState& operator=(const NamedEventState&) = delete;

    HANDLE handle;
};

std::shared_ptr<NamedEventState> OpenEventObject(std::string_view name, EventOpening opening) {
    const std::wstring kernelName = Utf8ToWide(name);
    HANDLE handle = nullptr;
    switch (opening) {
        case EventOpening::CreateOrOpen:
            // Manual reset, created clear; an existing event keeps its state.
            handle = CreateEventW(nullptr, TRUE, FALSE, kernelName.c_str());
            break;
        case EventOpening::ToChange:
            handle = OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, kernelName.c_str());
            break;
        case EventOpening::ToTest:
            // Only the right to wait: testing never changes the event.
            handle = OpenEventW(SYNCHRONIZE, FALSE, kernelName.c_str());
            break;
    }
    if (handle == nullptr) {
        return nullptr;
    }
    return std::make_shared<NamedEventState>(handle);
}

void SetEventObject(NamedEventState& state, bool set) {
    if (set) {
        SetEvent(state.handle);
    } else {
        ResetEvent(state.handle);
    }
}

bool IsEventObjectSet(const NamedEventState& state) {
    return WaitForSingleObject(state.handle, 0) == WAIT_OBJECT_0;
}
