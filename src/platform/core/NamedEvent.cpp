// A named event handle, the same on every system: what a handle holds and
// how it opens, sets and tests are the system's (EventObject.h).
#include "platform/core/NamedEvent.h"

#include <utility>

#include "platform/core/EventObject.h"

NamedEvent::NamedEvent(std::shared_ptr<NamedEventState> state) : m_state(std::move(state)) {}

NamedEvent::~NamedEvent() = default;
NamedEvent::NamedEvent(NamedEvent&& other) noexcept = default;
NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept = default;

NamedEvent NamedEvent::CreateOrOpen(std::string_view name) {
    return NamedEvent(OpenEventObject(name, EventOpening::CreateOrOpen));
}

NamedEvent NamedEvent::OpenExisting(std::string_view name) {
    return NamedEvent(OpenEventObject(name, EventOpening::ToChange));
}

void NamedEvent::Set() {
    if (m_state) {
        SetEventObject(*m_state, true);
    }
}

void NamedEvent::Reset() {
    if (m_state) {
        SetEventObject(*m_state, false);
    }
}

bool NamedEvent::IsSet() const {
    return m_state && IsEventObjectSet(*m_state);
}

void NamedEvent::Close() {
    m_state = nullptr;
}

bool IsNamedEventSet(std::string_view name) {
    const std::shared_ptr<NamedEventState> state = OpenEventObject(name, EventOpening::ToTest);
    return state && IsEventObjectSet(*state);
}
