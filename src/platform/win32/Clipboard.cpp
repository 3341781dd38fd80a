// The clipboard, as the system's plain text format: narrow text of the
// program's code page. The system offers it to Unicode readers converted.
#include "platform/dialog/Clipboard.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/win32/Win32.h"

namespace {

// Another program may hold the clipboard for a moment; the wait is short and
// bounded.
bool OpenClipboardWithin(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!OpenClipboard(nullptr)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

constexpr std::chrono::milliseconds kClipboardPatience(500);

}  // namespace

bool SetClipboardText(std::string_view narrowText) {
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
    if (!OpenClipboardWithin(kClipboardPatience)) {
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
    if (!OpenClipboardWithin(kClipboardPatience)) return {};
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
