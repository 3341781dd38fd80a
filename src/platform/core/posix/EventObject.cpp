// Named events of the process: a registry by name, as nothing outside the
// process needs to see them.
#include "platform/core/EventObject.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

struct Event {
    std::atomic<bool> set{false};
    int openHandles = 0;  // guarded by the registry's mutex
};

// The events by name. Handle counts change under the mutex; the set flag is
// atomic so that setting and testing an open handle take no lock.
class Registry {
  public:
    // Never destroyed: a detached worker may still test an event while the
    // process runs its exit handlers.
    static Registry& Instance() {
        static Registry* const registry = new Registry;
        return *registry;
    }

    std::shared_ptr<Event> Open(const std::string& name, bool create) {
        const std::lock_guard lock(m_mutex);
        auto found = m_events.find(name);
        if (found == m_events.end()) {
            if (!create) {
                return nullptr;
            }
            found = m_events.emplace(name, std::make_shared<Event>()).first;
        }
        ++found->second->openHandles;
        return found->second;
    }

    void Close(const std::string& name, const std::shared_ptr<Event>& event) {
        const std::lock_guard lock(m_mutex);
        if (--event->openHandles == 0) {
            m_events.erase(name);
        }
    }

  private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Event>, std::less<>> m_events;
};

}  // namespace

// One handle: its count in the registry ends with it.
struct NamedEventState {
    NamedEventState(std::string eventName, std::shared_ptr<Event> opened)
        : name(std::move(eventName)), event(std::move(opened)) {}
    ~NamedEventState() { Registry::Instance().Close(name, event); }
    NamedEventState(const NamedEventState&) = delete;
    NamedEventState& operator=(const NamedEventState&) = delete;

    std::string name;
    std::shared_ptr<Event> event;
};

std::shared_ptr<NamedEventState> OpenEventObject(std::string_view name, EventOpening opening) {
    std::string key(name);
    std::shared_ptr<Event> event =
        Registry::Instance().Open(key, opening == EventOpening::CreateOrOpen);
    if (!event) {
        return nullptr;
    }
    return std::make_shared<NamedEventState>(std::move(key), std::move(event));
}

void SetEventObject(NamedEventState& state, bool set) {
    state.event->set.store(set);
}

bool IsEventObjectSet(const NamedEventState& state) {
    return state.event->set.load();
}
