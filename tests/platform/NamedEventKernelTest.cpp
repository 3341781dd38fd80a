// On Windows the named event is the kernel's own object: a handle opened
// with the system's calls, not through NamedEvent, sees and changes the
// same state.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/core/NamedEvent.h"

namespace {

// A handle opened directly from the kernel by name.
class KernelHandle {
  public:
    explicit KernelHandle(const wchar_t* name)
        : m_handle(OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name)) {}
    ~KernelHandle() {
        if (m_handle != nullptr) {
            CloseHandle(m_handle);
        }
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    HANDLE get() const { return m_handle; }
    bool IsSignaled() const { return WaitForSingleObject(m_handle, 0) == WAIT_OBJECT_0; }

  private:
    HANDLE m_handle;
};

TEST(NamedEventKernel, SecondHandleOpenedByNameSharesTheState) {
    NamedEvent event = NamedEvent::CreateOrOpen("4242_STOP");
    ASSERT_TRUE(event.IsOpen());
    const KernelHandle kernel(L"4242_STOP");
    ASSERT_NE(kernel.get(), nullptr) << "no kernel event of that name, error " << GetLastError();
    EXPECT_FALSE(kernel.IsSignaled());

    event.Set();
    // Manual reset: a wait that succeeds leaves the event set.
    EXPECT_TRUE(kernel.IsSignaled());
    EXPECT_TRUE(kernel.IsSignaled());

    ResetEvent(kernel.get());
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(IsNamedEventSet("4242_STOP"));

    SetEvent(kernel.get());
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(IsNamedEventSet("4242_STOP"));
}

TEST(NamedEventKernel, EventMadeOutsideIsOpenedWithItsState) {
    const HANDLE outside = CreateEventW(nullptr, TRUE, TRUE, L"outside-set");
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(IsNamedEventSet("outside-set"));
    EXPECT_TRUE(NamedEvent::OpenExisting("outside-set").IsSet());
    CloseHandle(outside);
    // Its only handle has gone, so has the event.
    EXPECT_FALSE(NamedEvent::OpenExisting("outside-set").IsOpen());
}

}  // namespace
