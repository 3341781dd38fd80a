// Real RDAP replies kept under tests/support/rdap-replies, and checks every
// rendering must pass.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadRdapSample(const std::string& name) {
    std::ifstream file(std::string(TARNBY_RDAP_REPLIES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing sample " << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Every line goes to the output box as one line: no line end or zero byte
// inside it.
inline void ExpectSingleLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos)
            << "line: " << line;
    }
}

// Whether `expected` appears in `lines` in this order (other lines may sit
// between them); on failure says which expected line was not found.
inline testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines,
                                                const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at] != want) {
            ++at;
        }
        if (at == lines.size()) {
            std::string shown;
            for (const std::string& line : lines) {
                shown += "\n  " + line;
            }
            return testing::AssertionFailure()
                   << "not found in order: \"" << want << "\"; lines:" << shown;
        }
        ++at;
    }
    return testing::AssertionSuccess();
}
