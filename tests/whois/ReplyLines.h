// The lines a reply shows as in the output box: one per line feed-ended
// piece, plus the piece after the last line feed (empty when the reply ends
// with a line feed).
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> ReplyLines(const std::string& reply) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = reply.find('\n'); lf != std::string::npos; lf = reply.find('\n', start)) {
        lines.push_back(reply.substr(start, lf - start));
        start = lf + 1;
    }
    lines.push_back(reply.substr(start));
    return lines;
}
