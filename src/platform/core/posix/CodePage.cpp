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

#include "platform/core/Utf8Decoder.h"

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

// Runs the whole input through the converter. At a sequence it cannot take,
// `substitute(rest, cutOff)` is asked what to do, with the input from there
// on and whether that is a sequence cut off at the end; the conversion goes
// on behind the skipped bytes. The result lives in a buffer of the thread's,
// kept across calls so that a line costs no fresh allocation, and holds until
// the thread's next conversion. `outputPerInputByte` is the first guess of
// its size; anything more grows below.
template <typename Substitute>
std::string_view Convert(const Converter& converter, std::string_view input,
                         std::size_t outputPerInputByte, Substitute substitute) {
    thread_local std::string output;
    if (!converter.IsValid()) {
        return {};
    }
    // A conversion left off in a shift state by an earlier caller must not
    // leak into this one.
    iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
    // A buffer grown for one huge text is given back at the next small one.
    constexpr std::size_t kKeptBytes = 1 << 20;
    const std::size_t room = input.size() * outputPerInputByte + 16;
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
        const Substitution step = substitute(std::string_view(in, inLeft), errno == EINVAL);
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
    return BytesToWide(
        Convert(converter, bytes, sizeof(wchar_t), [&](std::string_view rest, bool cutOff) {
            return Substitution{cutOff ? rest.size() : 1, replacementBytes};
        }));
}

// Encodes into the locale's code page from `from`, whose characters are
// `characterLength(rest)` bytes long; each character the code page lacks
// becomes one '?'.
template <typename CharacterLength>
std::string EncodeToNarrow(const char* from, std::string_view text,
                           CharacterLength characterLength) {
    static constexpr char defaultCharacter[] = {kDefaultCharacter};
    const std::string codePage = LocaleCodePage();
    const Converter& converter = CachedConverter(codePage.c_str(), from);
    // As many bytes out as in is right for wide text and ASCII; a code page
    // that needs more grows the thread's buffer once, which then stays.
    return std::string(Convert(converter, text, 1, [&](std::string_view rest, bool) {
        return Substitution{characterLength(rest), std::string_view(defaultCharacter, 1)};
    }));
}

// glibc's decoder takes four-byte forms up to U+1FFFFF; Unicode ends at
// U+10FFFF.
void ReplaceBeyondUnicode(std::wstring& wide) {
    for (wchar_t& c : wide) {
        if (static_cast<std::uint32_t>(c) > 0x10FFFFu) {
            c = kReplacementCharacter;
        }
    }
}

}  // namespace

std::string LocaleCodePage() {
    return nl_langinfo(CODESET);
}

std::string WideToNarrow(std::wstring_view wide) {
    return EncodeToNarrow(kWide, WideBytes(wide), [](std::string_view) { return sizeof(wchar_t); });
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

std::string Utf8ToNarrow(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) {
        return WideToNarrow(Utf8ToWide(utf8));  // the rare case: replacements first
    }
    if (LocaleCodePage() == "UTF-8") {
        return std::string(utf8);
    }
    return EncodeToNarrow("UTF-8", utf8, [](std::string_view rest) {
        // The input is valid, so its lead byte tells the character's length.
        const auto lead = static_cast<unsigned char>(rest.front());
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return std::min(length, rest.size());
    });
}

std::string Latin1ToNarrow(std::string_view latin1) {
    return EncodeToNarrow("ISO-8859-1", latin1, [](std::string_view) { return std::size_t{1}; });
}

bool IsValidUtf8(std::string_view bytes) {
    // A walk over the bytes: far cheaper than a conversion, and asked of
    // every reply line that is not plain ASCII.
    return DecodeUtf8(bytes, [](char32_t) {});
}

void SetNarrowCodePageForTesting(unsigned) {}
