// The read-only multi-line box (the transcript): the kept text once, an
// index of where its lines start, and a painter that lays out only the lines
// in view. A document widget would hold every line a second time, each with
// its own block, layout and formats: several times the text itself.
//
// It has no caret. The selection is two kept positions, moved with the
// mouse and the keyboard as in a read-only edit box, and it is what Copy and
// the find box use.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/qt/MultiLineText.h"

class QTextLayout;

class TranscriptView : public QAbstractScrollArea {
  public:
    explicit TranscriptView(QWidget* parent);

    const KeptText& Text() const { return m_text; }
    void Assign(std::wstring_view text);
    // Adds at the end; the selection stays, and the view follows the end
    // unless keepView.
    void Append(std::wstring_view text, bool keepView);

    // Unit positions in the kept text (KeptText).
    std::size_t SelectionStart() const { return std::min(m_anchor, m_position); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_position); }
    void Select(std::size_t anchor, std::size_t position);
    void SelectAll();
    // The selection's shown text, line breaks as "\n", as Copy hands it on.
    QString SelectedText() const;
    void Copy() const;
    void ScrollTo(std::size_t unit);

    // Pixels from the box's edge to its text, and a line's height.
    static constexpr int kMargin = 4;
    int LineHeight() const { return m_lineHeight; }
    // The rectangle of the shown character at a unit position, in the
    // viewport's coordinates.
    QRect CharacterRect(std::size_t unit) const;
    std::size_t PositionAt(QPoint viewportPoint) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    enum class Move {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        NextPage,
        PreviousPage,
        LineStart,
        LineEnd,
        TextStart,
        TextEnd
    };

    void UpdateMetrics();
    void UpdateScrollBars();
    int PageLines() const;
    // Where a line's top stands in the viewport, the view as it is scrolled.
    int LineTop(std::size_t line) const;
    // Lays out one line as the box shows it, at the layout's origin.
    void LayOutLine(QTextLayout& layout, bool keep = false) const;
    // Line `line` laid out as painted. A short line is laid out anew each
    // time; the last few long ones are kept, since a line of a megabyte
    // takes a quarter of a second to lay out, at every paint.
    std::shared_ptr<const QTextLayout> LaidOut(std::size_t line) const;
    // Widens the horizontal range to take a line seen at this width.
    void SeeWidth(qreal width);
    std::size_t Moved(std::size_t from, Move move) const;
    void WordAround(std::size_t unit, std::size_t& start, std::size_t& end) const;
    void SelectionChanged();

    KeptText m_text;
    std::size_t m_anchor = 0;
    std::size_t m_position = 0;
    int m_lineHeight = 1;
    // The widest line painted or scrolled to: measuring every line as it
    // comes would lay out the whole transcript.
    int m_widest = 0;
    bool m_dragging = false;
    // While a drag holds the pointer outside the lines, the view scrolls
    // on towards it.
    QBasicTimer m_dragScroll;
    QPoint m_dragPoint;  // where the pointer was last seen, in the viewport
    struct LongLine {
        std::size_t start;
        std::size_t end;
        std::shared_ptr<const QTextLayout> layout;
    };
    mutable std::vector<LongLine> m_longLines;  // the most recent last
};
