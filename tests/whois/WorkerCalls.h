// The calls a lookup makes on its window, as FakeSink records them, built the
// way the worker writes them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "FakeSink.h"

using Calls = std::vector<std::string>;

inline const std::string kRule(44, '#');

// The four lines written before each server's reply.
inline Calls Banner(const std::string& server) {
    return {"", kRule, "\tResult from server: " + server, kRule};
}

inline Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The output box's text after these calls: each line followed by "\r\n".
inline std::string TranscriptOf(const Calls& calls) {
    std::string transcript;
    for (const std::string& call : calls) {
        if (call != FakeSink::kFinished && call != FakeSink::kIdle) {
            transcript += call + "\r\n";
        }
    }
    return transcript;
}
