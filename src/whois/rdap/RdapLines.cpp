/*
 * Collects the text lines of one reply under caps on line length, line count and total bytes, and
 * turns members with no place of their own into short readable lines. Ordinary lines, closing
 * lines and unplaced members wait in three lists that share one budget, charged as each line is
 * offered, so a line kept early leaves less room for later ones in whichever list. A line that
 * does not fit is counted, not stored. Finish joins the lists, checks the line count again and
 * reports how many were left out; it moves the lines away, so it must be the last call.
 */
#include "whois/rdap/RdapLines.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The member names of an unplaced object are listed up to this many.
constexpr std::size_t kMaxNamesListed = 8;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The line cut to kMaxRdapLineBytes on a character boundary, with its mark.
void CutToLength(std::string& line) {
    if (line.size() <= kMaxRdapLineBytes) {
        return;
    }
    // Room is kept for the 11-byte mark: at most 4085 bytes of text stay and the result is within
    // 4096. While the first byte to go is a UTF-8 continuation byte the cut moves back, so a split
    // character goes whole.
    std::size_t cut = kMaxRdapLineBytes - kCutLineMark.size();
    while (cut > 0 && IsContinuation(line[cut])) {
        --cut;
    }
    line.resize(cut);
    line += kCutLineMark;
}

bool IsPlain(const RdapJson& value) {
    return value.is_string() || value.is_number() || value.is_boolean() || value.is_null();
}

std::string PlainText(const RdapJson& value) {
    const std::optional<std::string> text = ScalarText(value);
    return text ? *text : std::string("(none)");
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "(handle, nameservers, events)": the names in their order, each once.
std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kMaxNamesListed; ++i) {
        list += (i == 0 ? "" : ", ") + OneLine(names[i]);
    }
    if (names.size() > kMaxNamesListed) {
        list += ", ...";
    }
    return list.empty() ? "" : " (" + list + ")";
}

void AddNames(const RdapJson& object, std::vector<std::string>& names) {
    for (const auto& [key, member] : object.items()) {
        // One name past the eight shown is collected, because NameList adds "..." only when given
        // more than eight: a single object with 12 members leaves nine names here.
        if (names.size() > kMaxNamesListed) {
            return;
        }
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            names.push_back(key);
        }
    }
}

}  // namespace

std::size_t RdapLineBudget(std::size_t bodyBytes) {
    // The clamp holds the product to half of SIZE_MAX at most, so adding the base cannot wrap. A
    // body of 1000 bytes gets 65536 + 4000 = 69536.
    return kRdapLineBaseBytes + std::min(bodyBytes, SIZE_MAX / (2 * kRdapLineBytesPerBodyByte)) *
                                    kRdapLineBytesPerBodyByte;
}

bool RdapLines::Fits(std::size_t bytes) {
    // Blank adds its byte without asking here, so m_bytes can pass m_maxBytes; the min makes that
    // "no room left" instead of an unsigned wrap to a huge number.
    if (m_held >= m_maxLines || bytes > m_maxBytes - std::min(m_bytes, m_maxBytes)) {
        ++m_dropped;
        return false;
    }
    m_bytes += bytes;
    ++m_held;
    return true;
}

void RdapLines::Line(std::string text) {
    CutToLength(text);
    if (m_blankPending) {
        m_blankPending = false;
        Blank();
    }
    if (Fits(text.size() + 1)) {
        m_lines.push_back(std::move(text));
    }
}

void RdapLines::Field(std::string_view label, std::string_view value) {
    if (!value.empty()) {
        std::string line;
        line.reserve(std::min(label.size() + 2 + value.size(), kMaxRdapLineBytes + 1));
        // Label and value are each copied to one byte past the cap at most: enough for Line to see
        // the text as too long and mark the cut, without copying a huge value.
        line.append(label.substr(0, kMaxRdapLineBytes + 1));
        line += ": ";
        line.append(value.substr(0, kMaxRdapLineBytes + 1));
        Line(std::move(line));
    }
}

