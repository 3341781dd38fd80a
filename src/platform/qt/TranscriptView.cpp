/*
 * Shows a read-only transcript as unwrapped rows, one for each shown line of the kept text, and
 * lets the user scroll, select and copy it. A change of text recomputes the scroll bar ranges and
 * asks for a repaint; painting then lays out just the lines that meet the exposed area. The
 * vertical bar counts lines and the horizontal one pixels, and painting, hit testing and scrolling
 * all read their offsets from these bars. The selection is an anchor and a moving position, both
 * in kept units, while layouts and columns count shown units, so the code converts between the
 * two. Keys, mouse and the screen reader's interface at the end all change the selection through
 * the same call.
 */
#include "platform/qt/TranscriptView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cmath>
#include <limits>

namespace {

// The cast works because a QChar is one UTF-16 unit, laid out as a char16_t is. The string copies
// the units, so a temporary may be passed.
QString ToQt(const std::u16string& units) {
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

// The toolkit's scroll bars and text offsets are ints; a count beyond their range stops at the
// largest int and does not wrap to a negative one.
int ToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

// A negative value becomes 0, where a bare cast would turn -1 into a huge index.
std::size_t ToSize(int value) {
    return static_cast<std::size_t>(std::max(0, value));
}

// Judges one UTF-16 unit by itself. Half of a surrogate pair is neither letter nor number, so a
// character past the first plane separates words.
bool IsWordUnit(char16_t c) {
    return QChar(c).isLetterOrNumber() || c == u'_';
}

// Declared ahead because the constructor installs it, while the class it creates is defined at the
// end.
QAccessibleInterface* TranscriptAccessibleFactory(const QString& className, QObject* object);

}  // namespace

TranscriptView::TranscriptView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The initialiser of a static local runs once, so the factory is installed by the first view
    // made and not again for later ones.
    static const bool accessibility = [] {
        QAccessible::installFactory(&TranscriptAccessibleFactory);
        return true;
    }();
    (void)accessibility;
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // One step is one line, since the bar's value is the number of the first line in view.
    verticalScrollBar()->setSingleStep(1);
    // Sets the line height that paging and hit testing divide by, so it has to run before either
    // is used.
    UpdateMetrics();
}

void TranscriptView::Assign(std::wstring_view text) {
    // Kept layouts are recognised by their start and end alone. A new text with a long line at the
    // same place would otherwise be painted with the old line's words.
    m_longLines.clear();
    m_text.Assign(text);
    m_anchor = m_position = 0;
    // The widest line seen belongs to the old text; from 0 the horizontal range grows again as
    // lines are painted.
    m_widest = 0;
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

// Adds to the end and leaves the selection where it is, as the positions of units already kept do
// not change. With keepView the first line in view stays; otherwise the view goes to the last
// page.
void TranscriptView::Append(std::wstring_view text, bool keepView) {
    if (text.empty()) return;
    // Both counts must be read before the append: they tell the screen reader where the new text
    // begins, one in shown units, the other in kept ones.
    const std::size_t shownBefore = m_text.ShownUnits();
    const std::size_t unitsBefore = m_text.Units();
    QScrollBar* bar = verticalScrollBar();
    const int kept = bar->value();
    m_text.Append(text);
    UpdateScrollBars();
    bar->setValue(keepView ? kept : bar->maximum());
    viewport()->update();
    if (QAccessible::isActive()) {
        // A line feed that completes a break kept before shows as one here.
        QAccessibleTextInsertEvent inserted(this, ToInt(shownBefore),
                                            ToQt(m_text.Shown(unitsBefore, m_text.Units())));
        QAccessible::updateAccessibility(&inserted);
    }
}

// Each end is first moved off the middle of a pair or a line break, so no caller need do it. The
// anchor may lie after the position, as in a drag upwards. The view does not scroll here; callers
// that want the position seen call ScrollTo afterwards.
void TranscriptView::Select(std::size_t anchor, std::size_t position) {
    m_anchor = m_text.Boundary(anchor);
    m_position = m_text.Boundary(position);
    SelectionChanged();
}

void TranscriptView::SelectAll() {
    Select(0, m_text.Units());
}

// Gives the shown form: line breaks come out as "\n", and a carriage return or line feed of its
// own is left out.
QString TranscriptView::SelectedText() const {
    return ToQt(m_text.Shown(SelectionStart(), SelectionEnd()));
}

void TranscriptView::Copy() const {
    // With nothing selected the clipboard keeps what it holds.
    if (SelectionStart() == SelectionEnd()) return;
    QApplication::clipboard()->setText(SelectedText());
}

void TranscriptView::SelectionChanged() {
    viewport()->update();
    // ShownOffset walks the text, so the offsets are worked out only while an accessibility client
    // is active.
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent selected(this, ToInt(m_text.ShownOffset(SelectionStart())),
                                               ToInt(m_text.ShownOffset(SelectionEnd())));
        QAccessible::updateAccessibility(&selected);
    }
}

