// The dialog framework on a small dialog of its own, where the toolkit's
// widgets show: the message map, radio groups, the multi-line edit's shown
// text and scrolling, the keys PreTranslateMessage sees, the tab order, the
// window's frame, painting. What every backend shares is in tests/dialog.
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GuiTest.h"
#include "TestDialog.h"
#include "platform/qt/MultiLineText.h"
#include "platform/qt/TranscriptView.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

class DialogFrameworkTest : public DialogTest<TestDlg> {
  protected:
    TranscriptView* Output() const {
        return dynamic_cast<TranscriptView*>(DialogItemWidget(*dlg, kOutput));
    }
    // What the box shows, line breaks as "\n".
    std::wstring Shown() const {
        const KeptText& text = Output()->Text();
        const std::u16string shown = text.Shown(0, text.Units());
        return std::wstring(shown.begin(), shown.end());
    }
};

TEST_F(DialogFrameworkTest, ClickGoesToTheHandlerOfTheDerivedTable) {
    Click(*dlg, kAct);
    Click(*dlg, kAct);
    EXPECT_EQ(dlg->actClicks, 2);
    EXPECT_EQ(dlg->defaultClicks, 0);
    EXPECT_TRUE(dlg->IsWindowAlive());
}

TEST_F(DialogFrameworkTest, OkButtonEndsTheDialogThroughTheBaseTable) {
    Click(*dlg, IDOK);
    EXPECT_FALSE(dlg->IsWindowAlive());
    EXPECT_FALSE(DialogWindowWidget(*dlg)->isVisible());
}

TEST_F(DialogFrameworkTest, DerivedEntryIsFoundBeforeTheBaseOne) {
    dlg->takeCancel = true;
    DialogWindowWidget(*dlg)->close();
    EXPECT_EQ(dlg->cancelCommands, 1);
    EXPECT_TRUE(dlg->IsWindowAlive());
}

TEST_F(DialogFrameworkTest, RadioButtonsAreExclusiveWithinTheirTemplateGroupOnly) {
    Click(*dlg, kRadioA1);
    Click(*dlg, kRadioB2);
    Click(*dlg, kRadioA2);
    EXPECT_EQ(dlg->IsDlgButtonChecked(kRadioA1), BST_UNCHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(kRadioA2), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(kRadioB2), BST_CHECKED);
    // A click on the checked one leaves it checked: the user cannot uncheck
    // a whole group.
    Click(*dlg, kRadioA2);
    EXPECT_EQ(dlg->IsDlgButtonChecked(kRadioA2), BST_CHECKED);
}

TEST_F(DialogFrameworkTest, ControlsWithoutThatAbilityRefuse) {
    EXPECT_FALSE(dlg->AppendText(kEdit, L"x"));            // single-line
    EXPECT_FALSE(dlg->AppendComboString(kEdit, L"x"));     // not a combo box
    EXPECT_FALSE(dlg->CheckDlgButton(kAct, BST_CHECKED));  // push button
    EXPECT_FALSE(dlg->SetDlgItemText(999, L"x"));          // no such control
    std::wstring text = L"unchanged";
    EXPECT_FALSE(dlg->GetDlgItemText(999, text));
    EXPECT_EQ(text, L"unchanged");
}

// --- the multi-line edit keeps its text exactly and shows CR LF as a break

struct AppendCase {
    const char* name;
    std::vector<std::wstring> pieces;
    std::wstring shown;
};

class MultiLineTextTest : public DialogFrameworkTest,
                          public ::testing::WithParamInterface<AppendCase> {};

