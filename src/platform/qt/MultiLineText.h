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

// The text a multi-line edit box keeps, exactly as given. It is held in
// blocks of fixed room, so an append never copies what is kept already: a
// line added to a transcript of megabytes costs what it costs in an empty
// box, where one string would now and then copy the whole transcript to grow.
// The blocks hold UTF-16, as the widget's document does: half the room of a
// wide string where a wide character takes four bytes.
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

  private:
    void AppendUnits(std::u16string_view units);

    std::vector<std::u16string> m_blocks;  // each full but the last
    std::size_t m_size = 0;
};
