#include "platform/core/CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// "WCHAR_T" is glibc's name for the encoding of wchar_t in this process.
constexpr const char* kWide = "WCHAR_T";
constexpr wchar_t kReplacementCharacter = L'\uFFFD';
constexpr char kDefaultCharacter = '?';

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
  public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (IsValid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

  private:
    iconv_t m_cd;
};

// Opening a descriptor costs far more than converting a reply line, and the
// engine converts every line of every reply; so each thread keeps the ones it
// has opened until it ends, when they are closed. A descriptor is not
// shareable between threads, hence one cache per thread. An entry is found by
// both encoding names, so a locale whose code page differs gets a descriptor
// of its own. A thread meets a handful of code pages at most.
const Converter& CachedConverter(const char* to, const char* from) {
    struct Entry {
        std::string to;
        std::string from;
        std::unique_ptr<Converter> converter;
    };
    thread_local std::vector<Entry> converters;
    for (const Entry& entry : converters) {
        if (entry.to == to && entry.from == from) {
            return *entry.converter;
        }
    }
    converters.push_back(Entry{to, from, std::make_unique<Converter>(to, from)});
    return *converters.back().converter;
}

// What to do with input that the conversion cannot take: skip this many
// input bytes and write the substitute in their place.
struct Substitution {
    std::size_t skipBytes;
    std::string_view output;  // bytes in the target encoding
};

// Runs the whole input through the converter. Bad input at a position is
// replaced as `substitute` says and the conversion goes on behind it; an
// input cut off at its end is replaced once. The result lives in a buffer of
// the thread's, kept across calls so that a line costs no fresh allocation
// of its worst-case size, and holds until the thread's next conversion.
template <typename Substitute>
std::string_view Convert(const Converter& converter, std::string_view input,
                         Substitute substitute) {
    thread_local std::string output;
    if (!converter.IsValid()) {
        return {};
    }
    // A conversion left off in a shift state by an earlier caller must not
    // leak into this one.
    iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
    // Decoding makes at most one wide character of each byte; encoding at
    // most four bytes of each wide character. Anything else grows below.
    // A buffer grown for one huge text is given back at the next small one.
    constexpr std::size_t kKeptBytes = 1 << 20;
    const std::size_t room = input.size() * 4 + 16;
    if (output.size() < room || (output.size() > kKeptBytes && room <= kKeptBytes)) {
        std::string(room, '\0').swap(output);
    }
    char* in = const_cast<char*>(input.data());  // iconv's signature; it does not write
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(converter.Get(), &in, &inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ: a sequence it cannot take; EINVAL: the input ends inside one.
        const Substitution step = substitute(errno == EINVAL ? inLeft : std::size_t{0});
        const std::size_t skip = step.skipBytes < inLeft ? step.skipBytes : inLeft;
        in += skip;
        inLeft -= skip;
        if (output.size() - written < step.output.size()) {
            output.resize(output.size() * 2 + step.output.size());
        }
        std::copy(step.output.begin(), step.output.end(),
                  output.begin() + static_cast<std::ptrdiff_t>(written));
        written += step.output.size();
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    return {output.data(), written};
}

std::wstring BytesToWide(std::string_view bytes) {
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

std::string_view WideBytes(const std::wstring_view& wide) {
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)};
}

// Decodes from a byte encoding, one U+FFFD per byte that starts no character
// and one for a sequence cut off at the end.
std::wstring DecodeToWide(const char* from, std::string_view bytes) {
    static constexpr wchar_t replacement[] = {kReplacementCharacter};
    const std::string_view replacementBytes(reinterpret_cast<const char*>(replacement),
                                            sizeof(wchar_t));
    const Converter& converter = CachedConverter(kWide, from);
    return BytesToWide(Convert(converter, bytes, [&](std::size_t cutOffBytes) {
        return Substitution{cutOffBytes > 0 ? cutOffBytes : 1, replacementBytes};
    }));
}

// glibc's decoder takes four-byte forms up to U+1FFFFF; Unicode ends at
// U+10FFFF. Returns whether every character was inside.
bool ReplaceBeyondUnicode(std::wstring& wide) {
    bool inside = true;
    for (wchar_t& c : wide) {
        if (static_cast<std::uint32_t>(c) > 0x10FFFFu) {
            c = kReplacementCharacter;
            inside = false;
        }
    }
    return inside;
}

}  // namespace

std::string LocaleCodePage() {
    return nl_langinfo(CODESET);
}

std::string WideToNarrow(std::wstring_view wide) {
    static constexpr char defaultCharacter[] = {kDefaultCharacter};
    const std::string codePage = LocaleCodePage();
    const Converter& converter = CachedConverter(codePage.c_str(), kWide);
    return std::string(Convert(converter, WideBytes(wide), [&](std::size_t) {
        // One wide character that the code page lacks.
        return Substitution{sizeof(wchar_t), std::string_view(defaultCharacter, 1)};
    }));
}

std::wstring NarrowToWide(std::string_view narrow) {
    return DecodeToWide(LocaleCodePage().c_str(), narrow);
}

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring wide = DecodeToWide("UTF-8", utf8);
    ReplaceBeyondUnicode(wide);
    return wide;
}

std::wstring Latin1ToWide(std::string_view latin1) {
    // Every byte is the character of its own number: nothing to look up.
    std::wstring wide(latin1.size(), L'\0');
    std::transform(latin1.begin(), latin1.end(), wide.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return wide;
}

bool IsValidUtf8(std::string_view bytes) {
    const Converter& converter = CachedConverter(kWide, "UTF-8");
    bool valid = converter.IsValid();
    std::wstring wide = BytesToWide(Convert(converter, bytes, [&](std::size_t) {
        valid = false;
        return Substitution{bytes.size(), {}};  // one fault settles it
    }));
    return ReplaceBeyondUnicode(wide) && valid;
}

void SetNarrowCodePageForTesting(unsigned) {}