// Everything measured with the old font is renewed here: line height, kept layouts, the widest
// line and the scroll ranges.
void TranscriptView::UpdateMetrics() {
    // The height a laid-out line takes with this font, as each line will be
    // laid out to paint.
    QTextLayout probe(QStringLiteral("X"), font(), viewport());
    LayOutLine(probe);
    m_longLines.clear();
    // Rounded up so that rows do not overlap: a height of 17.2 gives rows of 18. At least 1,
    // because other methods divide by it.
    m_lineHeight = std::max(1, static_cast<int>(std::ceil(probe.lineAt(0).height())));
    horizontalScrollBar()->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth()));
    m_widest = 0;
    UpdateScrollBars();
}

// Makes a single line that is not broken for width; callers read only lineAt(0). The probe in
// UpdateMetrics passes through here too, so its height is that of the painted lines. With keep the
// layout holds on to its shaping between draws, which pays only for the layouts LaidOut stores.
void TranscriptView::LayOutLine(QTextLayout& layout, bool keep) const {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // The stop every tab went to in the document box before.
    option.setTabStopDistance(80);
    layout.setTextOption(option);
    layout.setCacheEnabled(keep);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(std::numeric_limits<int>::max() / 4);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// Short lines are laid out afresh at each call. Lines of 4096 kept units or more are costly, so
// the last four used are stored, the least recently used first. The shared pointer keeps a layout
// alive for its caller even if a later call drops it from the store.
std::shared_ptr<const QTextLayout> TranscriptView::LaidOut(std::size_t line) const {
    constexpr std::size_t kLongLine = 4096;
    constexpr std::size_t kLongLinesKept = 4;
    const std::size_t start = m_text.LineStart(line);
    const std::size_t end = m_text.LineEnd(line);
    const bool isLong = end - start >= kLongLine;
    if (isLong) {
        // The last line may have grown since: it is the same only with the
        // same end.
        for (auto kept = m_longLines.begin(); kept != m_longLines.end(); ++kept) {
            if (kept->start != start || kept->end != end) continue;
            // Moves the layout found to the end as the latest used: with A, B, C, D stored,
            // finding B leaves A, C, D, B, and the next new long line drops A.
            std::rotate(kept, kept + 1, m_longLines.end());
            return m_longLines.back().layout;
        }
    }
    auto layout = std::make_shared<QTextLayout>(ToQt(m_text.ShownLine(line)), font(), viewport());
    LayOutLine(*layout, isLong);
    if (isLong) {
        if (m_longLines.size() == kLongLinesKept) m_longLines.erase(m_longLines.begin());
        m_longLines.push_back({start, end, layout});
    }
    return layout;
}

// Whole lines that fit between the margins; a partly visible row is not counted. With margins of 4
// and rows of 18, a height of 205 gives 197 / 18 = 10. At least 1, so that paging moves even in a
// tiny box.
int TranscriptView::PageLines() const {
    return std::max(1, (viewport()->height() - 2 * kMargin) / m_lineHeight);
}

void TranscriptView::UpdateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    const int page = PageLines();
    // The highest value puts the last line on the last row: 25 lines with a page of 10 give a
    // range of 0 to 15. A text shorter than a page gives 0 to 0.
    vertical->setRange(0, std::max(0, ToInt(m_text.LineCount()) - page));
    vertical->setPageStep(page);
    QScrollBar* horizontal = horizontalScrollBar();
    const int room = viewport()->width();
    horizontal->setRange(0, std::max(0, m_widest + 2 * kMargin - room));
    horizontal->setPageStep(std::max(1, room));
}

