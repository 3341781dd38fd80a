// The read-only box that shows the transcript: its kept text's line index
// and offsets without a window, then the view as the user meets it: keys and
// the mouse that select, Copy, painting, scrolling across, the place of each
// character against the document box it stands in for, and what a screen
// reader reads.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GuiTest.h"
#include "TestDialog.h"
#include "platform/qt/MultiLineText.h"
#include "platform/qt/TranscriptView.h"

namespace {

// --- the kept text's lines and offsets ---------------------------------------------

struct LinesCase {
    const char* name;
    std::vector<std::wstring> pieces;
    std::vector<std::u16string> lines;
};

class KeptLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(KeptLinesTest, LinesAreWhatTheBoxShows) {
    KeptText kept;
    for (const std::wstring& piece : GetParam().pieces) kept.Append(piece);
    const std::vector<std::u16string>& lines = GetParam().lines;
    ASSERT_EQ(kept.LineCount(), lines.size());
    std::u16string whole;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        SCOPED_TRACE(::testing::Message() << "line " << line);
        EXPECT_EQ(kept.ShownLine(line), lines[line]);
        EXPECT_EQ(kept.LineOf(kept.LineStart(line)), line);
        EXPECT_EQ(kept.LineOf(kept.LineEnd(line)), line);
        EXPECT_EQ(kept.ColumnOf(line, kept.LineEnd(line)), lines[line].size());
        EXPECT_EQ(kept.ColumnOf(line, kept.UnitAtColumn(line, lines[line].size())),
                  lines[line].size());
        whole += lines[line];
        if (line + 1 < lines.size()) whole += u'\n';
    }
    EXPECT_EQ(kept.Shown(0, kept.Units()), whole);
    EXPECT_EQ(kept.ShownUnits(), whole.size());
    EXPECT_EQ(kept.ShownOffset(kept.Units()), whole.size());
}

constexpr std::size_t kBlock = KeptText::kBlockChars;

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptLinesTest,
    ::testing::Values(
        LinesCase{"Nothing", {}, {u""}},
        LinesCase{"PlainLines", {L"one\r\ntwo\r\n"}, {u"one", u"two", u""}},
        LinesCase{"BreakAcrossAppends", {L"abc\r", L"\n", L"d"}, {u"abc", u"d"}},
        LinesCase{"ReturnBeforeTheBreakShowsNothing", {L"abc\r", L"\r\n"}, {u"abc", u""}},
        LinesCase{"LoneReturnAndFeedShowNothing", {L"a\rb\nc\n\r\n"}, {u"abc", u""}},
        LinesCase{
            "EmptyLines", {L"\r\n\r\nUser canceled", L"\r\n"}, {u"", u"", u"User canceled", u""}},
        LinesCase{"BreakAcrossBlocks",
                  {std::wstring(kBlock - 1, L'a') + L"\r", L"\nz"},
                  {std::u16string(kBlock - 1, u'a'), u"z"}}),
    CaseName{});

// Offsets the dialog gives count wide characters; one past the first plane
// is two units in the box. Halves given on their own stay apart.
TEST(KeptOffsetsTest, WideOffsetsAndUnitsMapBothWays) {
    KeptText kept;
    const std::wstring text = L"a\U0001F600b\r\n\U0001F600";
    kept.Append(text);
    ASSERT_EQ(kept.Size(), text.size());
    ASSERT_EQ(kept.Units(), text.size() + 2);
    const std::size_t units[] = {0, 1, 3, 4, 5, 6, 8};
    for (std::size_t wide = 0; wide <= text.size(); ++wide) {
        SCOPED_TRACE(::testing::Message() << "wide " << wide);
        EXPECT_EQ(kept.UnitOffset(wide), units[wide]);
        EXPECT_EQ(kept.WideOffset(units[wide]), wide);
    }
    EXPECT_EQ(kept.Boundary(2), 1u) << "inside a pair";
    EXPECT_EQ(kept.Boundary(5), 4u) << "between the carriage return and its line feed";
    EXPECT_EQ(kept.Boundary(6), 6u);
    EXPECT_EQ(kept.Whole(), text);

    if constexpr (sizeof(wchar_t) > sizeof(char16_t)) {
        // Two wide characters that happen to be the halves of a pair are two
        // characters, not one.
        const std::wstring halves = {wchar_t(0xD83D), wchar_t(0xDE00), L'x'};
        kept.Assign(halves);
        EXPECT_EQ(kept.Whole(), halves);
        EXPECT_EQ(kept.UnitOffset(2), 2u);
        EXPECT_EQ(kept.Boundary(1), 1u);
    }
}

