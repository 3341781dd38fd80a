// Fuzzes the search for the next server in a reply, both on its own, on any
// bytes, and as the client records it from its reply buffer. The checks are
// properties every answer must have, not a second copy of the search.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "whois/Referral.h"
#include "whois/WhoisClient.h"

namespace {

// In the order in which the search tries them.
constexpr std::array<std::string_view, 3> kMarkers = {
    "whois:        ",
    "Whois Server: ",
    "Registrar WHOIS Server: ",
};

constexpr char kPreviousServer[] = "whois.previous.example";

bool IsHostNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool IsLineEndBlank(char c) {
    return c == '\r' || c == ' ' || c == '\t';
}

// ARIN's own referral line, sought only when no marker stands in the reply.
constexpr std::string_view kArinLabel = "ReferralServer:";
constexpr std::string_view kArinScheme = "whois://";
constexpr std::string_view kWhoisPortSuffix = ":43";

// Where the first line that begins with ARIN's label starts; npos for none.
std::size_t FirstArinLine(std::string_view text) {
    for (std::size_t at = 0;;) {
        if (text.substr(at, kArinLabel.size()) == kArinLabel) {
            return at;
        }
        at = text.find('\n', at);
        if (at == std::string_view::npos) {
            return at;
        }
        ++at;
    }
}

// Behind a host, only the blanks servers leave before the line end.
void CheckLineEnd(std::string_view rest) {
    const std::size_t lineFeed = rest.find('\n');
    rest = rest.substr(0, lineFeed);
    FuzzCheck(std::all_of(rest.begin(), rest.end(), IsLineEndBlank),
              "the host runs to the end of its line but for trailing blanks");
}

// What any host found in text must satisfy.
void CheckFoundHost(std::string_view text, std::optional<std::string_view> host) {
    const bool anyMarker = std::any_of(kMarkers.begin(), kMarkers.end(), [&](std::string_view m) {
        return text.find(m) != std::string_view::npos;
    });
    if (!host) {
        return;
    }
    const std::size_t arinLine = anyMarker ? std::string_view::npos : FirstArinLine(text);
    FuzzCheck(anyMarker || arinLine != std::string_view::npos,
              "a host is found only behind a marker or on ARIN's referral line");
    FuzzCheck(!host->empty() && host->size() <= kMaxReferralHostLength,
              "a host has 1 to 254 bytes");
    FuzzCheck(std::all_of(host->begin(), host->end(), IsHostNameByte),
              "a host holds only letters, digits, '-' and '.'");
    FuzzCheck(
        host->data() >= text.data() && host->data() + host->size() <= text.data() + text.size(),
        "the host lies inside the reply");

    const std::size_t begin = static_cast<std::size_t>(host->data() - text.data());
    const std::size_t end = begin + host->size();
    if (!anyMarker) {
        // "ReferralServer:", one or more blanks, "whois://", the host, and
        // at most the whois port behind it.
        const std::string_view line = text.substr(arinLine, begin - arinLine);
        FuzzCheck(line.size() > kArinLabel.size() + kArinScheme.size() &&
                      line.substr(line.size() - kArinScheme.size()) == kArinScheme,
                  "an ARIN host follows \"whois://\"");
        const std::string_view gap =
            line.substr(kArinLabel.size(), line.size() - kArinLabel.size() - kArinScheme.size());
        FuzzCheck(!gap.empty() && std::all_of(gap.begin(), gap.end(),
                                              [](char c) { return c == ' ' || c == '\t'; }),
                  "only blanks stand between ARIN's label and its URL");
        std::string_view rest = text.substr(end);
        if (rest.substr(0, kWhoisPortSuffix.size()) == kWhoisPortSuffix) {
            rest.remove_prefix(kWhoisPortSuffix.size());
        }
        CheckLineEnd(rest);
        return;
    }

    // The marker that names it: the first one in the search order that the
    // reply holds, at its first occurrence.
    bool named = false;
    for (const std::string_view marker : kMarkers) {
        const std::size_t at = text.find(marker);
        if (at == std::string_view::npos) {
            continue;
        }
        FuzzCheck(at + marker.size() == begin,
                  "the host follows the first occurrence of the first marker present");
        named = true;
        break;
    }
    FuzzCheck(named, "the host follows a marker");
    CheckLineEnd(text.substr(end));
}

std::optional<std::string> AsString(std::optional<std::string_view> host) {
    return host ? std::optional<std::string>(std::string(*host)) : std::nullopt;
}

// The client holds the bytes the way an exchange leaves them: at most 65534
// of them, zero-filled behind, and searched up to the first zero byte.
void CheckClientRecording(std::string_view received) {
    static WhoisClient client;  // 64 KiB: made once, not per input
    const std::size_t held = std::min(received.size(), kReplyBufferSize - 1);
    client.reply.fill('\0');
    std::copy_n(received.begin(), held, client.reply.begin());
    client.server = kPreviousServer;
    client.hasReferral = false;
    client.referralHost.fill('\0');

    client.RecordReferral();

    const std::string_view text(client.reply.data(), std::strlen(client.reply.data()));
    // A text that fills the buffer may end in a cut line, which is not read.
    std::string_view searched = text;
    if (text.size() == kReplyBufferSize - 1) {
        searched = text.substr(0, text.rfind('\n') + 1);  // npos + 1 == 0
    }
    const std::optional<std::string_view> expected = FindReferralHost(searched);
    CheckFoundHost(searched, expected);
    FuzzCheck(!expected || text.size() < kReplyBufferSize - 1 ||
                  text.find('\n', static_cast<std::size_t>(expected->data() - text.data())) !=
                      std::string_view::npos,
              "a referral read from a full buffer has its line end");
    FuzzCheck(client.hasReferral == expected.has_value(),
              "the client records a referral exactly when its reply text names one");
    FuzzCheck(client.referralHost.back() == '\0', "the recorded host stays zero-terminated");
    if (expected) {
        FuzzCheck(std::string_view(client.referralHost.data()) == *expected,
                  "the recorded host is the one found");
        FuzzCheck(client.server == *expected, "the next server is the host found");
    } else {
        FuzzCheck(client.server == kPreviousServer, "without a referral the server stays");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Any bytes at all, zero bytes included.
    const std::optional<std::string_view> host = FindReferralHost(bytes);
    CheckFoundHost(bytes, host);

    // A line in front that holds no marker moves the host but changes nothing
    // else: no marker can span the line feed.
    const std::string shifted = "x\n" + std::string(bytes);
    FuzzCheck(AsString(FindReferralHost(shifted)) == AsString(host),
              "a marker-free line in front does not change the referral");

    CheckClientRecording(bytes);

    // The same bytes as the end of a reply that fills the client's buffer,
    // where the last line may have been cut. The lines in front hold no
    // marker, and none can end in the start of one.
    constexpr std::size_t kFull = kReplyBufferSize - 1;
    static const std::string filler = [] {
        std::string lines(kFull, '.');
        for (std::size_t lineEnd = 63; lineEnd < lines.size(); lineEnd += 64) {
            lines[lineEnd] = '\n';
        }
        return lines;
    }();
    // Made once: a fresh 64 KiB string per input would cost more than the search.
    static std::string full = [] {
        std::string room;
        room.reserve(kFull);
        return room;
    }();
    if (size < kFull) {
        full.assign(filler, 0, kFull - size);
        full += bytes;
        CheckClientRecording(full);
    }
    return 0;
}
