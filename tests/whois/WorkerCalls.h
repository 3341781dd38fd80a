// The calls a lookup makes on its window, as FakeSink records them, built the
// way the worker writes them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "BoxLines.h"
#include "FakeSink.h"

using Calls = std::vector<std::string>;

inline Calls Banner(const std::string& server) {
    return BannerLines(server);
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
    Calls lines;
    for (const std::string& call : calls) {
        if (call != FakeSink::kFinished && call != FakeSink::kIdle) {
            lines.push_back(call);
        }
    }
    return BoxText(lines);
}
