// Save, Copy and appends of the output box on Win32, under Wine: any folder
// or file name the save prompt accepts is written to, the copied text has
// the dialog as the clipboard's owner, and the box's frame (its scroll bar)
// repaints with every append.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "CaseName.h"
#include "Wait.h"
#include "Win32DialogDriver.h"
#include "WindowLookupTest.h"
#include "platform/core/CodePage.h"
#include "platform/dialog/MessageBoxSeam.h"
#include "platform/dialog/SaveFileDialog.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

class OutputBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MessageBoxSeam::SetAutoAnswer([this](const std::wstring& text, const std::wstring&) {
            std::lock_guard lock(m_mutex);
            m_boxes.push_back(text);
        });
    }
    void TearDown() override {
        MessageBoxSeam::Clear();
        FileDialogSeam::Clear();
    }

    std::vector<std::wstring> Boxes() {
        std::lock_guard lock(m_mutex);
        return m_boxes;
    }

  private:
    std::mutex m_mutex;
    std::vector<std::wstring> m_boxes;
};

void ClickOnWindowThread(CTarnbyDlg& dlg, int id) {
    dlg.RunOnWindowThread([&] { SendMessageW(DialogItemHandle(dlg, id), BM_CLICK, 0, 0); });
}

// A fresh folder of the test's own under the system's temporary folder,
// gone with everything in it at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        wchar_t temp[MAX_PATH + 1]{};
        GetTempPathW(MAX_PATH, temp);
        for (unsigned n = GetTickCount();; ++n) {
            m_path = std::wstring(temp) + L"tarnby-save-" + std::to_wstring(n);
            if (CreateDirectoryW(m_path.c_str(), nullptr)) break;
            if (GetLastError() != ERROR_ALREADY_EXISTS) {
                m_path.clear();
                break;
            }
        }
    }
    ~ScratchFolder() {
        if (!m_path.empty()) RemoveTree(m_path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& Path() const { return m_path; }

  private:
    static void RemoveTree(const std::wstring& folder) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring path = folder + L"\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path);
                } else {
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_path;
};

std::string ReadWholeFile(const std::wstring& path) {
    std::string bytes;
    if (std::FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, got);
        }
        std::fclose(file);
    }
    return bytes;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// --- Save

struct SaveCase {
    const char* name;
    const wchar_t* folder;  // made first in the scratch folder; null: none
    const wchar_t* typed;   // what the user accepts in the prompt
    const wchar_t* saved;   // the file that must hold the text
};

// Names outside the ANSI code page of a Western system, where the narrow
// name once failed ("Документы") or became another name ("Paweł").
const SaveCase kSaveCases[] = {
    {"CyrillicFolder", L"Документы", L"Документы\\log.txt", L"Документы\\log.txt"},
    {"PolishFileName", nullptr, L"Paweł.log", L"Paweł.log"},
    {"CjkFolderAndFile", L"日志", L"日志\\記録", L"日志\\記録.txt"},
    {"PlainName", nullptr, L"plain.log", L"plain.log"},
};

class SaveTest : public OutputBoxTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesTheTextUnderTheNameThePromptAccepted) {
    const SaveCase& c = GetParam();
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    if (c.folder) {
        ASSERT_TRUE(CreateDirectoryW((scratch.Path() + L"\\" + c.folder).c_str(), nullptr));
    }
    wchar_t before[MAX_PATH + 1]{};
    GetCurrentDirectoryW(MAX_PATH, before);
    // The prompt opens in the current folder; the typed name is relative.
    ASSERT_TRUE(SetCurrentDirectoryW(scratch.Path().c_str()));
    const std::wstring transcript = L"Domain Name: EXAMPLE.COM\r\nCafé\r\r\n";

    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, transcript);
        FileDialogSeam::SetNextFileName(c.typed);
        ClickOnWindowThread(dlg, IDC_BUTTON_SAVE);
    });
    SetCurrentDirectoryW(before);

    EXPECT_TRUE(Boxes().empty()) << "the save reported a failure";
    const std::wstring saved = scratch.Path() + L"\\" + c.saved;
    ASSERT_TRUE(FileExists(saved));
    // The bytes are the text in the code page, as before.
    EXPECT_EQ(ReadWholeFile(saved), WideToNarrow(transcript));
}