// The width only grows between resets, so the horizontal range does not shrink when a wide line
// scrolls out of view. The early return also keeps painting from setting the ranges anew each
// time.
void TranscriptView::SeeWidth(qreal width) {
    const int wide = static_cast<int>(std::ceil(width));
    if (wide <= m_widest) return;
    m_widest = wide;
    UpdateScrollBars();
}

void TranscriptView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page and the horizontal room both come from the viewport's size.
    UpdateScrollBars();
}

// The vertical distance given is in lines, not pixels, so the old picture is not shifted; painting
// reads the bars again and draws the whole view.
void TranscriptView::scrollContentsBy(int, int) {
    viewport()->update();
}

void TranscriptView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A zoom with the wheel arrives here as well, because it calls setFont.
    if (event->type() == QEvent::FontChange) {
        UpdateMetrics();
        viewport()->update();
    }
}

void TranscriptView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    const int left = kMargin - horizontalScrollBar()->value();
    const QRect dirty = event->rect();
    const std::size_t first = ToSize(verticalScrollBar()->value());
    qreal widest = 0;
    for (std::size_t line = first; line < m_text.LineCount(); ++line) {
        const int top = LineTop(line);
        // QRect's bottom is its last row, hence the + 1: an area from 0 with height 20 has bottom
        // 19, and a line at 20 lies outside it. Later lines lie lower still, so the loop can end.
        if (top >= dirty.bottom() + 1) break;
        if (top + m_lineHeight <= dirty.top()) continue;
        const std::shared_ptr<const QTextLayout> layout = LaidOut(line);
        const std::size_t lineStart = m_text.LineStart(line);
        const std::size_t lineEnd = m_text.LineEnd(line);
        QList<QTextLayout::FormatRange> selected;
        if (start < end && start <= lineEnd && end >= lineStart) {
            // The layout holds the shown text, so the kept positions, first cut to this line,
            // become columns: in "a\rb" the "b" is kept unit 2 but column 1.
            const int from = ToInt(m_text.ColumnOf(line, std::max(start, lineStart)));
            const int to = ToInt(m_text.ColumnOf(line, std::min(end, lineEnd)));
            if (to > from) {
                QTextLayout::FormatRange range;
                range.start = from;
                range.length = to - from;
                range.format.setBackground(colours.brush(QPalette::Highlight));
                range.format.setForeground(colours.brush(QPalette::HighlightedText));
                selected.append(range);
            }
        }
        const QTextLine shown = layout->lineAt(0);
        layout->draw(&painter, QPointF(left, top), selected);
        // A selected line break shows as a space's width after the line.
        if (end > lineEnd && start <= lineEnd && line + 1 < m_text.LineCount()) {
            // The last line has no break, so it gets no such mark even when everything is
            // selected.
            const qreal after = left + shown.naturalTextWidth();
            painter.fillRect(
                QRectF(after, top, QFontMetricsF(font()).horizontalAdvance(u' '), m_lineHeight),
                colours.brush(QPalette::Highlight));
        }
        widest = std::max(widest, shown.naturalTextWidth());
    }
    // Done after the loop, since it may change the scroll range; a repaint of the same lines finds
    // nothing wider and stops there.
    SeeWidth(widest);
}

