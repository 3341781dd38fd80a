// The handle's ownership, the same on every system; what a handle holds and
// how it opens, sets and closes are the system's (posix/, win32/).
#include "platform/core/NamedEvent.h"

#include <utility>

NamedEvent::NamedEvent(std::string name, std::shared_ptr<NamedEventState> state)
    : m_name(std::move(name)), m_state(std::move(state)) {}

NamedEvent::~NamedEvent() {
    Close();
}

NamedEvent::NamedEvent(NamedEvent&& other) noexcept
    : m_name(std::move(other.m_name)), m_state(std::move(other.m_state)) {
    other.m_state = nullptr;
}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept {
    if (this != &other) {
        Close();
        m_name = std::move(other.m_name);
        m_state = std::move(other.m_state);
        other.m_state = nullptr;
    }
    return *this;
}
