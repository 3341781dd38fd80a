/*
 * Collects text lines under a cap and hands them over as one vector. Ordinary lines go straight
 * into the main list, while closing lines and unplaced members wait in lists of their own until
 * Finish appends them, in that order, as blocks. Each list is capped separately, and what does not
 * fit is counted in one shared total that Finish reports as a last line. Finish moves the lines
 * out, so it is the last call on an object.
 */
#include "whois/rdap/RdapLines.h"

#include <utility>

namespace {

// Members we do not know are shown in this many bytes of JSON at most.
constexpr std::size_t kMaxOtherValueBytes = 200;

}  // namespace

void RdapLines::Line(std::string text) {
    if (m_lines.size() >= m_maxLines) {
        ++m_dropped;
        return;
    }
    // The blank takes a line of the cap itself, so the room is checked again: with a cap of 10 and
    // 9 lines held, the blank becomes the tenth and the text is only counted.
    if (m_blankPending) {
        m_blankPending = false;
        Blank();
        if (m_lines.size() >= m_maxLines) {
            ++m_dropped;
            return;
        }
    }
    m_lines.push_back(std::move(text));
}

void RdapLines::Field(std::string_view label, std::string_view value) {
    if (!value.empty()) {
        std::string line(label);
        line += ": ";
        line += value;
        Line(std::move(line));
    }
}

void RdapLines::Blank() {
    if (!m_lines.empty() && !m_lines.back().empty() && m_lines.size() < m_maxLines) {
        m_lines.emplace_back();
    }
}

void RdapLines::BeginBlock() {
    m_blankPending = false;
    Blank();
}

void RdapLines::Closing(std::string text) {
    if (m_closing.size() >= m_maxLines) {
        ++m_dropped;
        return;
    }
    m_closing.push_back(std::move(text));
}

void RdapLines::Other(const std::string& path, const RdapJson& value) {
    if (m_others.size() >= m_maxLines) {
        ++m_dropped;
        return;
    }
    m_others.push_back(OneLine(path) + ": " + CompactJson(value, kMaxOtherValueBytes));
}

std::vector<std::string> RdapLines::Finish() && {
    if (!m_closing.empty()) {
        BeginBlock();
        for (std::string& closing : m_closing) {
            Line(std::move(closing));
        }
    }
    if (!m_others.empty()) {
        BeginBlock();
        Line("Other members:");
        for (std::string& other : m_others) {
            Line(std::move(other));
        }
    }
    if (m_dropped > 0) {
        // Pushed directly, past the cap: Line would drop this note when the list is full.
        m_lines.push_back("[" + std::to_string(m_dropped) + " more lines not shown]");
    }
    return std::move(m_lines);
}

std::string MemberPath(const std::string& base, std::string_view member) {
    return base.empty() ? std::string(member) : base + "." + std::string(member);
}

std::string MemberPath(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}