INSTANTIATE_TEST_SUITE_P(Names, SaveTest, ::testing::ValuesIn(kSaveCases), CaseName{});

TEST_F(OutputBoxTest, SaveIntoAMissingFolderSaysWhyAndWritesNothing) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    wchar_t before[MAX_PATH + 1]{};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(scratch.Path().c_str()));
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, L"text\r\n");
        FileDialogSeam::SetNextFileName(L"Нет\\log.txt");
        ClickOnWindowThread(dlg, IDC_BUTTON_SAVE);
    });
    SetCurrentDirectoryW(before);
    const std::vector<std::wstring> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the file as the user chose it.
    EXPECT_NE(boxes[0].find(L"Нет\\log.txt"), std::wstring::npos) << WideToNarrow(boxes[0]);
    EXPECT_FALSE(FileExists(scratch.Path() + L"\\Нет"));
}

// The old file is replaced whole, by a new file that takes its name: its
// attributes stay, and nothing of the save's own is left beside it.
TEST_F(OutputBoxTest, SaveOverAnExistingFileReplacesItWholeAndLeavesNothingElse) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::wstring target = scratch.Path() + L"\\old.log";
    if (std::FILE* old = _wfopen(target.c_str(), L"wb")) {
        const std::string bytes(5000, 'x');
        std::fwrite(bytes.data(), 1, bytes.size(), old);
        std::fclose(old);
    }
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const std::wstring transcript = L"short\r\n";
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, transcript);
        FileDialogSeam::SetNextFileName(target);
        ClickOnWindowThread(dlg, IDC_BUTTON_SAVE);
    });
    EXPECT_TRUE(Boxes().empty()) << "the save reported a failure";
    EXPECT_EQ(ReadWholeFile(target), "short\r\n");
    EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((scratch.Path() + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(names, std::vector<std::wstring>{L"old.log"});
}

// --- Copy

TEST_F(OutputBoxTest, CopyLeavesTheTextWithTheDialogAsTheClipboardsOwner) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, L"one\r\ntwo é\r\n");
        ClickOnWindowThread(dlg, IDC_BUTTON_COPY);
        HWND owner = nullptr;
        dlg.RunOnWindowThread([&] { owner = GetClipboardOwner(); });
        EXPECT_EQ(owner, DialogWindowHandle(dlg));
        std::string copied;
        ASSERT_TRUE(
            WaitUntil("the clipboard to open", [&] { return OpenClipboard(nullptr) != FALSE; }));
        if (HANDLE memory = GetClipboardData(CF_TEXT)) {
            if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
                copied = bytes;
                GlobalUnlock(memory);
            }
        }
        CloseClipboard();
        EXPECT_EQ(copied, WideToNarrow(L"one\r\ntwo é\r\n"));
    });
    EXPECT_TRUE(Boxes().empty());
}

// Plain text alone would reach Unicode programs converted with the code
// page of the keyboard layout active at the copy: Russian text copied with
// an English layout would paste as Latin-1 letters. The thread's locale
// writes Cyrillic here while the layout is English.
TEST_F(OutputBoxTest, CopyGivesUnicodeProgramsTheBoxsTextWhateverTheLayout) {
    const std::wstring transcript = L"Домен: пример.рф\r\nРегистратор: Иванов\r\n";
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        std::string narrow;
        HKL layout = nullptr;
        dlg.SetDlgItemText(IDC_EDIT_RESULT, transcript);
        dlg.RunOnWindowThread([&] {
            const LCID before = GetThreadLocale();
            const HKL previousLayout = GetKeyboardLayout(0);
            SetThreadLocale(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
            layout = LoadKeyboardLayoutW(L"00000409", KLF_ACTIVATE);
            narrow = WideToNarrow(transcript);
            SendMessageW(DialogItemHandle(dlg, IDC_BUTTON_COPY), BM_CLICK, 0, 0);
            SetThreadLocale(before);
            ActivateKeyboardLayout(previousLayout, 0);
        });
        ASSERT_EQ(PRIMARYLANGID(LOWORD(reinterpret_cast<UINT_PTR>(layout))), LANG_ENGLISH);
        // The thread's code page (1251) holds every letter.
        ASSERT_EQ(narrow.find('?'), std::string::npos) << narrow;

        ASSERT_TRUE(
            WaitUntil("the clipboard to open", [&] { return OpenClipboard(nullptr) != FALSE; }));
        std::wstring unicode;
        if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(memory))) {
                unicode = chars;
                GlobalUnlock(memory);
            }
        }
        std::string plain;
        if (HANDLE memory = GetClipboardData(CF_TEXT)) {
            if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
                plain = bytes;
                GlobalUnlock(memory);
            }
        }
        CloseClipboard();
        EXPECT_EQ(unicode, transcript);
        // The plain text is the thread's code page, byte for byte, as before.
        EXPECT_EQ(plain, narrow);
    });
    EXPECT_TRUE(Boxes().empty());
}

