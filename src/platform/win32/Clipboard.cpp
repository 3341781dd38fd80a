// The clipboard, as the system's plain text format, narrow text of the
// program's code page, and beside it the same text in Unicode.
//
// Why the Unicode text rather than CF_LOCALE: given plain text alone, the
// system makes the Unicode text for Unicode programs with the code page of
// the keyboard layout active at the copy, not the one the text was written
// in, so Russian text copied with an English layout pastes as Latin-1
// garbage. CF_LOCALE could name the writer's locale, but the program's code
// page is not always one a locale names (the system's code page stands in
// for a Unicode-only thread locale, and tests fix it outright), and the
// system's conversion would still not be the program's own. The Unicode text
// is decoded here with the converter that wrote the bytes, so it is exactly
// what the box shows: the box holds only what came in through that code page.
#include "platform/dialog/Clipboard.h"

#include <cstring>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/win32/DialogImpl.h"

namespace {

// Another program may hold the clipboard for the moment of its own copy or
// paste. The window's thread tries again a few times, giving up its time
// slice in between but never sleeping, so the window stays responsive; a
// clipboard held longer than that is left alone and nothing is copied.
constexpr int kOpenAttempts = 20;

bool OpenClipboardFor(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner)) return true;
        SwitchToThread();
    }
    return false;
}

// Movable memory holding `size` bytes and a terminating character of
// `terminatorSize` zero bytes, as the clipboard takes it; null when the
// system has none to give.
HGLOBAL CopyToGlobal(const void* bytes, std::size_t size, std::size_t terminatorSize) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size + terminatorSize);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    std::memset(static_cast<char*>(target) + size, 0, terminatorSize);
    GlobalUnlock(memory);
    return memory;
}

// Once set, the memory belongs to the clipboard; otherwise it is freed.
bool HandOver(UINT format, HGLOBAL memory) {
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

}  // namespace

bool SetClipboardText(const CDialogBase& owner, std::string_view narrowText) {
    // Emptying a clipboard opened without a window leaves it without an
    // owner, and the system then refuses the data: the dialog owns it.
    HWND window = ImplOf(owner).window;
    if (!window) return false;
    const std::wstring wideText = NarrowToWide(narrowText);
    HGLOBAL narrow = CopyToGlobal(narrowText.data(), narrowText.size(), sizeof(char));
    HGLOBAL wide =
        CopyToGlobal(wideText.data(), wideText.size() * sizeof(wchar_t), sizeof(wchar_t));
    if (!narrow || !wide || !OpenClipboardFor(window)) {
        if (narrow) GlobalFree(narrow);
        if (wide) GlobalFree(wide);
        return false;
    }
    EmptyClipboard();
    // Unicode first: readers that take the first text format they know get
    // the exact text.
    HandOver(CF_UNICODETEXT, wide);
    const bool set = HandOver(CF_TEXT, narrow);
    CloseClipboard();
    return set;
}

std::string GetClipboardText() {
    // Reading needs no owner.
    if (!OpenClipboardFor(nullptr)) return {};
    std::string text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
            text.assign(bytes, strnlen(bytes, GlobalSize(memory)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}
