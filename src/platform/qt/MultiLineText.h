// How a multi-line edit box shows the text it keeps: "\r\n" is a line break;
// a carriage return or a line feed of its own shows as nothing. So a reply
// line kept as "abc\r" + "\r\n" shows as one line, as on the desktops whose
// edit boxes the program was written for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The shown form of piece, which follows kept text whose last character was
// a carriage return when afterCarriageReturn is true (then a line feed at the
// start of piece completes a line break). Line breaks come out as "\n".
std::wstring ShownText(std::wstring_view piece, bool afterCarriageReturn);

// The text a multi-line edit box keeps, exactly as given, and where its shown
// lines start. It is held in blocks of fixed room, so an append never copies
// what is kept already: a line added to a transcript of megabytes costs what
// it costs in an empty box, where one string would now and then copy the
// whole transcript to grow. The blocks hold UTF-16, as the toolkit's strings
// do: half the room of a wide string where a wide character takes four
// bytes, and a line goes to the painter without conversion.
//
// Positions named "unit" count UTF-16 units of the kept text; "wide" ones
// count its wide characters, as the dialog's offsets do.
class KeptText {
  public:
    // UTF-16 code units a block holds.
    static constexpr std::size_t kBlockChars = 64 * 1024;

    void Assign(std::wstring_view text);
    void Append(std::wstring_view text);
    bool EndsWithCarriageReturn() const;
    // Wide characters kept.
    std::size_t Size() const { return m_size; }
    std::wstring Whole() const;

    std::size_t Units() const { return m_units; }
    // Units of the shown form of the whole text, each line break one.
    std::size_t ShownUnits() const { return m_shownUnits; }
    char16_t UnitAt(std::size_t unit) const {
        return m_blocks[unit / kBlockChars][unit % kBlockChars];
    }
    // Kept units [from, to), line breaks and all.
    std::u16string Slice(std::size_t from, std::size_t to) const;

    // Shown lines: one more than the line breaks. Line `line` shows the kept
    // units [LineStart, LineEnd): its break is not part of it, and any
    // carriage return or line feed of its own inside shows as nothing.
    std::size_t LineCount() const { return m_lineStarts.size() + 1; }
    std::size_t LineStart(std::size_t line) const { return line == 0 ? 0 : m_lineStarts[line - 1]; }
    std::size_t LineEnd(std::size_t line) const {
        return line + 1 < LineCount() ? m_lineStarts[line] - 2 : m_units;
    }
    // The line a unit position stands in; a position inside a line break
    // belongs to the line the break ends.
    std::size_t LineOf(std::size_t unit) const;
    // What line `line` shows.
    std::u16string ShownLine(std::size_t line) const;
    // Shown units of a line before the kept position unit, and back.
    std::size_t ColumnOf(std::size_t line, std::size_t unit) const;
    std::size_t UnitAtColumn(std::size_t line, std::size_t column) const;
    // The shown form of the kept units [from, to), breaks as "\n".
    std::u16string Shown(std::size_t from, std::size_t to) const;

    // Where a kept position falls in the shown form of the whole text, and
    // back; each walks the text, for the rare reader who counts that way.
    std::size_t ShownOffset(std::size_t unit) const;
    std::size_t UnitAtShownOffset(std::size_t shown) const;

    std::size_t WideOffset(std::size_t unit) const;
    std::size_t UnitOffset(std::size_t wide) const;
    // Moves a unit position off the second half of a pair and out of the
    // middle of a line break, towards the start.
    std::size_t Boundary(std::size_t unit) const;

  private:
    void AppendUnits(std::u16string_view units);
    bool IsPairStart(std::size_t unit) const;

    std::vector<std::u16string> m_blocks;  // each full but the last
    std::size_t m_size = 0;
    std::size_t m_units = 0;
    std::size_t m_shownUnits = 0;
    // The unit just after each "\r\n".
    std::vector<std::size_t> m_lineStarts;
    // Where each character past the first plane starts: it takes two units
    // for one wide character. Halves given on their own are not listed.
    std::vector<std::size_t> m_pairs;
};