// The place of a character in viewport coordinates, with scrolling taken in. A position past the
// text counts as its end.
QRect TranscriptView::CharacterRect(std::size_t unit) const {
    unit = std::min(unit, m_text.Units());
    const std::size_t line = m_text.LineOf(unit);
    const std::shared_ptr<const QTextLayout> layout = LaidOut(line);
    const QTextLine shown = layout->lineAt(0);
    const int column = ToInt(m_text.ColumnOf(line, unit));
    const qreal x = shown.cursorToX(column);
    // At the end of a line there is no next character to measure to, so the place gets the width
    // of a space.
    const qreal next = column < layout->text().size()
                           ? shown.cursorToX(column + 1)
                           : x + QFontMetricsF(font()).horizontalAdvance(u' ');
    const int top = LineTop(line);
    const int left = kMargin - horizontalScrollBar()->value();
    // The width is at least 1, also where the next cursor place is not to the right, as in
    // right-to-left text.
    return QRect(left + static_cast<int>(x), top, std::max(1, static_cast<int>(next - x)),
                 m_lineHeight);
}

int TranscriptView::LineTop(std::size_t line) const {
    // The margin above the first line scrolls away with it, as in a
    // document box.
    const int first = verticalScrollBar()->value();
    return (first == 0 ? kMargin : 0) + (ToInt(line) - first) * m_lineHeight;
}

std::size_t TranscriptView::PositionAt(QPoint point) const {
    const int y = point.y() - LineTop(ToSize(verticalScrollBar()->value()));
    // Division rounds towards zero, so -5 / 18 would give row 0; a point above the first row has
    // to give -1, the line before the view, for a drag upwards to scroll.
    const int row = y >= 0 ? y / m_lineHeight : -1;
    // Added in a wider type because the sum may pass the range of an int.
    const long long wanted = static_cast<long long>(verticalScrollBar()->value()) + row;
    if (wanted < 0) return 0;
    if (static_cast<unsigned long long>(wanted) >= m_text.LineCount()) return m_text.Units();
    const auto line = static_cast<std::size_t>(wanted);
    const qreal x = point.x() - (kMargin - horizontalScrollBar()->value());
    const int column = LaidOut(line)->lineAt(0).xToCursor(x);
    return m_text.Boundary(m_text.UnitAtColumn(line, ToSize(column)));
}

void TranscriptView::ScrollTo(std::size_t unit) {
    const int line = ToInt(m_text.LineOf(std::min(unit, m_text.Units())));
    QScrollBar* vertical = verticalScrollBar();
    if (line < vertical->value()) {
        vertical->setValue(line);
    } else if (line >= vertical->value() + PageLines()) {
        vertical->setValue(line - PageLines() + 1);
    }
    // Across: the position's whole character within the box's width.
    QScrollBar* horizontal = horizontalScrollBar();
    // CharacterRect has the horizontal scroll taken off; adding it back gives a place that does
    // not depend on the bar.
    const QRect at = CharacterRect(unit).translated(horizontal->value(), 0);
    // Must come before the bar is set: the line may not have been painted yet, and a value beyond
    // the known range would be cut to it.
    SeeWidth(at.right() + 1 - kMargin);
    const int room = viewport()->width() - 2 * kMargin;
    if (at.left() - kMargin < horizontal->value()) {
        horizontal->setValue(at.left() - kMargin);
    } else if (at.right() + 1 - kMargin > horizontal->value() + room) {
        horizontal->setValue(at.right() + 1 - kMargin - room);
    }
}