// --- the view in a window -----------------------------------------------------------

class TranscriptViewTest : public DialogTest<TestDlg> {
  protected:
    void SetUp() override {
        DialogTest<TestDlg>::SetUp();
        view = dynamic_cast<TranscriptView*>(DialogItemWidget(*dlg, kOutput));
        ASSERT_NE(view, nullptr);
    }
    void Append(const std::wstring& text) { ASSERT_TRUE(dlg->AppendText(kOutput, text)); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(DialogWindowWidget(*dlg)->windowHandle(), key, modifiers);
    }
    // Just inside the left edge of the character at a wide offset: where a
    // click puts the position before it.
    QPoint Before(std::size_t wide) const {
        const QRect at = view->CharacterRect(view->Text().UnitOffset(wide));
        return QPoint(at.left() + 1, at.center().y());
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held, {});
        QApplication::sendEvent(view->viewport(), &event);
    }

    TranscriptView* view = nullptr;
};

struct KeysCase {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    QString selected;
};

class TranscriptKeysTest : public TranscriptViewTest,
                           public ::testing::WithParamInterface<KeysCase> {};

// From the start of the text, as the user presses the keys in the box.
TEST_P(TranscriptKeysTest, KeysSelect) {
    Append(L"alpha beta\r\n");
    Append(L"gam\rma\r\r\n");  // lone carriage returns take no column
    Append(L"delta");
    Focus(*dlg, kOutput);
    for (const auto& [key, modifiers] : GetParam().keys) Press(key, modifiers);
    EXPECT_EQ(view->SelectedText(), GetParam().selected);
}

constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, TranscriptKeysTest,
    ::testing::Values(
        KeysCase{"ShiftRight", {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}}, "al"},
        KeysCase{"ShiftEnd", {{Qt::Key_End, kShift}}, "alpha beta"},
        KeysCase{"ShiftRightOverTheBreak",
                 {{Qt::Key_End, {}}, {Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}},
                 "\ng"},
        KeysCase{"ShiftDownKeepsTheColumn",
                 {{Qt::Key_Right, {}}, {Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}},
                 "lpha beta\ngamma\nd"},
        KeysCase{"PastTheHiddenReturn",
                 {{Qt::Key_Down, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, kShift}},
                 "m"},
        KeysCase{"ShiftRightBeforeAHiddenReturnCrossesTheBreak",
                 {{Qt::Key_Down, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, {}},
                  {Qt::Key_Right, kShift}},
                 "\n"},
        KeysCase{"ShiftUpFromTheEnd",
                 {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up, kShift}},
                 "\ndelta"},
        KeysCase{"CtrlShiftRightTakesAWord", {{Qt::Key_Right, kCtrlShift}}, "alpha "},
        KeysCase{"CtrlShiftEnd", {{Qt::Key_End, kCtrlShift}}, "alpha beta\ngamma\ndelta"},
        KeysCase{"CtrlA", {{Qt::Key_A, Qt::ControlModifier}}, "alpha beta\ngamma\ndelta"},
        KeysCase{
            "ArrowWithoutShiftDropsTheSelection", {{Qt::Key_End, kShift}, {Qt::Key_Left, {}}}, ""}),
    CaseName{});

