// What a lookup writes into the output box around each server's reply, and
// the box's text for a list of lines, for the tests of the worker and of the
// window alike.
#pragma once

#include <string>
#include <vector>

inline const std::string kRule(44, '#');

// The four lines written before each server's reply.
inline std::vector<std::string> BannerLines(const std::string& server) {
    return {"", kRule, "\tResult from server: " + server, kRule};
}

// The box's text after these lines were appended: each followed by "\r\n".
inline std::string BoxText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}
