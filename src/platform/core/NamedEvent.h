// A process-wide manual-reset event known by name. Every handle opened on one
// name sees the same state; the event lives while at least one handle is
// open, and a name with no open handle reads as clear.
#pragma once

#include <memory>
#include <string_view>

struct NamedEventState;

// One open handle on a named event. Closing the last handle of a name ends
// that event: a later create starts it clear again.
class NamedEvent {
  public:
    NamedEvent() = default;  // a closed handle
    ~NamedEvent();
    NamedEvent(NamedEvent&& other) noexcept;
    NamedEvent& operator=(NamedEvent&& other) noexcept;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Opens the event of this name, creating it clear when it does not exist.
    // An event that exists keeps its state.
    static NamedEvent CreateOrOpen(std::string_view name);

    // Opens the event only if it exists; otherwise the handle is closed.
    static NamedEvent OpenExisting(std::string_view name);

    bool IsOpen() const { return m_state != nullptr; }

    // No effect on a closed handle; IsSet of a closed handle is false.
    void Set();
    void Reset();
    bool IsSet() const;

    void Close();

  private:
    explicit NamedEvent(std::shared_ptr<NamedEventState> state);

    // Shared only so that the type may stay incomplete here; no two
    // NamedEvent objects hold the same state.
    std::shared_ptr<NamedEventState> m_state;
};

// Opens the named event, tests it without waiting and closes the handle
// again. False when no event of that name exists.
bool IsNamedEventSet(std::string_view name);