// Another program holds the clipboard open: the click returns, the
// window answers, and the clipboard keeps what it had.
TEST_F(OutputBoxTest, CopyWhileTheClipboardIsHeldLeavesItAlone) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, L"not copied\r\n");
        ASSERT_TRUE(
            WaitUntil("the clipboard to open", [&] { return OpenClipboard(nullptr) != FALSE; }));
        EmptyClipboard();
        CloseClipboard();
        ASSERT_TRUE(
            WaitUntil("the clipboard to open", [&] { return OpenClipboard(nullptr) != FALSE; }));
        ClickOnWindowThread(dlg, IDC_BUTTON_COPY);
        // The window's thread is free again: it answers a call.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT_RESULT), L"not copied\r\n");
        EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
        EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
        CloseClipboard();
    });
    EXPECT_TRUE(Boxes().empty());
}

// --- the frame repaints with the text

std::atomic<int> g_framePaints{0};
HWND g_watched = nullptr;

std::atomic<int> g_textPaints{0};

LRESULT CALLBACK CountFramePaints(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == g_watched && message->message == WM_NCPAINT) {
        ++g_framePaints;
    }
    if (code == HC_ACTION && message->hwnd == g_watched && message->message == WM_PAINT) {
        ++g_textPaints;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The system paints a window only when no message waits for it, and while a
// lookup's lines come quickly the next batch is waiting already: the append
// paints before it returns, or the box could stay as it was until the whole
// reply is in.
TEST_F(OutputBoxTest, AnAppendPaintsTheBoxBeforeItReturns) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        HWND box = DialogItemHandle(dlg, IDC_EDIT_RESULT);
        HHOOK hook = nullptr;
        std::vector<int> paints;
        dlg.RunOnWindowThread([&] {
            g_watched = box;
            hook =
                SetWindowsHookExW(WH_CALLWNDPROC, &CountFramePaints, nullptr, GetCurrentThreadId());
            UpdateWindow(DialogWindowHandle(dlg));
            // All in one step: no message is handled between the appends.
            for (int i = 0; i < 3; ++i) {
                g_textPaints = 0;
                dlg.AppendText(IDC_EDIT_RESULT, L"line " + std::to_wstring(i) + L"\r\n");
                paints.push_back(g_textPaints.load());
            }
            UnhookWindowsHookEx(hook);
            g_watched = nullptr;
        });
        ASSERT_NE(hook, nullptr);
        for (std::size_t i = 0; i < paints.size(); ++i) EXPECT_GT(paints[i], 0) << "append " << i;
    });
}

TEST_F(OutputBoxTest, EveryAppendRepaintsTheBoxsFrameWithItsScrollBar) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        HWND box = DialogItemHandle(dlg, IDC_EDIT_RESULT);
        HHOOK hook = nullptr;
        dlg.RunOnWindowThread([&] {
            g_watched = box;
            hook =
                SetWindowsHookExW(WH_CALLWNDPROC, &CountFramePaints, nullptr, GetCurrentThreadId());
        });
        ASSERT_NE(hook, nullptr);
        for (int i = 0; i < 3; ++i) {
            // Let the window paint what is pending, then append.
            dlg.RunOnWindowThread([&] { UpdateWindow(DialogWindowHandle(dlg)); });
            g_framePaints = 0;
            std::wstring lines;
            for (int n = 0; n < 40; ++n) lines += L"line\r\n";
            ASSERT_TRUE(dlg.AppendText(IDC_EDIT_RESULT, lines));
            dlg.RunOnWindowThread([&] { UpdateWindow(box); });
            EXPECT_GT(g_framePaints.load(), 0) << "append " << i;
        }
        dlg.RunOnWindowThread([&] {
            UnhookWindowsHookEx(hook);
            g_watched = nullptr;
        });
    });
}

