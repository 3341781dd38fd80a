#include "Win32DialogDriver.h"

#include <thread>
#include <vector>

#include "Wait.h"

int Win32DialogDriver::RunModal(CDialogBase& dlg, const std::function<void()>& drive) {
    std::thread driver([&] {
        const testing::AssertionResult up =
            WaitUntil("the window to come up", [&] { return dlg.IsWindowAlive(); });
        if (!up) {
            ADD_FAILURE() << up.message();
            return;
        }
        // The window takes calls from its creation on; the first one runs
        // once its initialisation is over.
        Settle(dlg);
        drive();
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDCANCEL); });
    });
    const int result = dlg.DoModal();
    driver.join();
    return result;
}

void Win32DialogDriver::Settle(const CDialogBase& dlg) {
    dlg.RunOnWindowThread([] {});
}

void Win32DialogDriver::PressVirtualKey(const CDialogBase& dlg, int virtualKey) {
    HWND target = nullptr;
    dlg.RunOnWindowThread([&] { target = GetFocus(); });
    ASSERT_NE(target, nullptr) << "no control has the focus";
    PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    // The key-up bits (previous state, transition) in the lParam's top two.
    PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(virtualKey),
                 static_cast<LPARAM>(0xC0000001u));
    Settle(dlg);
}

void Win32DialogDriver::PressKey(const CDialogBase& dlg, DriverKey key) {
    switch (key) {
        case DriverKey::Enter:
            return PressVirtualKey(dlg, VK_RETURN);
        case DriverKey::Escape:
            return PressVirtualKey(dlg, VK_ESCAPE);
        case DriverKey::Tab:
            return PressVirtualKey(dlg, VK_TAB);
        case DriverKey::Space:
            return PressVirtualKey(dlg, VK_SPACE);
    }
}

// The system gives a disabled window no mouse input, so a click on one
// goes nowhere; an enabled button is clicked as by the mouse.
void Win32DialogDriver::Click(const CDialogBase& dlg, int id) {
    dlg.RunOnWindowThread([&] {
        HWND item = DialogItemHandle(dlg, id);
        ASSERT_NE(item, nullptr) << "no control " << id;
        if (IsWindowEnabled(item)) SendMessageW(item, BM_CLICK, 0, 0);
    });
    Settle(dlg);
}

// As the dialog manager moves the focus (WM_NEXTDLGCTL).
void Win32DialogDriver::Focus(const CDialogBase& dlg, int id) {
    dlg.RunOnWindowThread([&] {
        SendMessageW(DialogWindowHandle(dlg), WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(DialogItemHandle(dlg, id)), TRUE);
    });
    ASSERT_EQ(dlg.GetFocusId(), id);
}

// Moving the focus into a field selects its text; the characters then
// replace it, one key at a time.
void Win32DialogDriver::Type(const CDialogBase& dlg, int id, const std::wstring& text) {
    Focus(dlg, id);
    HWND target = nullptr;
    dlg.RunOnWindowThread([&] { target = GetFocus(); });
    ASSERT_NE(target, nullptr) << "no control has the focus";
    for (const wchar_t c : text) PostMessageW(target, WM_CHAR, static_cast<WPARAM>(c), 1);
    Settle(dlg);
}

void Win32DialogDriver::RequestClose(const CDialogBase& dlg) {
    PostMessageW(DialogWindowHandle(dlg), WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool Win32DialogDriver::IsShown(const CDialogBase& dlg) {
    HWND window = DialogWindowHandle(dlg);
    return window && IsWindowVisible(window);
}

int Win32DialogDriver::PendingCalls(const CDialogBase& dlg) {
    return PendingWindowCalls(dlg);
}

std::vector<std::wstring> Win32DialogDriver::ComboEntries(const CDialogBase& dlg, int id) {
    std::vector<std::wstring> entries;
    dlg.RunOnWindowThread([&] {
        HWND combo = DialogItemHandle(dlg, id);
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            const auto index = static_cast<WPARAM>(i);
            const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
            std::vector<wchar_t> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1);
            SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
            entries.emplace_back(buffer.data());
        }
    });
    return entries;
}

// The list of a drop-down combo box is a window of its own, but the keys
// stay with the box's field, which hands them on while the list is open.
void Win32DialogDriver::ShowDropDown(const CDialogBase& dlg, int id) {
    dlg.RunOnWindowThread(
        [&] { SendMessageW(DialogItemHandle(dlg, id), CB_SHOWDROPDOWN, TRUE, 0); });
}

bool Win32DialogDriver::IsDroppedDown(const CDialogBase& dlg, int id) {
    bool dropped = false;
    dlg.RunOnWindowThread(
        [&] { dropped = SendMessageW(DialogItemHandle(dlg, id), CB_GETDROPPEDSTATE, 0, 0) != 0; });
    return dropped;
}

bool Win32DialogDriver::HasSystemFocus(const CDialogBase& dlg, int id) {
    bool focused = false;
    dlg.RunOnWindowThread([&] {
        HWND item = DialogItemHandle(dlg, id);
        HWND focus = GetFocus();
        focused = focus && (focus == item || IsChild(item, focus));
    });
    return focused;
}

std::wstring Win32DialogDriver::SelectedText(const CDialogBase& dlg, int id) {
    std::wstring selected;
    dlg.RunOnWindowThread([&] {
        HWND edit = DialogItemHandle(dlg, id);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        const int length = GetWindowTextLengthW(edit);
        std::vector<wchar_t> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1);
        GetWindowTextW(edit, buffer.data(), static_cast<int>(buffer.size()));
        const std::wstring text(buffer.data());
        if (start < end && end <= text.size()) selected = text.substr(start, end - start);
    });
    return selected;
}

// Each call of another thread is a round trip through Wine's server, which
// a loaded machine stretches to a tenth of a second and more: a wait for a
// run of calls gets a longer deadline than a wait for one thing.
testing::AssertionResult Win32DialogDriver::WaitFor(const std::string& what,
                                                    const std::function<bool()>& condition) {
    return WaitUntil(what, condition, std::chrono::seconds(60));
}

std::wstring Win32DialogDriver::ProgramName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

DialogDriver& Driver() {
    static Win32DialogDriver driver;
    return driver;
}
