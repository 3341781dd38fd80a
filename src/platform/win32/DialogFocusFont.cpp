// Moving the keyboard focus as the dialog's keyboard interface does, and the
// fixed-width font for text in columns.
#include "platform/dialog/BackendControls.h"
#include "platform/win32/DialogImpl.h"

namespace {

// Faces with the same cell for every character, best first; the font mapper
// falls back to any fixed-pitch modern face when none is installed.
const wchar_t* const kFixedPitchFaces[] = {L"Lucida Console", L"Courier New"};

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(HDC dc, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, &NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The dialog's font with a fixed-pitch face: same height, so the same point
// size, and the same weight and character set.
HFONT CreateFixedPitchLike(HWND dialog) {
    LOGFONTW font{};
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (!dialogFont || GetObjectW(dialogFont, sizeof font, &font) != sizeof font) {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    }
    font.lfWidth = 0;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.lfFaceName[0] = L'\0';
    if (HDC dc = GetDC(dialog)) {
        for (const wchar_t* face : kFixedPitchFaces) {
            if (FaceInstalled(dc, face)) {
                lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
                break;
            }
        }
        ReleaseDC(dialog, dc);
    }
    return CreateFontIndirectW(&font);
}

}  // namespace

bool backend::FocusControl(DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !dialog.window || !control->window) return false;
    if (!::IsWindowEnabled(control->window) || !IsWindowVisible(control->window)) return false;
    // The dialog manager moves the focus, the default-button frame and, for
    // an edit box, the selection as Tab does.
    SendMessageW(dialog.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->window), TRUE);
    // A combo box's field is not told to select by the message above.
    if (control->controlClass == ControlClass::ComboBox) {
        SendMessageW(control->window, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    } else if (control->controlClass == ControlClass::Edit) {
        SendMessageW(control->window, EM_SETSEL, 0, -1);
    }
    return dialog.IdOf(GetFocus()) == id;
}

bool backend::SetFixedPitchFont(DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !dialog.window || !control->window) return false;
    if (!dialog.fixedPitchFont) {
        HFONT made = CreateFixedPitchLike(dialog.window);
        if (!made) return false;
        dialog.fixedPitchFont.reset(made,
                                    [](void* font) { DeleteObject(static_cast<HFONT>(font)); });
    }
    SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(dialog.fixedPitchFont.get()),
                 TRUE);
    return true;
}
