// Find in the transcript on the toolkit's window: Ctrl+F, F3 and Shift+F3,
// Escape, with lines arriving while the box is open.
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "CaseName.h"
#include "LookupFixture.h"
#include "platform/dialog/FindBox.h"
#include "platform/qt/TranscriptView.h"
#include "ui/FindText.h"

namespace {

// --- where the next match is ------------------------------------------------------

struct MatchCase {
    const char* name;
    const wchar_t* text;
    const wchar_t* needle;
    std::size_t selStart;
    std::size_t selEnd;
    bool forward;
    bool matchCase;
    std::optional<std::size_t> found;  // the match's start
};

class FindMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(FindMatch, LiesWhereTheFindDialogsPutIt) {
    const MatchCase& c = GetParam();
    const std::optional<TextMatch> match =
        FindInText(c.text, c.needle, c.selStart, c.selEnd, c.forward, c.matchCase);
    ASSERT_EQ(match.has_value(), c.found.has_value());
    if (match) {
        EXPECT_EQ(match->start, *c.found);
        EXPECT_EQ(match->end, *c.found + std::wstring_view(c.needle).size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Find, FindMatch,
    testing::Values(
        MatchCase{"FromACaretAtTheStart", L"ab ab ab", L"ab", 0, 0, true, false, 0},
        MatchCase{"PastTheSelectedMatch", L"ab ab ab", L"ab", 0, 2, true, false, 3},
        MatchCase{"RoundTheEnd", L"ab ab ab", L"ab", 6, 8, true, false, 0},
        MatchCase{"BackBeforeTheSelection", L"ab ab ab", L"ab", 3, 5, false, false, 0},
        MatchCase{"BackRoundTheStart", L"ab ab ab", L"ab", 0, 2, false, false, 6},
        MatchCase{"CaseIgnoredByDefault", L"Registrar: MARKMONITOR", L"markmonitor", 0, 0, true,
                  false, 11},
        MatchCase{"CaseIgnoredBeyondAscii", L"stra\u00dfe \u00c4RGER", L"\u00e4rger", 0, 0, true,
                  false, 7},
        MatchCase{"CaseIgnoredInCyrillicAndLatinA",
                  L"\u0414\u043e\u043c\u0435\u043d \u0141\u00f3d\u017a",
                  L"\u0434\u043e\u043c\u0435\u043d \u0142\u00d3D\u0179", 0, 0, true, false, 0},
        MatchCase{"CaseMattersWhenAsked", L"Abc abc", L"abc", 0, 0, true, true, 4},
        MatchCase{"OnlyMatchIsFoundAgain", L"one two", L"two", 4, 7, true, false, 4},
        MatchCase{"AcrossALineBreak", L"end\r\nnext", L"d\r\nn", 0, 0, true, false, 2},
        MatchCase{"NoneAtAll", L"abc", L"x", 0, 0, true, false, std::nullopt},
        MatchCase{"EmptyNeedle", L"abc", L"", 0, 0, true, false, std::nullopt},
        MatchCase{"NeedleLongerThanText", L"ab", L"abc", 0, 0, true, false, std::nullopt}),
    CaseName());

// --- the window -------------------------------------------------------------------

class FindTest : public LookupTest {
  protected:
    void TearDown() override {
        CloseFindBox(*dlg);
        LookupTest::TearDown();
    }

    TranscriptView* Box() const {
        return dynamic_cast<TranscriptView*>(DialogItemWidget(*dlg, IDC_EDIT_RESULT));
    }
    QDialog* FindBox() const { return DialogWindowWidget(*dlg)->findChild<QDialog*>("findBox"); }
    template <typename Widget>
    Widget* InBox(const char* name) const {
        QDialog* box = FindBox();
        return box ? box->findChild<Widget*>(name) : nullptr;
    }
    void PressCtrlF() {
        QTest::keyClick(DialogWindowWidget(*dlg)->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    }
    void PressF3(bool shift = false) {
        QTest::keyClick(DialogWindowWidget(*dlg)->windowHandle(), Qt::Key_F3,
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    // Opens the box, types text and presses Enter in its field.
    void FindFirst(const QString& text) {
        PressCtrlF();
        ASSERT_NE(FindBox(), nullptr);
        auto* field = InBox<QLineEdit>("findText");
        ASSERT_NE(field, nullptr);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The box's selection as offsets into its kept text.
    std::pair<std::size_t, std::size_t> Selection() const {
        std::size_t start = 0;
        std::size_t end = 0;
        EXPECT_TRUE(dlg->GetEditSelection(IDC_EDIT_RESULT, start, end));
        return {start, end};
    }
    std::wstring Selected() const {
        const auto [start, end] = Selection();
        return BoxText().substr(start, end - start);
    }
};

// Keyboard alone: Ctrl+F, a text and Enter select the first match; F3 and
// Shift+F3 walk on and back, round the end; the default ignores case.
TEST_F(FindTest, KeyboardFindsNextAndPreviousMatches) {
    dlg->AppendOutput("Domain Name: EXAMPLE.COM");
    dlg->AppendOutput("\r");  // a carriage return of its own shows as nothing
    dlg->AppendOutput("Registrar URL: http://www.example.com");
    dlg->AppendOutput("Name Server: A.IANA-SERVERS.NET example");

    FindFirst("example");
    const std::wstring text = BoxText();
    EXPECT_EQ(Selection(), std::make_pair(text.find(L"EXAMPLE"), text.find(L"EXAMPLE") + 7));
    EXPECT_EQ(Selected(), L"EXAMPLE");
    PressF3();
    EXPECT_EQ(Selection().first, text.find(L"example.com"));
    PressF3();
    EXPECT_EQ(Selection().first, text.rfind(L"example"));
    PressF3();
    EXPECT_EQ(Selection().first, text.find(L"EXAMPLE")) << "round the end";
    PressF3(true);
    EXPECT_EQ(Selection().first, text.rfind(L"example")) << "back round the start";
    EXPECT_EQ(Selected(), L"example");
    // The match is on screen and is the box's own selection.
    EXPECT_EQ(Box()->SelectedText(), QString("example"));
    EXPECT_TRUE(shownBoxes.empty());
}

// Escape closes the box and nothing else: the form keeps its text, its
// choice and its state; the window stays.
TEST_F(FindTest, EscapeClosesTheBoxWithoutTouchingTheForm) {
    TypeQuery("example.com");
    Check(IDC_RADIO_IP, true);
    dlg->AppendOutput("example");
    FindFirst("exam");
    ASSERT_TRUE(IsFindBoxOpen(*dlg));

    QTest::keyClick(InBox<QLineEdit>("findText"), Qt::Key_Escape);

    EXPECT_TRUE(WaitFor("the find box to close", [&] { return !IsFindBoxOpen(*dlg); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindBox(), nullptr);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_QUERY), L"example.com");
    EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_RADIO_IP), BST_CHECKED);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_TRUE(dlg->IsWindowAlive());
    // F3 still finds what was asked last.
    dlg->AppendOutput("exam again");
    PressF3();
    EXPECT_EQ(Selected(), L"exam");
}

// The box's field, option and buttons carry names for assistive
// technology, and a match reaches it as the text box's selection.
TEST_F(FindTest, FieldAndButtonsHaveAccessibleNames) {
    PressCtrlF();
    ASSERT_NE(FindBox(), nullptr);
    const struct {
        const char* object;
        const char* name;
    } named[] = {{"findText", "Find what"}, {"findMatchCase", "Match case"},
                 {"findUp", "Up"},          {"findDown", "Down"},
                 {"findNext", "Find Next"}, {"findClose", "Close"}};
    for (const auto& expected : named) {
        SCOPED_TRACE(expected.object);
        QWidget* widget = InBox<QWidget>(expected.object);
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString(expected.name));
    }
    EXPECT_TRUE(InBox<QRadioButton>("findDown")->isChecked()) << "down by default";
    EXPECT_FALSE(InBox<QCheckBox>("findMatchCase")->isChecked()) << "any case by default";
}

// While the box is open, lines that arrive leave the selection and the view
// where the user has them; once it closes, the box follows its end again.
TEST_F(FindTest, LinesArrivingKeepTheSelectionAndViewWhileOpen) {
    for (int line = 0; line < 200; ++line) dlg->AppendOutput("line %d", line);
    FindFirst("line 20");
    const auto selected = Selection();
    QScrollBar* bar = Box()->verticalScrollBar();
    const int view = bar->value();
    ASSERT_LT(view, bar->maximum());

    for (int line = 200; line < 400; ++line) dlg->AppendOutput("line %d", line);

    EXPECT_EQ(Selection(), selected);
    EXPECT_EQ(bar->value(), view);
    QTest::keyClick(InBox<QLineEdit>("findText"), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor("the find box to close", [&] { return !IsFindBoxOpen(*dlg); }));
    dlg->AppendOutput("after");
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Enter in the form still starts the lookup, with the find box open too.
TEST_F(FindTest, EnterInTheFormStillStartsALookup) {
    const FakeWhoisServer root(ServerScript::Reply("% example reply\n"));
    routes.Route(kRoot, root);
    PressCtrlF();
    ASSERT_TRUE(IsFindBoxOpen(*dlg));
    DialogWindowWidget(*dlg)->activateWindow();
    Focus(*dlg, IDC_EDIT_QUERY);
    TypeQuery("example.com");
    PressKey(*dlg, Qt::Key_Return);
    EXPECT_TRUE(WaitFor("the root to be asked", [&] { return !root.Requests().empty(); }));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_NE(BoxText().find(L"% example reply"), std::wstring::npos);
}

TEST_F(FindTest, NoMatchSaysSo) {
    dlg->AppendOutput("nothing here");
    FindFirst("absent");
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text, L"Cannot find \"absent\"");
}

}  // namespace
