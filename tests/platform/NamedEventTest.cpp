#include <gtest/gtest.h>

#include <thread>

#include "platform/core/NamedEvent.h"

namespace {

// Each test uses a name of its own, so the process-wide registry never
// carries state from one test into another.
TEST(NamedEvent, NameThatDoesNotExistReadsClear) {
    EXPECT_FALSE(IsNamedEventSet("never-created"));
    EXPECT_FALSE(NamedEvent::OpenExisting("never-created").IsOpen());
}

TEST(NamedEvent, CreatedClearAndStaysSetUntilReset) {
    NamedEvent event = NamedEvent::CreateOrOpen("set-reset");
    ASSERT_TRUE(event.IsOpen());
    EXPECT_FALSE(IsNamedEventSet("set-reset"));
    event.Set();
    // Testing never consumes the state: a manual-reset event.
    EXPECT_TRUE(IsNamedEventSet("set-reset"));
    EXPECT_TRUE(IsNamedEventSet("set-reset"));
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(IsNamedEventSet("set-reset"));
}

TEST(NamedEvent, OpeningAnExistingEventKeepsItsState) {
    NamedEvent first = NamedEvent::CreateOrOpen("shared");
    first.Set();
    NamedEvent second = NamedEvent::CreateOrOpen("shared");
    EXPECT_TRUE(second.IsSet());
    second.Reset();
    EXPECT_FALSE(first.IsSet());
}

TEST(NamedEvent, LivesWhileAnyHandleIsOpen) {
    NamedEvent first = NamedEvent::CreateOrOpen("lifetime");
    first.Set();
    {
        NamedEvent second = NamedEvent::OpenExisting("lifetime");
        ASSERT_TRUE(second.IsOpen());
        first.Close();
        EXPECT_TRUE(IsNamedEventSet("lifetime"));
    }
    // The last handle has gone: the event no longer exists and a new one
    // starts clear.
    EXPECT_FALSE(IsNamedEventSet("lifetime"));
    EXPECT_FALSE(NamedEvent::CreateOrOpen("lifetime").IsSet());
}

TEST(NamedEvent, MovedHandleStillCountsOnce) {
    NamedEvent first = NamedEvent::CreateOrOpen("moved");
    first.Set();
    NamedEvent moved = std::move(first);
    EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): checking the moved-from state
    // Closing the moved-from handle closes nothing.
    first.Close();
    EXPECT_TRUE(IsNamedEventSet("moved"));
    moved = NamedEvent();
    EXPECT_FALSE(IsNamedEventSet("moved"));
}

TEST(NamedEvent, ClosedHandleIgnoresSetAndReadsClear) {
    NamedEvent closed;
    closed.Set();
    EXPECT_FALSE(closed.IsSet());
}

TEST(NamedEvent, NamesAreSeparate) {
    NamedEvent a = NamedEvent::CreateOrOpen("1_STOP");
    NamedEvent b = NamedEvent::CreateOrOpen("2_STOP");
    a.Set();
    EXPECT_FALSE(b.IsSet());
    EXPECT_FALSE(IsNamedEventSet("2_STOP"));
}

// One thread sets and resets while others open, test and close handles by
// name; run under ThreadSanitizer this checks the registry's locking.
TEST(NamedEvent, ConcurrentUseFromSeveralThreads) {
    NamedEvent owner = NamedEvent::CreateOrOpen("concurrent");
    std::thread tester([] {
        for (int i = 0; i < 2000; ++i) {
            IsNamedEventSet("concurrent");
            NamedEvent extra = NamedEvent::CreateOrOpen("concurrent");
        }
    });
    for (int i = 0; i < 2000; ++i) {
        owner.Set();
        owner.Reset();
    }
    owner.Set();
    tester.join();
    EXPECT_TRUE(owner.IsSet());
    EXPECT_TRUE(IsNamedEventSet("concurrent"));
}

}  // namespace
