// Stopping a lookup from the keyboard while a real worker runs against a
// loopback server: the behaviour suite's keyboard tests start no worker, so
// only here does the stop reach the worker and show in the transcript.
#include <QLineEdit>

#include "CaseName.h"
#include "LookupFixture.h"

namespace {

struct StopKeyCase {
    const char* name;
    Qt::Key key;
};

class StopKey : public LookupTest, public testing::WithParamInterface<StopKeyCase> {
  protected:
    QLineEdit* QueryBox() const {
        return qobject_cast<QLineEdit*>(DialogItemWidget(*dlg, IDC_EDIT_QUERY));
    }
    const FakeWhoisServer silent{ServerScript::Silent()};
};

TEST_P(StopKey, TheKeyStopsARunningWorker) {
    routes.Route(kRoot, silent);
    TypeQuery("example.com");
    Focus(*dlg, IDC_EDIT_QUERY);
    PressKey(*dlg, Qt::Key_Return);
    ASSERT_TRUE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetFocusId(), IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitFor("the root server to be asked", [&] { return !silent.Requests().empty(); }));

    PressKey(*dlg, GetParam().key);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
    ASSERT_TRUE(WaitFor("the stop to reach the transcript",
                        [&] { return BoxText().find(L"User canceled") != std::wstring::npos; }));
    // The worker's end leaves the query box as the stop left it: ready for
    // the next query, typed over the last one.
    EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
    EXPECT_EQ(QueryBox()->selectedText(), "example.com");
}

INSTANTIATE_TEST_SUITE_P(Keys, StopKey,
                         testing::Values(StopKeyCase{"Enter", Qt::Key_Return},
                                         StopKeyCase{"Space", Qt::Key_Space}),
                         CaseName());

}  // namespace
