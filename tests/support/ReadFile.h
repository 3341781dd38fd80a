// A whole file's bytes, as they are on disk, for the tests and the test
// servers. No value when the file cannot be opened.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