// The dialog's move of the focus to the box selects all of it, as into
// any field; a click in it only takes the focus.
TEST_F(TranscriptViewTest, FocusFromTheDialogSelectsAll) {
    Append(L"one\r\ntwo");
    Focus(*dlg, kEdit);
    ASSERT_TRUE(dlg->GotoDlgCtrl(kOutput));
    EXPECT_EQ(dlg->GetFocusId(), kOutput);
    EXPECT_EQ(view->SelectedText(), "one\ntwo");
    Focus(*dlg, kEdit);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Before(5));
    EXPECT_EQ(dlg->GetFocusId(), kOutput);
    EXPECT_EQ(view->SelectedText(), "");
}

// Page keys move the selection and the view a page of lines at a time.
TEST_F(TranscriptViewTest, PageDownSelectsAPageAndScrolls) {
    for (int line = 0; line < 100; ++line) Append(L"line\r\n");
    view->verticalScrollBar()->setValue(0);
    Focus(*dlg, kOutput);
    const int page = view->verticalScrollBar()->pageStep();
    ASSERT_GT(page, 1);
    Press(Qt::Key_PageDown, kShift);
    std::size_t start = 0;
    std::size_t end = 0;
    ASSERT_TRUE(dlg->GetEditSelection(kOutput, start, end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<std::size_t>(page) * 6);
    EXPECT_EQ(view->verticalScrollBar()->value(), page);
    Press(Qt::Key_PageUp, kShift);
    ASSERT_TRUE(dlg->GetEditSelection(kOutput, start, end));
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

// Ctrl+C hands on what is selected, line breaks as the desktop's text has
// them; nothing selected leaves the clipboard alone.
TEST_F(TranscriptViewTest, CtrlCCopiesTheSelection) {
    Append(L"Domain Name: EXAMPLE.COM\r\n");
    Append(L"Registrar: R\r\r\n");
    QApplication::clipboard()->setText("before");
    Focus(*dlg, kOutput);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    ASSERT_TRUE(dlg->SetEditSelection(kOutput, 13, 35));
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "EXAMPLE.COM\nRegistrar");
}

// A drag selects from where it began to where the button is; a double click
// takes the word under it.
TEST_F(TranscriptViewTest, MouseDragAndDoubleClickSelect) {
    Append(L"alpha beta\r\ngamma delta\r\n");
    Mouse(QEvent::MouseButtonPress, Before(1), Qt::LeftButton);
    Mouse(QEvent::MouseMove, Before(14), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Before(14), Qt::NoButton);
    EXPECT_EQ(view->SelectedText(), "lpha beta\nga");
    // A click of its own leaves nothing selected.
    Mouse(QEvent::MouseButtonPress, Before(3), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Before(3), Qt::NoButton);
    EXPECT_EQ(view->SelectedText(), "");

    Mouse(QEvent::MouseButtonDblClick, Before(20), Qt::LeftButton);
    EXPECT_EQ(view->SelectedText(), "delta");
}

// A drag that leaves the box below goes on selecting and scrolling while
// the button is held, the pointer still.
TEST_F(TranscriptViewTest, DragBelowTheBoxScrollsOn) {
    for (int line = 0; line < 200; ++line) Append(L"line\r\n");
    view->verticalScrollBar()->setValue(0);
    const QPoint below(20, view->viewport()->height() + 30);
    Mouse(QEvent::MouseButtonPress, Before(0), Qt::LeftButton);
    Mouse(QEvent::MouseMove, below, Qt::LeftButton);
    const int reached = view->verticalScrollBar()->value();
    EXPECT_TRUE(WaitFor("the view to scroll on",
                        [&] { return view->verticalScrollBar()->value() > reached + 2; }));
    Mouse(QEvent::MouseButtonRelease, below, Qt::NoButton);
    const int stopped = view->verticalScrollBar()->value();
    std::size_t start = 0;
    std::size_t end = 0;
    ASSERT_TRUE(dlg->GetEditSelection(kOutput, start, end));
    EXPECT_EQ(start, 0u);
    EXPECT_GT(end, static_cast<std::size_t>(stopped) * 6);
    QTest::qWait(200);
    EXPECT_EQ(view->verticalScrollBar()->value(), stopped) << "the release ends it";
}

// The selection is painted in the highlight colour on its own line only,
// and the text itself is painted.
TEST_F(TranscriptViewTest, PaintsTheLinesAndTheSelection) {
    Append(L"first line\r\nsecond line\r\nthird line\r\n");
    ASSERT_TRUE(dlg->SetEditSelection(kOutput, 12, 18));  // "second"
    const QImage shot = view->viewport()->grab().toImage();
    const QColor highlight = view->palette().color(QPalette::Highlight);
    const QColor base = view->palette().color(QPalette::Base);
    const auto rowHas = [&](int line, const std::function<bool(QColor)>& test) {
        const int top = TranscriptView::kMargin + line * view->LineHeight();
        for (int y = top; y < top + view->LineHeight(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (test(shot.pixelColor(x, y))) return true;
            }
        }
        return false;
    };
    const auto isHighlight = [&](QColor c) { return c == highlight; };
    const auto isInk = [&](QColor c) { return c != base && c != highlight; };
    EXPECT_FALSE(rowHas(0, isHighlight));
    EXPECT_TRUE(rowHas(1, isHighlight));
    EXPECT_FALSE(rowHas(2, isHighlight));
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(::testing::Message() << "line " << line);
        EXPECT_TRUE(rowHas(line, isInk));
    }
    EXPECT_FALSE(rowHas(4, isInk)) << "nothing below the text";
}

