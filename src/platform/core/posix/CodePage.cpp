#include "platform/core/CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// What to do with input that the conversion cannot take: skip this many
// input bytes and write the substitute in their place.
struct Substitution {
    std::size_t skipBytes;
    std::string_view output;  // bytes in the target encoding
};

// Runs the whole input through the converter. Bad input at a position is
// replaced as `substitute` says and the conversion goes on behind it; an
// input cut off at its end is replaced once.
template <typename Substitute>
std::string Convert(const Converter& converter, std::string_view input, Substitute substitute) {
    std::string output;
    if (!converter.IsValid()) {
        return output;
    }
    output.resize(input.size() * 4 + 16);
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
    output.resize(written);
    return output;
}

std::wstring BytesToWide(const std::string& bytes) {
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
    const Converter converter(kWide, from);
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
    const Converter converter(codePage.c_str(), kWide);
    return Convert(converter, WideBytes(wide), [&](std::size_t) {
        // One wide character that the code page lacks.
        return Substitution{sizeof(wchar_t), std::string_view(defaultCharacter, 1)};
    });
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
    return DecodeToWide("ISO-8859-1", latin1);
}

bool IsValidUtf8(std::string_view bytes) {
    const Converter converter(kWide, "UTF-8");
    bool valid = converter.IsValid();
    std::wstring wide = BytesToWide(Convert(converter, bytes, [&](std::size_t) {
        valid = false;
        return Substitution{bytes.size(), {}};  // one fault settles it
    }));
    return ReplaceBeyondUnicode(wide) && valid;
}

void SetNarrowCodePageForTesting(unsigned) {}