void RdapLines::Blank() {
    if (!m_lines.empty() && !m_lines.back().empty() && m_held < m_maxLines) {
        ++m_held;
        ++m_bytes;
        m_lines.emplace_back();
    }
}

void RdapLines::BeginBlock() {
    // The blank line is written at once, so one still pending from EndBlock is no longer needed.
    m_blankPending = false;
    Blank();
}

void RdapLines::Closing(std::string text) {
    CutToLength(text);
    if (Fits(text.size() + 1)) {
        m_closing.push_back(std::move(text));
    }
}

void RdapLines::Other(const std::string& path, const RdapJson& value) {
    for (std::string& line : UnplacedLines(path, value)) {
        CutToLength(line);
        if (Fits(line.size() + 1)) {
            m_others.push_back(std::move(line));
        }
    }
}

std::vector<std::string> RdapLines::Finish() && {
    // The closing lines and the unplaced members join the lines within the
    // same cap on their count, the blank lines and heading between included.
    const auto add = [this](std::string line) {
        // Fits did not count the heading and blank lines added here. With a cap of 10, eight lines
        // and two unplaced members, the blank and the heading take the last places and both
        // members are counted as dropped.
        if (m_lines.size() < m_maxLines) {
            m_lines.push_back(std::move(line));
        } else {
            ++m_dropped;
        }
    };
    const auto blank = [&] {
        if (!m_lines.empty() && !m_lines.back().empty() && m_lines.size() < m_maxLines) {
            m_lines.emplace_back();
        }
    };
    if (!m_closing.empty()) {
        blank();
        for (std::string& closing : m_closing) {
            add(std::move(closing));
        }
    }
    if (!m_others.empty()) {
        blank();
        add("Other members:");
        for (std::string& other : m_others) {
            add(std::move(other));
        }
    }
    if (m_dropped > 0) {
        m_lines.push_back("[" + std::to_string(m_dropped) + " more lines not shown]");
    }
    return std::move(m_lines);
}

std::vector<std::string> UnplacedLines(const std::string& path, const RdapJson& value) {
    const std::string name = OneLine(path);
    if (IsPlain(value)) {
        return {name + ": " + PlainText(value)};
    }
    if (value.is_object()) {
        std::vector<std::string> names;
        AddNames(value, names);
        std::vector<std::string> lines{name + ": object with " +
                                       Count(value.size(), "member", "members") + NameList(names)};
        for (const auto& [key, member] : value.items()) {
            if (IsPlain(member)) {
                lines.push_back(name + "." + OneLine(key) + ": " + PlainText(member));
            }
        }
        return lines;
    }
    // Tested before all_of, which is true for an empty list and would leave a bare "path: ".
    if (value.empty()) {
        return {name + ": empty list"};
    }
    if (std::all_of(value.begin(), value.end(), IsPlain)) {
        std::string line = name + ": ";
        // Stops once the line is past the cap; Other then cuts and marks it.
        for (std::size_t i = 0; i < value.size() && line.size() <= kMaxRdapLineBytes; ++i) {
            line += (i == 0 ? "" : ", ") + PlainText(value[i]);
        }
        return {line};
    }
    std::vector<std::string> names;
    std::size_t objects = 0;
    for (const RdapJson& item : value) {
        if (item.is_object()) {
            ++objects;
            AddNames(item, names);
        }
    }
    std::string line = name + ": list of " + Count(value.size(), "item", "items");
    if (objects > 0) {
        line += ", " + Count(objects, "object", "objects") + NameList(names);
    }
    return {line};
}

std::string MemberPath(const std::string& base, std::string_view member) {
    // An empty base is the top level, so the path gets no leading dot.
    return base.empty() ? std::string(member) : base + "." + std::string(member);
}

std::string MemberPath(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}