// Lines stand where the document box put them: its margin, its line height
// with the box's font, its tab stops.
TEST_F(TranscriptViewTest, CharactersStandWhereTheDocumentBoxPutThem) {
    ASSERT_TRUE(dlg->SetFixedPitchFont(kOutput));
    std::wstring kept = L"ab\tc\r\n\tx\r\nabcdefghij\tk";
    for (int line = 0; line < 40; ++line) kept += L"\r\nmore";
    Append(kept);
    QString shown = QString::fromStdWString(kept);
    shown.replace("\r\n", "\n");
    QPlainTextEdit document;
    document.setFont(view->font());
    document.setLineWrapMode(QPlainTextEdit::NoWrap);
    document.setFrameShape(view->frameShape());
    document.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document.resize(view->size());
    document.setPlainText(shown);
    const QTextLayout* first = document.document()->firstBlock().layout();
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->lineCount(), 0);
    EXPECT_EQ(view->LineHeight(), static_cast<int>(std::ceil(first->lineAt(0).height())));
    // Kept offsets and the same places in the document, whose breaks are
    // one character; at the top, then with both scrolled down a few lines.
    const std::pair<std::size_t, int> places[] = {{0, 0}, {2, 2},  {3, 3},   {4, 4},  {6, 5},
                                                  {7, 6}, {10, 8}, {20, 18}, {21, 19}};
    for (const int scrolled : {0, 2}) {
        document.verticalScrollBar()->setValue(scrolled);
        view->verticalScrollBar()->setValue(scrolled);
        ASSERT_EQ(document.verticalScrollBar()->value(), scrolled);
        for (const auto& [wide, position] : places) {
            SCOPED_TRACE(::testing::Message() << "position " << wide << ", scrolled " << scrolled);
            QTextCursor cursor(document.document());
            cursor.setPosition(position);
            const QRect there = document.cursorRect(cursor);
            const QRect here = view->CharacterRect(view->Text().UnitOffset(wide));
            EXPECT_EQ(here.left(), there.left());
            EXPECT_EQ(here.top(), there.top());
        }
    }
}

