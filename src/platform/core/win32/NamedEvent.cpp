#include "platform/core/NamedEvent.h"

#include <windows.h>

#include <utility>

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

namespace {

std::wstring KernelName(std::string_view name) {
    return Utf8ToWide(name);
}

std::shared_ptr<NamedEventState> Adopt(HANDLE handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    return std::make_shared<NamedEventState>(handle);
}

}  // namespace

NamedEvent NamedEvent::CreateOrOpen(std::string_view name) {
    // Manual reset, created clear; an existing event keeps its state.
    auto state = Adopt(CreateEventW(nullptr, TRUE, FALSE, KernelName(name).c_str()));
    if (!state) {
        return NamedEvent();
    }
    return NamedEvent(std::string(name), std::move(state));
}

NamedEvent NamedEvent::OpenExisting(std::string_view name) {
    auto state =
        Adopt(OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, KernelName(name).c_str()));
    if (!state) {
        return NamedEvent();
    }
    return NamedEvent(std::string(name), std::move(state));
}

void NamedEvent::Set() {
    if (m_state) {
        SetEvent(m_state->handle);
    }
}

void NamedEvent::Reset() {
    if (m_state) {
        ResetEvent(m_state->handle);
    }
}

bool NamedEvent::IsSet() const {
    return m_state && WaitForSingleObject(m_state->handle, 0) == WAIT_OBJECT_0;
}

void NamedEvent::Close() {
    m_state = nullptr;
}

bool IsNamedEventSet(std::string_view name) {
    // Only the right to wait: testing never changes the event.
    const HANDLE handle = OpenEventW(SYNCHRONIZE, FALSE, KernelName(name).c_str());
    if (handle == nullptr) {
        return false;
    }
    const bool set = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return set;
}
