// The lines of a rendered RDAP reply as they are built: blocks separated by
// one blank line, a cap on their number, and the members the renderer could
// not place, listed at the end with their paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "whois/rdap/RdapJson.h"

class RdapLines {
  public:
    explicit RdapLines(std::size_t maxLines) : m_maxLines(maxLines) {}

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

    // A member the renderer could not place, listed at the end as
    // "path: compact JSON".
    void Other(const std::string& path, const RdapJson& value);

    // The lines with the unplaced members and the count of lines left out.
    std::vector<std::string> Finish() &&;

  private:
    void Blank();

    std::size_t m_maxLines;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_closing;
    std::vector<std::string> m_others;
    std::size_t m_dropped = 0;
    bool m_blankPending = false;
};

// "entities[0]", "entities[0].handle": where a member sits, for the list of
// unplaced ones.
std::string MemberPath(const std::string& base, std::string_view member);
std::string MemberPath(const std::string& base, std::size_t index);