// Works out where a move leads and changes nothing. Up and down keep the column in shown units,
// not in pixels, and take it from the starting position each time; none is remembered between
// calls.
std::size_t TranscriptView::Moved(std::size_t from, Move move) const {
    const std::size_t line = m_text.LineOf(from);
    const std::size_t column = m_text.ColumnOf(line, from);
    const std::size_t lines = m_text.LineCount();
    const auto onLine = [&](std::size_t target, std::size_t wanted) {
        // A column taken to another line, or one step back, may fall on the second half of a pair,
        // and Boundary moves it to the pair's start.
        return m_text.Boundary(m_text.UnitAtColumn(target, wanted));
    };
    const auto page = ToSize(PageLines());
    switch (move) {
        case Move::NextChar: {
            if (from >= m_text.LineEnd(line)) {
                return line + 1 < lines ? m_text.LineStart(line + 1) : from;
            }
            // For a pair in columns 3 and 4, the step from 3 first tries 4; Boundary takes that
            // back to 3, so column 5 is used.
            std::size_t next = m_text.UnitAtColumn(line, column + 1);
            // The second half of a pair is no place to stop.
            if (m_text.Boundary(next) != next) next = m_text.UnitAtColumn(line, column + 2);
            // Only characters that show as nothing were left: the step
            // crosses the break, as the eye expects.
            if (m_text.ColumnOf(line, next) == column && line + 1 < lines) {
                return m_text.LineStart(line + 1);
            }
            return next;
        }
        case Move::PreviousChar:
            // Tests the column, not the unit: behind leading characters that show as nothing, the
            // position is already at the line's visible start.
            if (column == 0) return line > 0 ? m_text.LineEnd(line - 1) : m_text.LineStart(0);
            return onLine(line, column - 1);
        case Move::NextWord: {
            if (from >= m_text.LineEnd(line)) return Moved(from, Move::NextChar);
            const std::u16string shown = m_text.ShownLine(line);
            // Passes the rest of the word, then what separates it from the next: in "foo, bar"
            // column 1 goes to 3 and then to 5, the "b".
            std::size_t at = column;
            while (at < shown.size() && IsWordUnit(shown[at])) ++at;
            while (at < shown.size() && !IsWordUnit(shown[at])) ++at;
            // True only when no shown text is left on the line, since any shown unit moves one of
            // the two loops.
            if (at == column) ++at;
            return onLine(line, at);
        }
        case Move::PreviousWord: {
            if (column == 0) return Moved(from, Move::PreviousChar);
            const std::u16string shown = m_text.ShownLine(line);
            // The reverse order, separators first: in "foo, bar" column 8 goes to 5, and 5 goes to
            // 0.
            std::size_t at = column;
            while (at > 0 && !IsWordUnit(shown[at - 1])) --at;
            while (at > 0 && IsWordUnit(shown[at - 1])) --at;
            return onLine(line, at);
        }
        case Move::NextLine:
            return line + 1 < lines ? onLine(line + 1, column) : m_text.LineEnd(line);
        case Move::PreviousLine:
            return line > 0 ? onLine(line - 1, column) : 0;
        case Move::NextPage:
            return line + page < lines ? onLine(line + page, column) : m_text.Units();
        case Move::PreviousPage:
            // The test also guards the subtraction, which would wrap below zero for unsigned
            // numbers.
            return line >= page ? onLine(line - page, column) : 0;
        case Move::LineStart:
            return m_text.LineStart(line);
        case Move::LineEnd:
            return m_text.LineEnd(line);
        case Move::TextStart:
            return 0;
        case Move::TextEnd:
            return m_text.Units();
    }
    return from;
}

void TranscriptView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        event->accept();
        return;
    }
    static const struct {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Move how;
    } kMoves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::LineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::TextStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::TextEnd},
    };
    for (const auto& entry : kMoves) {
        // A selecting key keeps the anchor and moves only the position; a plain one puts both at
        // the new place, which empties the selection.
        const bool selecting = event == entry.select;
        if (!selecting && event != entry.move) continue;
        const std::size_t to = Moved(m_position, entry.how);
        Select(selecting ? m_anchor : to, to);
        // A page moves the view with it, as far as there is text.
        if (entry.how == Move::NextPage || entry.how == Move::PreviousPage) {
            QScrollBar* vertical = verticalScrollBar();
            // Scrolled before ScrollTo, so the position keeps its row where the range allows;
            // ScrollTo alone would leave it at the edge of the view.
            vertical->setValue(vertical->value() +
                               (entry.how == Move::NextPage ? 1 : -1) * PageLines());
        }
        ScrollTo(to);
        event->accept();
        return;
    }
    // Tab, Enter, Escape and the rest belong to the dialog.
    event->ignore();
}