TEST_P(MultiLineTextTest, KeepsWhatWasAppendedAndShowsLineBreaks) {
    std::wstring kept;
    for (const std::wstring& piece : GetParam().pieces) {
        ASSERT_TRUE(dlg->AppendText(kOutput, piece));
        kept += piece;
    }
    EXPECT_EQ(dlg->GetDlgItemText(kOutput), kept);
    EXPECT_EQ(Shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiLineTextTest,
    ::testing::Values(
        AppendCase{"ReplyLineWithItsOwnCarriageReturn", {L"abc\r", L"\r\n"}, L"abc\n"},
        AppendCase{"PlainLines", {L"one\r\n", L"two\r\n"}, L"one\ntwo\n"},
        AppendCase{
            "CarriageReturnAndLineFeedInSeparateAppends", {L"abc\r", L"\n", L"d"}, L"abc\nd"},
        AppendCase{"LineFeedOfItsOwnShowsNothing",
                   {L"Unkown query type: 100\n", L"\r\n"},
                   L"Unkown query type: 100\n"},
        AppendCase{"CancelTextAfterTwoEmptyLines",
                   {L"\r\n\r\nUser canceled", L"\r\n"},
                   L"\n\nUser canceled\n"},
        AppendCase{"EmptyAppend", {L"", L"x"}, L"x"}),
    CaseName{});

TEST_F(DialogFrameworkTest, SetTextReplacesTheKeptTextAndAppendsFollowIt) {
    ASSERT_TRUE(dlg->AppendText(kOutput, L"old\r"));
    ASSERT_TRUE(dlg->SetDlgItemText(kOutput, L"new\r\r\n"));
    ASSERT_TRUE(dlg->AppendText(kOutput, L"\n"));  // no CR before it now
    EXPECT_EQ(dlg->GetDlgItemText(kOutput), L"new\r\r\n\n");
    EXPECT_EQ(Shown(), L"new\n");
    ASSERT_TRUE(dlg->SetDlgItemText(kOutput, L""));
    EXPECT_EQ(dlg->GetDlgItemText(kOutput), L"");
    EXPECT_EQ(Shown(), L"");
}

TEST_F(DialogFrameworkTest, AppendAddsAtTheEndKeepsTheSelectionAndScrollsThere) {
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(dlg->AppendText(kOutput, L"line\r\n"));
    TranscriptView* output = Output();
    ASSERT_NE(output, nullptr);
    // The user scrolled up and selected a word.
    output->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(dlg->SetEditSelection(kOutput, 6, 10));
    output->verticalScrollBar()->setValue(0);

    ASSERT_TRUE(dlg->AppendText(kOutput, L"last\r\n"));

    EXPECT_EQ(output->SelectedText(), "line");
    std::size_t start = 0;
    std::size_t end = 0;
    ASSERT_TRUE(dlg->GetEditSelection(kOutput, start, end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 10u);
    EXPECT_EQ(output->verticalScrollBar()->value(), output->verticalScrollBar()->maximum());
    EXPECT_GT(output->verticalScrollBar()->maximum(), 0);
    // The last line is the one at the bottom of the view: one line per step.
    EXPECT_EQ(output->verticalScrollBar()->maximum() + output->verticalScrollBar()->pageStep(),
              202);
}

// --- keyboard

TEST_F(DialogFrameworkTest, PreTranslateMessageSeesKeysOfTheFocusedControl) {
    Focus(*dlg, kEdit);
    PressKey(*dlg, Qt::Key_A);
    Focus(*dlg, kCheck);
    PressKey(*dlg, Qt::Key_F5);

    std::vector<DialogMessage> downs;
    for (const DialogMessage& msg : dlg->messages) {
        if (msg.message == kMsgKeyDown) downs.push_back(msg);
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].controlId, kEdit);
    EXPECT_EQ(downs[0].virtualKey, 'A');
    EXPECT_EQ(downs[1].controlId, kCheck);
    EXPECT_EQ(downs[1].virtualKey, VkF1 + 4);
    EXPECT_EQ(dlg->GetDlgItemText(kEdit), L"a");  // the key still reached the box
}

// The line break shows in the widget; the framework's text of a box the
// user types into is not read here (on this backend it holds only what the
// program put there).
TEST_F(DialogFrameworkTest, EnterTypesALineBreakWhereTheControlTakesIt) {
    Focus(*dlg, kNotes);
    PressKey(*dlg, Qt::Key_Return);
    auto* notes = qobject_cast<QPlainTextEdit*>(DialogItemWidget(*dlg, kNotes));
    EXPECT_EQ(notes->toPlainText(), "\n");
}

// --- life of the window

TEST_F(DialogFrameworkTest, WindowIsFixedSizeWithoutMaximiseAndCentred) {
    QWidget* window = DialogWindowWidget(*dlg);
    EXPECT_EQ(window->windowTitle(), "Framework test");
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_NEAR(window->geometry().center().x(), screen.center().x(), 1);
    // The whole window is centred: the client area sits lower by half the
    // title bar above it.
    const int below = window->geometry().center().y() - screen.center().y();
    EXPECT_GE(below, 0);
    EXPECT_LE(below, 2 * window->fontMetrics().height());
}

TEST_F(DialogFrameworkTest, FirstTabStopHasTheFocusAndTabFollowsTemplateOrder) {
    EXPECT_EQ(dlg->GetFocusId(), kEdit);
    // Tab visits the tab stops in template order; radio buttons are not.
    std::vector<int> visited;
    for (int i = 0; i < 7; ++i) {
        PressKey(*dlg, Qt::Key_Tab);
        visited.push_back(dlg->GetFocusId());
    }
    EXPECT_EQ(visited, (std::vector<int>{kOutput, kCheck, kAct, kDefault, kCombo, kNotes, IDOK}));
}

// --- painting

TEST_F(DialogFrameworkTest, PaintHookStretchesABitmapIntoTheFrame) {
    dlg->paintBitmap = 9001;  // red left half, blue right half
    QWidget* frame = DialogItemWidget(*dlg, kFrame);
    const QImage shot = DialogWindowWidget(*dlg)->grab().toImage();
    ASSERT_TRUE(dlg->lastPaintDrew);
    const QRect r = frame->geometry();
    const QColor left = shot.pixelColor(r.left() + 2, r.center().y());
    const QColor right = shot.pixelColor(r.right() - 2, r.center().y());
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
    // The frame's own black border is drawn over the picture, and nothing
    // spills outside it.
    EXPECT_EQ(shot.pixelColor(r.left(), r.center().y()), QColor(Qt::black));
    const QColor outside = shot.pixelColor(r.left() - 2, r.center().y());
    EXPECT_FALSE(outside.red() > 200 && outside.blue() < 60);
}

TEST_F(DialogFrameworkTest, PaintHookReportsAMissingBitmap) {
    dlg->paintBitmap = 9999;
    DialogWindowWidget(*dlg)->grab();
    EXPECT_FALSE(dlg->lastPaintDrew);
    EXPECT_FALSE(HasBitmapResource(9999));
    EXPECT_TRUE(HasBitmapResource(9001));
}

TEST_F(DialogFrameworkTest, IconOfAMissingResourceIsNullAndNotSet) {
    const IconHandle none = LoadIcon(4242);
    EXPECT_FALSE(none);
    EXPECT_FALSE(dlg->SetIcon(none, true));
}

// The shown form alone, without a window.
TEST(ShownTextTest, CarriageReturnBeforeTheFirstPieceCompletesABreak) {
    EXPECT_EQ(ShownText(L"\nx", true), L"\nx");
    EXPECT_EQ(ShownText(L"\nx", false), L"x");
    EXPECT_EQ(ShownText(L"a\r\r\r\nb\n\rc", false), L"a\nbc");
}

// The kept text is held in blocks; pieces that end exactly at a block's end,
// cross one or span several must come back whole and in order, and the last
// character must be seen wherever it fell.
TEST(KeptTextTest, PiecesAcrossBlockBoundariesComeBackWhole) {
    constexpr std::size_t kBlock = KeptText::kBlockChars;
    const std::vector<std::wstring> pieces = {
        std::wstring(kBlock - 1, L'a') + L"\r",  // fills the first block, ends in CR
        L"\n",                                   // starts the second
        std::wstring(kBlock - 2, L'b') + L"xy",  // crosses into the third
        std::wstring(2 * kBlock + 5, L'c'),      // spans whole blocks
        L"",
        L"end\r",
    };
    KeptText kept;
    std::wstring expected;
    for (const std::wstring& piece : pieces) {
        kept.Append(piece);
        expected += piece;
        ASSERT_EQ(kept.Size(), expected.size());
        EXPECT_EQ(kept.EndsWithCarriageReturn(), !expected.empty() && expected.back() == L'\r');
    }
    EXPECT_EQ(kept.Whole(), expected);

    kept.Assign(L"");
    EXPECT_EQ(kept.Whole(), L"");
    EXPECT_FALSE(kept.EndsWithCarriageReturn());
    kept.Assign(std::wstring(kBlock, L'z'));
    kept.Append(L"\r");
    EXPECT_TRUE(kept.EndsWithCarriageReturn());
    EXPECT_EQ(kept.Whole(), std::wstring(kBlock, L'z') + L"\r");

    // A character past the first plane is kept as two halves; here the
    // first ends one block and the second starts the next.
    const std::wstring astral = std::wstring(kBlock - 1, L'd') + L"\U0001F600\u00e9";
    kept.Assign(astral);
    EXPECT_EQ(kept.Size(), astral.size());
    EXPECT_EQ(kept.Whole(), astral);
}

// On the toolkit the query kinds are left out of the Tab order; the Win32
// dialog manager stops at the group's checked button.
using MainWindowTabTest = DialogTest<CTarnbyDlg>;

TEST_F(MainWindowTabTest, TabSkipsTheQueryKindsAndReachesTheServerBoxLast) {
    // The server box takes the focus only when enabled.
    Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    Focus(*dlg, IDC_EDIT_QUERY);
    PressKey(*dlg, Qt::Key_Tab);
    EXPECT_EQ(dlg->GetFocusId(), IDC_CHECK_RECURSE);
    Focus(*dlg, IDC_CHECK_AUTOCLEAR);
    PressKey(*dlg, Qt::Key_Tab);
    EXPECT_EQ(dlg->GetFocusId(), IDC_COMBO_SERVER);
}

}  // namespace
