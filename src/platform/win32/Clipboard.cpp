// The clipboard, as the system's plain text format: narrow text of the
// program's code page. The system offers it to Unicode readers converted.
#include "platform/dialog/Clipboard.h"

#include <cstring>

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

}  // namespace

bool SetClipboardText(const CDialogBase& owner, std::string_view narrowText) {
    // Emptying a clipboard opened without a window leaves it without an
    // owner, and the system then refuses the data: the dialog owns it.
    HWND window = ImplOf(owner).window;
    if (!window) return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, narrowText.size() + 1);
    if (!memory) return false;
    if (void* bytes = GlobalLock(memory)) {
        std::memcpy(bytes, narrowText.data(), narrowText.size());
        static_cast<char*>(bytes)[narrowText.size()] = '\0';
        GlobalUnlock(memory);
    } else {
        GlobalFree(memory);
        return false;
    }
    if (!OpenClipboardFor(window)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Once set, the memory belongs to the clipboard.
    const bool set = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!set) GlobalFree(memory);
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
