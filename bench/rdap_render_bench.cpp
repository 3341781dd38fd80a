// The cost of rendering hostile RDAP replies: for each shape, a body of about
// 100 KB and one ten times its size, and the time to render each (the median
// of several runs). Rendering stays linear: the 1 MB body may take at most 12
// times as long as the 100 KB one. Beside the times, the bytes rendered for
// each byte of the body, which the caps keep small.
//
// The shapes are the review's: a card of many "org" entries (each once looked
// up the card's "fn"), an entity whose long roles list labels every line and
// whose address label has a line per break, many entities nested in one
// another's contact lists, and many remarks of many one-word lines.
//
// Usage: tarnby_bench_rdap_render [runs]   (default 11, after 1 warm-up run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "whois/rdap/RdapReply.h"

namespace {

using Clock = std::chrono::steady_clock;

// Repeats `piece` (with a comma between) until the text has about `bytes`.
std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() + piece.size() + 1 < bytes) {
        text += (text.empty() ? "" : ",") + piece;
    }
    return text;
}

// The same with a number of its own in each piece, so that no line repeats
// another and none is left out as said already.
std::string Numbered(const std::string& before, const std::string& after, std::size_t bytes) {
    std::string text;
    for (std::size_t i = 0; text.size() + before.size() + after.size() + 12 < bytes; ++i) {
        text += (text.empty() ? "" : ",") + before + std::to_string(i) + after;
    }
    return text;
}

std::string ManyOrgs(std::size_t bytes) {
    return R"({"entities":[{"roles":["registrar"],"vcardArray":["vcard",[)" +
           Numbered(R"(["org",{},"text","O)", R"("])", bytes - 80) + "]]}]}";
}

std::string LongRolesAndLabel(std::size_t bytes) {
    const std::string roles =
        Numbered(R"("role)", R"(")", bytes / 4) + "," + Repeated(R"("technical")", bytes / 4);
    std::string label;
    for (std::size_t i = 0; label.size() < bytes / 2 - 100; ++i) {
        label += std::to_string(i) + "\\n";
    }
    return R"({"entities":[{"roles":[)" + roles + R"(],"vcardArray":["vcard",[["adr",{"label":")" +
           label + R"("},"text",["","","","","","",""]]]]}]})";
}

std::string NestedContacts(std::size_t bytes) {
    const std::string entity =
        R"({"roles":["technical","administrative","billing"],"handle":"H",)"
        R"("vcardArray":["vcard",[["fn",{},"text","N"],["email",{},"text","e@x.example"]]],)"
        R"("entities":[{"roles":["abuse"],"handle":"A"}]})";
    return R"({"objectClassName":"domain","ldhName":"a.example","entities":[)" +
           Repeated(entity, bytes - 80) + "]}";
}

std::string ManyRemarks(std::size_t bytes) {
    const std::string remark = R"({"title":"T","description":["a","b","c","d","e","f","g"]})";
    return R"({"remarks":[)" + Repeated(remark, bytes - 20) + "]}";
}

struct Shape {
    const char* name;
    std::string (*make)(std::size_t);
};

struct Timing {
    double ms = 0;
    std::size_t renderedBytes = 0;
};

double RenderOnce(const std::string& body, std::size_t& rendered) {
    const Clock::time_point start = Clock::now();
    const RdapRendering rendering = RenderRdapReplyUnlessStopped(body, {});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (rendering.end != RdapRenderEnd::Shown) {
        std::fprintf(stderr, "a hostile body was not rendered\n");
        std::exit(2);
    }
    rendered = 0;
    for (const std::string& line : rendering.reply.lines) {
        rendered += line.size() + 1;
    }
    return ms;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two sizes take turns, so drift in the machine's load touches both
// alike; the first round of each warms up.
void Render(const std::string& small, const std::string& large, int runs, Timing& a, Timing& b) {
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (int run = 0; run <= runs; ++run) {
        const double s = RenderOnce(small, a.renderedBytes);
        const double l = RenderOnce(large, b.renderedBytes);
        if (run > 0) {
            smallTimes.push_back(s);
            largeTimes.push_back(l);
        }
    }
    a.ms = Median(smallTimes);
    b.ms = Median(largeTimes);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const Shape shapes[] = {
        {"many org entries in one card", ManyOrgs},
        {"long roles list and address label", LongRolesAndLabel},
        {"nested contacts", NestedContacts},
        {"many remarks", ManyRemarks},
    };
    constexpr std::size_t kSmall = 100 * 1000;
    constexpr std::size_t kLarge = 1000 * 1000;
    constexpr double kGoal = 12.0;
    bool met = true;
    std::printf("%-36s %10s %10s %7s %12s %12s\n", "shape", "100KB ms", "1MB ms", "ratio",
                "out/in 100K", "out/in 1M");
    for (const Shape& shape : shapes) {
        const std::string small = shape.make(kSmall);
        const std::string large = shape.make(kLarge);
        Timing a;
        Timing b;
        Render(small, large, runs, a, b);
        const double ratio = b.ms / std::max(a.ms, 1e-3);
        met = met && ratio <= kGoal;
        std::printf("%-36s %10.2f %10.2f %7.2f %12.2f %12.2f\n", shape.name, a.ms, b.ms, ratio,
                    static_cast<double>(a.renderedBytes) / static_cast<double>(small.size()),
                    static_cast<double>(b.renderedBytes) / static_cast<double>(large.size()));
    }
    std::printf("goal: 1 MB at most %.0f times 100 KB: %s\n", kGoal, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
