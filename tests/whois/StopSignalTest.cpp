// The process's stop signal as the engine sees it.
#include <gtest/gtest.h>

#include "platform/core/NamedEvent.h"
#include "platform/core/ProcessId.h"
#include "whois/StopSignal.h"

namespace {

TEST(StopSignal, NameIsProcessIdAndStop) {
    EXPECT_EQ(StopSignalName(), std::to_string(CurrentProcessId()) + "_STOP");
}

TEST(StopSignal, ReadsTheNamedEventWithoutChangingIt) {
    // Before the window's first lookup the event does not exist.
    EXPECT_FALSE(IsStopRequested());
    {
        NamedEvent window = NamedEvent::CreateOrOpen(StopSignalName());
        EXPECT_FALSE(IsStopRequested());
        window.Set();
        EXPECT_TRUE(IsStopRequested());
        EXPECT_TRUE(IsStopRequested());
        window.Reset();
        EXPECT_FALSE(IsStopRequested());
        window.Set();
    }
    // With the window's handle closed, the signal is gone: no stop.
    EXPECT_FALSE(IsStopRequested());
}

TEST(StopSignal, AnotherProcessesSignalIsNotOurs) {
    NamedEvent other = NamedEvent::CreateOrOpen(std::to_string(CurrentProcessId() + 1) + "_STOP");
    other.Set();
    EXPECT_FALSE(IsStopRequested());
}

}  // namespace