void TranscriptView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const std::size_t at = PositionAt(event->position().toPoint());
    // Shift keeps the old anchor and so extends the selection to the point pressed.
    Select(event->modifiers() & Qt::ShiftModifier ? m_anchor : at, at);
    m_dragging = true;
    event->accept();
}

void TranscriptView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint where = event->position().toPoint();
    // Stored before the early return below, because the timer goes on selecting from this point
    // while the mouse rests outside the view.
    m_dragPoint = where;
    if (viewport()->rect().contains(where)) {
        m_dragScroll.stop();
    } else if (!m_dragScroll.isActive()) {
        // Started only when idle; a restart at each move would keep putting off the next tick.
        m_dragScroll.start(50, this);
    }
    const std::size_t at = PositionAt(where);
    if (at == m_position) return;
    Select(m_anchor, at);
    ScrollTo(at);
}

void TranscriptView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    m_dragScroll.stop();
    // The desktop's selection takes what the mouse selected, as in any
    // text box there.
    QClipboard* clipboard = QApplication::clipboard();
    // Not every platform has such a selection. An empty one is not offered, so what another
    // program put there stays.
    if (clipboard->supportsSelection() && SelectionStart() != SelectionEnd()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

// Inside a word the range grows both ways; any other unit is taken alone, and at the end of the
// line the range is empty. In "foo, bar" column 1 gives 0 to 3, column 3 gives 3 to 4.
void TranscriptView::WordAround(std::size_t unit, std::size_t& start, std::size_t& end) const {
    const std::size_t line = m_text.LineOf(unit);
    const std::u16string shown = m_text.ShownLine(line);
    const std::size_t column = m_text.ColumnOf(line, unit);
    std::size_t from = column;
    std::size_t to = column;
    if (column < shown.size()) {
        const bool word = IsWordUnit(shown[column]);
        while (from > 0 && IsWordUnit(shown[from - 1]) == word && word) --from;
        to = column + 1;
        while (to < shown.size() && IsWordUnit(shown[to]) == word && word) ++to;
    }
    start = m_text.UnitAtColumn(line, from);
    end = m_text.UnitAtColumn(line, to);
}

void TranscriptView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    std::size_t start = 0;
    std::size_t end = 0;
    WordAround(PositionAt(event->position().toPoint()), start, end);
    Select(start, end);
    // Not a drag: moves before the button is released leave the word selected.
    m_dragging = false;
    event->accept();
}

void TranscriptView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), QKeySequence::Copy, this, [this] { Copy(); });
    // Set once as the menu opens. A press of the right button does not touch the selection, so it
    // is still there to copy.
    copy->setEnabled(SelectionStart() != SelectionEnd());
    menu.addSeparator();
    QAction* all =
        menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, [this] { SelectAll(); });
    all->setEnabled(m_text.Units() != 0);
    menu.exec(event->globalPos());
}

void TranscriptView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_dragScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // The press grabbed the mouse: the release comes here, wherever it is.
    if (!m_dragging) {
        m_dragScroll.stop();
        return;
    }
    const std::size_t at = PositionAt(m_dragPoint);
    Select(m_anchor, at);
    ScrollTo(at);
}