// Without a scroll bar across, the box still follows the selection there
// and back.
TEST_F(TranscriptViewTest, LongLineScrollsAcrossToTheSelection) {
    Append(std::wstring(400, L'w') + L"\r\nshort");
    Focus(*dlg, kOutput);
    QScrollBar* across = view->horizontalScrollBar();
    EXPECT_EQ(across->value(), 0);
    Press(Qt::Key_End);
    EXPECT_GT(across->value(), 0);
    const QRect end = view->CharacterRect(400);
    EXPECT_GE(end.left(), 0);
    EXPECT_LE(end.left(), view->viewport()->width());
    Press(Qt::Key_Home);
    EXPECT_EQ(across->value(), 0);
}

// The wheel scrolls lines as the desktop sets; with Ctrl it makes the text
// larger or smaller, and the lines stand apart by the new height.
TEST_F(TranscriptViewTest, WheelScrollsAndCtrlWheelZooms) {
    ASSERT_TRUE(dlg->SetFixedPitchFont(kOutput));
    for (int line = 0; line < 100; ++line) Append(L"line\r\n");
    view->verticalScrollBar()->setValue(10);
    const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
        const QPoint at = view->viewport()->rect().center();
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    wheel(-1, {});
    EXPECT_EQ(view->verticalScrollBar()->value(), 10 + QApplication::wheelScrollLines());

    const int height = view->LineHeight();
    const qreal points = view->font().pointSizeF();
    wheel(3, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->font().pointSizeF(), points + 3);
    EXPECT_GT(view->LineHeight(), height);
    const std::size_t second = view->Text().LineStart(11);
    const std::size_t first = view->Text().LineStart(10);
    EXPECT_EQ(view->CharacterRect(second).top() - view->CharacterRect(first).top(),
              view->LineHeight());
    wheel(-3, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->font().pointSizeF(), points);
    EXPECT_EQ(view->LineHeight(), height);
}

// A long line is kept laid out between paints; the last line growing, or
// a new transcript, must not leave the old layout in use.
TEST_F(TranscriptViewTest, LongLineThatGrowsIsLaidOutAgain) {
    ASSERT_TRUE(dlg->SetFixedPitchFont(kOutput));
    const std::size_t longLine = 5000;
    Append(std::wstring(longLine, L'a'));
    const int before = view->CharacterRect(longLine).left();
    view->viewport()->grab();
    Append(L"bbbb");
    const int after = view->CharacterRect(longLine + 4).left();
    EXPECT_GT(after, before);
    EXPECT_EQ(view->CharacterRect(longLine).left(), before);

    ASSERT_TRUE(dlg->SetDlgItemText(kOutput, std::wstring(longLine + 4, L'W') + L"\r\nx"));
    view->viewport()->grab();
    EXPECT_EQ(view->CharacterRect(longLine + 4).left(), after) << "fixed pitch: as wide";
    ASSERT_TRUE(dlg->SetDlgItemText(kOutput, std::wstring(longLine + 4, L'\t')));
    EXPECT_GT(view->CharacterRect(longLine + 4).left(), after) << "tabs are wider";
}

// A screen reader reads the shown text, the selection the find box made,
// and can select.
TEST_F(TranscriptViewTest, ScreenReaderReadsAndSelects) {
    Append(L"one\r");
    Append(L"\ntwo\r\n\U0001F600x");
    ASSERT_TRUE(dlg->SetEditSelection(kOutput, 5, 8));  // "two"
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_TRUE(accessible->state().multiLine);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const QString shown = QString::fromStdWString(L"one\ntwo\n\U0001F600x");
    EXPECT_EQ(text->characterCount(), shown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), shown);
    EXPECT_EQ(accessible->text(QAccessible::Value), shown);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 7);

    text->setSelection(0, 8, 11);  // the face and the x
    std::size_t wideStart = 0;
    std::size_t wideEnd = 0;
    ASSERT_TRUE(dlg->GetEditSelection(kOutput, wideStart, wideEnd));
    EXPECT_EQ(wideStart, 10u);
    EXPECT_EQ(wideEnd, 12u);
}

}  // namespace
