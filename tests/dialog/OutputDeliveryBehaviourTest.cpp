// How a lookup's lines reach the output box, the same on every backend: the
// worker queues them and the window takes the queue on its next turn. What
// the user sees must be what one line at a time gave: every byte in order,
// the "Finished!" box only once the last line is in, and the box's buttons
// acting on every line the worker had handed over when they were pressed.
#include <memory>
#include <mutex>
#include <string>

#include "WindowLookupTest.h"
#include "platform/dialog/Clipboard.h"

namespace {

// A reply of `lines` lines that exercises what a line may carry on its way:
// a carriage return of its own, a percent sign, a tab.
std::string VariedReply(int lines) {
    std::string reply;
    for (int i = 0; i < lines; ++i) {
        switch (i % 3) {
            case 0:
                reply += "L" + std::to_string(i) + "\r\n";
                break;
            case 1:
                reply += "p" + std::to_string(i) + " 50%s%d\n";
                break;
            default:
                reply += "\tt" + std::to_string(i) + "\n";
                break;
        }
    }
    return reply;
}

class OutputDeliveryTest : public WindowLookupTest {};

// More lines than the queue holds, so the worker also waits for the window
// on its way; the box, read when "Finished!" is asked for, already holds
// every line.
TEST_F(OutputDeliveryTest, FinishedComesWithTheWholeReplyInTheBox) {
    const std::string reply = VariedReply(6000);
    ASSERT_LT(reply.size(), 65534u) << "the reply must fit the reply buffer whole";
    const FakeWhoisServer server(ServerScript::Reply(reply));
    routes.Route(kRoot, server);
    std::mutex mutex;
    std::string atFinished;
    int finishedBoxes = 0;
    // On the window's thread, as the box comes up.
    MessageBoxSeam::SetAutoAnswer([&](const std::wstring& text, const std::wstring&) {
        std::lock_guard lock(mutex);
        if (text == L"Finished!") ++finishedBoxes;
        atFinished = Transcript();
    });
    const std::string expected = Banner(kRoot) + Shown(reply);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(Transcript(), expected);
    });
    std::lock_guard lock(mutex);
    EXPECT_EQ(finishedBoxes, 1);
    EXPECT_TRUE(atFinished == expected) << "at \"Finished!\" the box held " << atFinished.size()
                                        << " of " << expected.size() << " bytes";
}

// The window is held while the worker hands over the whole reply and asks
// for "Finished!": every line waits in the queue when Copy and Clear are
// pressed. Copy takes them all; Clear empties the box of them all, so none
// turns up after it.
TEST_F(OutputDeliveryTest, CopyAndClearActOnTheLinesStillQueued) {
    const std::string reply = VariedReply(300);
    const FakeWhoisServer server(ServerScript::Reply(reply));
    routes.Route(kRoot, server);
    driver().RunModal(*dlg, [&] {
        dlg->AppendOutput("before");
        TypeQuery(L"example.com");
        std::string copied;
        std::string afterClear = "(not read)";
        int pendingAtCopy = 0;
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        dlg->RunOnWindowThread([&] {
            // One wake-up for the queued lines, one call for "Finished!":
            // the worker has handed over everything and waits.
            EXPECT_TRUE(WaitUntil("the worker to ask for \"Finished!\"",
                                  [&] { return driver().PendingCalls(*dlg) == 2; }));
            pendingAtCopy = driver().PendingCalls(*dlg);
            driver().Click(*dlg, IDC_BUTTON_COPY);
            copied = GetClipboardText();
            driver().Click(*dlg, IDC_BUTTON_CLEAR);
            afterClear = Transcript();
        });
        EXPECT_EQ(pendingAtCopy, 2);
        EXPECT_EQ(copied, "before\r\n" + Banner(kRoot) + Shown(reply));
        EXPECT_EQ(afterClear, "");
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(Transcript(), "");
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Finished!");
}

// The window is held until the worker, 4,096 lines into a reply of 6,000,
// waits for the window to take them; the close request comes then. The
// window ends, the worker ends without handing over the rest, and no
// "Finished!" box comes.
TEST_F(OutputDeliveryTest, CloseInTheMiddleOfAReplyEndsTheWindowAndTheWorker) {
    const std::string reply = VariedReply(6000);
    const FakeWhoisServer server(ServerScript::Reply(reply));
    routes.Route(kRoot, server);
    std::weak_ptr<int> workerJob;
    {
        // The seams go with the worker's job: expired once the worker is done.
        auto probe = std::make_shared<int>(0);
        workerJob = probe;
        ExchangeSeams seams;
        seams.resolve = [probe, resolve = routes.Resolver()](const std::string& host) {
            return resolve(host);
        };
        UseSeams(seams);
    }
    const int result = driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        dlg->RunOnWindowThread([&] {
            // One wake-up for the queued lines, one call that waits for the
            // window to take them: the queue is full.
            EXPECT_TRUE(WaitUntil("the worker to wait for the window",
                                  [&] { return driver().PendingCalls(*dlg) == 2; }));
            driver().RequestClose(*dlg);
        });
        EXPECT_TRUE(driver().WaitFor("the window to end", [&] { return !dlg->IsWindowAlive(); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    dlg.reset();
    EXPECT_TRUE(driver().WaitFor("the worker to end", [&] { return workerJob.expired(); }));
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
