// Every way a lookup ends leaves the keyboard focus in the query box with
// its text selected, so the next query can be typed at once.
#include <QLineEdit>

#include "CaseName.h"
#include "LookupFixture.h"

namespace {

class FocusAfterLookup : public LookupTest {
  protected:
    QLineEdit* QueryBox() const {
        return qobject_cast<QLineEdit*>(DialogItemWidget(*dlg, IDC_EDIT_QUERY));
    }

    void ExpectQueryFocusedAndSelected(const QString& text) {
        EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
        EXPECT_EQ(QueryBox()->text(), text);
        EXPECT_EQ(QueryBox()->selectedText(), text);
    }
};

enum class End { FinishedClosed, FailureLine, Stop };

struct EndCase {
    const char* name;
    End end;
};

class EachEnd : public FocusAfterLookup, public testing::WithParamInterface<EndCase> {
  protected:
    // Starts a lookup and returns once it has ended as the case says.
    void RunToTheEnd() {
        switch (GetParam().end) {
            case End::FinishedClosed:
                routes.Route(kRoot, replying);
                Click(*dlg, IDC_BUTTON_WHOIS);
                ASSERT_TRUE(WaitForIdle());
                ASSERT_EQ(shownBoxes.size(), 1u);
                break;
            case End::FailureLine:
                routes.Route(kRoot, AddressList{});
                Click(*dlg, IDC_BUTTON_WHOIS);
                ASSERT_TRUE(WaitForIdle());
                ASSERT_TRUE(WaitFor([&] { return BoxText().ends_with(L"Error socket!\r\n"); }));
                break;
            case End::Stop:
                routes.Route(kRoot, silent);
                Click(*dlg, IDC_BUTTON_WHOIS);
                ASSERT_TRUE(WaitFor([&] { return !silent.Requests().empty(); }));
                Focus(*dlg, IDC_BUTTON_WHOIS);
                Click(*dlg, IDC_BUTTON_WHOIS);
                break;
        }
    }

    const FakeWhoisServer replying{ServerScript::Reply("done\n")};
    const FakeWhoisServer silent{ServerScript::Silent()};
};

TEST_P(EachEnd, QueryBoxHasTheFocusWithItsTextSelected) {
    TypeQuery("example.com");
    // The user left the focus on the button, as a click on it does.
    Focus(*dlg, IDC_BUTTON_WHOIS);
    QueryBox()->deselect();
    RunToTheEnd();
    ASSERT_FALSE(dlg->IsBusy());
    ExpectQueryFocusedAndSelected("example.com");
}

INSTANTIATE_TEST_SUITE_P(Lookup, EachEnd,
                         testing::Values(EndCase{"FinishedClosed", End::FinishedClosed},
                                         EndCase{"FailureLine", End::FailureLine},
                                         EndCase{"Stop", End::Stop}),
                         CaseName());

TEST_F(FocusAfterLookup, EmptyQuerySelectsWhatStandsInTheBox) {
    TypeQuery("   ");
    Focus(*dlg, IDC_BUTTON_WHOIS);
    Click(*dlg, IDC_BUTTON_WHOIS);
    EXPECT_EQ(BoxText(), L"Empty query string!\r\n");
    ExpectQueryFocusedAndSelected("   ");
}

// After a Stop the user types the next query while the stopped worker still
// winds down; its end must not select that text again.
TEST_F(FocusAfterLookup, StoppedWorkersLateEndLeavesTheNewTextAlone) {
    const FakeWhoisServer server(ServerScript::Reply("never shown\n"));
    routes.Route(kRoot, server);
    HoldNextWorker();
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    Click(*dlg, IDC_BUTTON_WHOIS);  // Stop, before the worker has begun
    ExpectQueryFocusedAndSelected("example.com");
    QTest::keyClicks(QueryBox(), "next.example");
    ASSERT_EQ(QueryBox()->text(), "next.example");

    ASSERT_TRUE(StartHeldWorker());
    ASSERT_TRUE(WaitFor([&] { return BoxText() == L"\r\n\r\nUser canceled\r\n"; }));
    EXPECT_EQ(QueryBox()->text(), "next.example");
    EXPECT_EQ(QueryBox()->selectedText(), "");
    EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
}

}  // namespace
