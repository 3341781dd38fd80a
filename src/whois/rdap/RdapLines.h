// The lines of a rendered RDAP reply as they are built: blocks separated by
// one blank line, caps on their number, on the length of each and on the
// bytes of all, and the members the renderer could not place, listed at the
// end by name with a short readable value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "whois/rdap/RdapJson.h"

// A line longer than this is cut, and says so: no real RDAP value comes near
// it, and a hostile one repeated on every line of a reply would otherwise
// make gigabytes of a megabyte.
inline constexpr std::size_t kMaxRdapLineBytes = 4096;
inline constexpr std::string_view kCutLineMark = " [line cut]";

// The bytes of the lines of one reply may grow to this much plus a small
// multiple of the body's own size (see RdapLineBudget).
inline constexpr std::size_t kRdapLineBaseBytes = 64 * 1024;
inline constexpr std::size_t kRdapLineBytesPerBodyByte = 4;
std::size_t RdapLineBudget(std::size_t bodyBytes);

class RdapLines {
  public:
    explicit RdapLines(std::size_t maxLines, std::size_t maxBytes = SIZE_MAX)
        : m_maxLines(maxLines), m_maxBytes(maxBytes) {}

    void Line(std::string text);
    // "label: value"; nothing when the value is empty.
    void Field(std::string_view label, std::string_view value);
    // A blank line before the next line, unless one is already there.
    void BeginBlock();
    // A blank line before whatever comes next.
    void EndBlock() { m_blankPending = true; }

    // A line that belongs at the end of the record, after every block and
    // before the unplaced members: the server's own times.
    void Closing(std::string text);

    // A member the renderer could not place, listed at the end by its path
    // and a readable value (UnplacedLines): never as JSON text.
    void Other(const std::string& path, const RdapJson& value);

    // The lines with the unplaced members and the count of lines left out.
    std::vector<std::string> Finish() &&;

  private:
    void Blank();
    // Whether one more line of this many bytes fits; counts it when not.
    bool Fits(std::size_t bytes);

    std::size_t m_maxLines;
    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
    std::size_t m_held = 0;  // lines kept in all three lists
    std::vector<std::string> m_lines;
    std::vector<std::string> m_closing;
    std::vector<std::string> m_others;
    std::size_t m_dropped = 0;
    bool m_blankPending = false;
};

// A member the renderer does not know, as a reader reads it: a plain value
// as "path: value"; an object by its size and member names, then its plain
// members one level down; a list of plain values on one line; any other list
// by its size and the member names of its objects.
std::vector<std::string> UnplacedLines(const std::string& path, const RdapJson& value);

// "entities[0]", "entities[0].handle": where a member sits, for the list of
// unplaced ones.
std::string MemberPath(const std::string& base, std::string_view member);
std::string MemberPath(const std::string& base, std::size_t index);
