#include "platform/core/NamedEvent.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

struct NamedEventState {
    std::atomic<bool> set{false};
    int openHandles = 0;  // guarded by the registry's mutex
};

namespace {

// The events by name. Handle counts change under the mutex; the set flag is
// atomic so that Set, Reset and IsSet on an open handle take no lock.
class Registry {
  public:
    // Never destroyed: a detached worker may still test an event while the
    // process runs its exit handlers.
    static Registry& Instance() {
        static Registry* const registry = new Registry;
        return *registry;
    }

    std::shared_ptr<NamedEventState> Open(const std::string& name, bool create) {
        const std::lock_guard lock(m_mutex);
        auto found = m_events.find(name);
        if (found == m_events.end()) {
            if (!create) {
                return nullptr;
            }
            found = m_events.emplace(name, std::make_shared<NamedEventState>()).first;
        }
        ++found->second->openHandles;
        return found->second;
    }

    void Close(const std::string& name, const std::shared_ptr<NamedEventState>& state) {
        const std::lock_guard lock(m_mutex);
        if (--state->openHandles == 0) {
            m_events.erase(name);
        }
    }

  private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<NamedEventState>, std::less<>> m_events;
};

}  // namespace

NamedEvent NamedEvent::CreateOrOpen(std::string_view name) {
    std::string key(name);
    auto state = Registry::Instance().Open(key, true);
    return NamedEvent(std::move(key), std::move(state));
}

NamedEvent NamedEvent::OpenExisting(std::string_view name) {
    std::string key(name);
    auto state = Registry::Instance().Open(key, false);
    if (!state) {
        return NamedEvent();
    }
    return NamedEvent(std::move(key), std::move(state));
}

void NamedEvent::Set() {
    if (m_state) {
        m_state->set.store(true);
    }
}

void NamedEvent::Reset() {
    if (m_state) {
        m_state->set.store(false);
    }
}

bool NamedEvent::IsSet() const {
    return m_state && m_state->set.load();
}

void NamedEvent::Close() {
    if (m_state) {
        Registry::Instance().Close(m_name, m_state);
        m_state = nullptr;
    }
}

bool IsNamedEventSet(std::string_view name) {
    return NamedEvent::OpenExisting(name).IsSet();
}