void TranscriptView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl and the wheel make the text larger or smaller, a point a notch,
    // as in the document box before.
    const qreal notches = event->angleDelta().y() / 120.0;
    QFont zoomed = font();
    // A font is sized either in points or in pixels, and the measure not in use is -1; the one in
    // use is changed, and never below 1.
    if (zoomed.pointSizeF() > 0) {
        zoomed.setPointSizeF(std::max<qreal>(1, zoomed.pointSizeF() + notches));
    } else if (zoomed.pixelSize() > 0) {
        zoomed.setPixelSize(std::max(1, zoomed.pixelSize() + static_cast<int>(notches)));
    }
    // Sends a font change, through which changeEvent measures the lines again and repaints.
    setFont(zoomed);
    event->accept();
}

void TranscriptView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TranscriptView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

namespace {

// What a screen reader gets of the box: a read-only text of many lines, its
// selection, and the characters' places on the screen. Offsets count the
// shown text, each line break one.
class TranscriptAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TranscriptAccessible(TranscriptView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The class has two bases, so the text interface lies at another address than the object;
        // the cast must come before the pointer turns into a void*.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The role given to the base is that of editable text; this flag tells the reader that it
        // can't be changed.
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // There is at most one selection, with index 0; for any other index both offsets stay 0.
        if (selectionIndex != 0 || selectionCount() == 0) return;
        *startOffset = ToInt(Text().ShownOffset(View()->SelectionStart()));
        *endOffset = ToInt(Text().ShownOffset(View()->SelectionEnd()));
    }
    int selectionCount() const override {
        return View()->SelectionStart() != View()->SelectionEnd() ? 1 : 0;
    }
    // The view holds a single selection, so adding one replaces the present one.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override {
        // Leaves an empty selection at the end of the old one.
        View()->Select(View()->SelectionEnd(), View()->SelectionEnd());
    }
    void setSelection(int, int startOffset, int endOffset) override {
        View()->Select(Unit(startOffset), Unit(endOffset));
    }
    int cursorPosition() const override {
        return ToInt(Text().ShownOffset(View()->SelectionEnd()));
    }
    void setCursorPosition(int position) override {
        View()->Select(Unit(position), Unit(position));
    }
    QString text(int startOffset, int endOffset) const override {
        return ToQt(Text().Shown(Unit(startOffset), Unit(endOffset)));
    }
    int characterCount() const override { return ToInt(Text().ShownUnits()); }
    QRect characterRect(int offset) const override {
        const QRect inView = View()->CharacterRect(Unit(offset));
        // Mapped through the viewport, whose coordinates CharacterRect uses; the view's own may
        // differ by its frame.
        return QRect(View()->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inView = View()->viewport()->mapFromGlobal(point);
        // Without this test PositionAt would answer with a position in the text for a point
        // outside too.
        if (!View()->viewport()->rect().contains(inView)) return -1;
        return ToInt(Text().ShownOffset(View()->PositionAt(inView)));
    }
    void scrollToSubstring(int startIndex, int) override { View()->ScrollTo(Unit(startIndex)); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One font and one colour throughout.
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return QString();
    }

  private:
    TranscriptView* View() const { return static_cast<TranscriptView*>(widget()); }
    const KeptText& Text() const { return View()->Text(); }
    // Offsets from the screen reader that are used as positions pass through here: a negative one
    // counts as 0, and one inside a pair moves to its start. Each call walks the text.
    std::size_t Unit(int shownOffset) const {
        return Text().Boundary(Text().UnitAtShownOffset(ToSize(shownOffset)));
    }
};

// The view has no meta-object of its own; the toolkit asks for it by its
// base's name.
QAccessibleInterface* TranscriptAccessibleFactory(const QString& className, QObject* object) {
    // Other scroll areas come under the same class name, so the cast below picks out this view; a
    // null answer leaves the rest to the toolkit.
    if (className != QLatin1String("QAbstractScrollArea")) return nullptr;
    if (auto* view = dynamic_cast<TranscriptView*>(object)) return new TranscriptAccessible(view);
    return nullptr;
}

}  // namespace