// --- long lines paint at once

// Dark pixels in the box's client area, as the screen shows it now.
int InkInBox(HWND box) {
    RECT area{};
    GetClientRect(box, &area);
    HDC dc = GetDC(box);
    int ink = 0;
    for (int y = 0; y < area.bottom; ++y) {
        for (int x = 0; x < area.right; x += 2) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel != CLR_INVALID && GetRValue(pixel) < 128) ++ink;
        }
    }
    ReleaseDC(box, dc);
    return ink;
}

struct LongLineCase {
    const char* name;
    std::size_t characters;
    bool linesBefore;  // the box already holds a screenful and more
};

class LongLineTest : public OutputBoxTest, public testing::WithParamInterface<LongLineCase> {};

// The box's first paint after an append shows what a full repaint shows: a
// line of thousands of characters is not left blank until something else
// makes the box repaint.
TEST_P(LongLineTest, FirstPaintShowsWhatARepaintShows) {
    const LongLineCase& row = GetParam();
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        HWND box = DialogItemHandle(dlg, IDC_EDIT_RESULT);
        if (row.linesBefore) {
            std::wstring lines;
            for (int n = 0; n < 60; ++n) lines += L"line " + std::to_wstring(n) + L"\r\n";
            ASSERT_TRUE(dlg.AppendText(IDC_EDIT_RESULT, lines));
        }
        dlg.RunOnWindowThread([&] { UpdateWindow(DialogWindowHandle(dlg)); });
        std::wstring text = L"short\r\n";
        for (std::size_t n = 0; n < row.characters; ++n)
            text += static_cast<wchar_t>(L'A' + n % 26);
        text += L"\r\nend\r\n";
        ASSERT_TRUE(dlg.AppendText(IDC_EDIT_RESULT, text));
        int first = 0;
        int repainted = 0;
        dlg.RunOnWindowThread([&] {
            UpdateWindow(box);
            first = InkInBox(box);
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            repainted = InkInBox(box);
        });
        EXPECT_GT(repainted, 0);
        EXPECT_EQ(first, repainted);
    });
}

INSTANTIATE_TEST_SUITE_P(OutputBox, LongLineTest,
                         testing::Values(LongLineCase{"Short", 80, false},
                                         LongLineCase{"ThreeThousand", 3000, false},
                                         LongLineCase{"ThreeThousandAfterAScreenful", 3000, true},
                                         LongLineCase{"TwentyThousand", 20000, true}),
                         CaseName());

// The same on a lookup's path: the line comes from a server, among others,
// through the worker's delivery.
class LongReplyLineTest : public WindowLookupTest {};

TEST_F(LongReplyLineTest, ALineOfThreeThousandCharactersFromAServerPaintsAtOnce) {
    std::string longLine;
    for (int n = 0; n < 3000; ++n) longLine += static_cast<char>('A' + n % 26);
    const std::string reply = "short\n" + longLine + "\nend\n";
    const FakeWhoisServer server(ServerScript::Reply(reply));
    routes.Route(kRoot, server);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
        ASSERT_TRUE(WaitForTranscript(Banner(kRoot) + Shown(reply)));
        HWND box = DialogItemHandle(*dlg, IDC_EDIT_RESULT);
        int first = 0;
        int repainted = 0;
        dlg->RunOnWindowThread([&] {
            UpdateWindow(box);
            first = InkInBox(box);
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            repainted = InkInBox(box);
        });
        EXPECT_GT(repainted, 0);
        EXPECT_EQ(first, repainted);
    });
}

}  // namespace
