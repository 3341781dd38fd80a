/*
 * Finds a font size at which a dialog's window fits the work area, and the place to put that
 * window. FitPointSize tries sizes through a callback, and DialogFrameAt can measure for it,
 * working from font metrics and window style before any window exists. SetTemplatePointSize writes
 * a size into the binary template, stepping over its variable-length fields to reach the right
 * bytes.
 */
#include "platform/win32/ScreenFit.h"

#include <cstdint>

#include "platform/win32/StyleTable.h"

namespace {

std::uint16_t WordAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Steps over a name-or-number field (menu, class): 0, 0xFFFF and a number,
// or a zero-terminated string. Returns false when the data ends first.
bool SkipNameOrNumber(const std::vector<unsigned char>& bytes, std::size_t& at) {
    // Each step checks the remaining length before reading, as WordAt itself does no bounds check.
    if (at + 2 > bytes.size()) return false;
    const std::uint16_t first = WordAt(bytes, at);
    if (first == 0) {
        at += 2;
        return true;
    }
    if (first == 0xFFFF) {
        // Marker and number take two bytes each; the end is checked after the step because only
        // the marker is known to be there.
        at += 4;
        return at <= bytes.size();
    }
    for (; at + 2 <= bytes.size(); at += 2) {
        if (WordAt(bytes, at) == 0) {
            at += 2;
            return true;
        }
    }
    return false;
}

// Unlike the fields above, a caption has no number form here: 0xFFFF counts as an ordinary
// character, and an empty caption is just its two-byte terminator.
bool SkipText(const std::vector<unsigned char>& bytes, std::size_t& at) {
    for (; at + 2 <= bytes.size(); at += 2) {
        if (WordAt(bytes, at) == 0) {
            at += 2;
            return true;
        }
    }
    return false;
}

}  // namespace

int FitPointSize(int designPoints, int minimumPoints, const RECT& workArea,
                 const std::function<SIZE(int)>& frameAt) {
    const long areaWidth = workArea.right - workArea.left;
    const long areaHeight = workArea.bottom - workArea.top;
    // The minimum itself is not measured: from 9 down to 7, sizes 9 and 8 are tried and 7 is the
    // fallback, fitting or not.
    for (int points = designPoints; points > minimumPoints; --points) {
        const SIZE frame = frameAt(points);
        if (frame.cx <= areaWidth && frame.cy <= areaHeight) return points;
    }
    // A design size already below the minimum skips the loop and is kept, so the text is never
    // enlarged.
    return designPoints < minimumPoints ? designPoints : minimumPoints;
}

SIZE DialogFrameAt(const DialogTemplate& dialog, int points) {
    SIZE frame{0, 0};
    HDC screen = GetDC(nullptr);
    // The zero size returned here counts as fitting in FitPointSize, which then keeps the size it
    // was trying.
    if (!screen) return frame;
    // Negative, so the font is chosen by character height and not cell height: 9 points at 96 dots
    // per inch gives -12.
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, dialog.fontFace ? dialog.fontFace : L"");
    HGDIOBJ before = SelectObject(screen, font ? font : GetStockObject(SYSTEM_FONT));
    // The dialog manager's base units: the mean width of the Latin letters,
    // rounded, and the font's cell height.
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE letters{0, 0};
    TEXTMETRICW metrics{};
    GetTextExtentPoint32W(screen, kLetters, 52, &letters);
    GetTextMetricsW(screen, &metrics);
    // The font must be out of the device context before it can be deleted.
    SelectObject(screen, before);
    if (font) DeleteObject(font);
    ReleaseDC(nullptr, screen);
    // Halves the width per letter pair, rounding up: 338 pixels over 52 letters gives 13 a pair,
    // so 7.
    const int baseX = (letters.cx / 26 + 1) / 2;
    const int baseY = metrics.tmHeight;
    // A dialog unit is a quarter of baseX across and an eighth of baseY down: 200 units at a baseX
    // of 6 make 300 pixels.
    RECT outer{0, 0, MulDiv(dialog.rect.cx, baseX, 4), MulDiv(dialog.rect.cy, baseY, 8)};
    const win32style::NativeStyle style = win32style::DialogWindowStyle(dialog);
    AdjustWindowRectEx(&outer, style.style, FALSE, style.exStyle);
    frame.cx = outer.right - outer.left;
    frame.cy = outer.bottom - outer.top;
    return frame;
}

POINT CentredInWorkArea(SIZE frame, const RECT& workArea) {
    POINT at{workArea.left + ((workArea.right - workArea.left) - frame.cx) / 2,
             workArea.top + ((workArea.bottom - workArea.top) - frame.cy) / 2};
    // A 1000-pixel frame in an 800-pixel area starting at 0 would begin at -100; moved to 0, it
    // overhangs on the right instead.
    if (at.x < workArea.left) at.x = workArea.left;
    if (at.y < workArea.top) at.y = workArea.top;
    return at;
}

RECT WorkAreaFor(HWND window) {
    HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    // The whole primary screen stands in if the work area query fails too.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Each failure returns before the first write, so the bytes are then unchanged.
bool SetTemplatePointSize(std::vector<unsigned char>& bytes, int points) {
    constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT
    if (bytes.size() < 18) return false;
    const bool extended = WordAt(bytes, 0) == 1 && WordAt(bytes, 2) == 0xFFFF;
    // The extended form puts version, marker, help id and extended style (2 + 2 + 4 + 4 bytes)
    // before the style; the plain form starts with it. The 18 bytes checked above cover both
    // reads.
    const std::size_t styleAt = extended ? 12 : 0;
    const std::uint32_t style =
        WordAt(bytes, styleAt) | (std::uint32_t{WordAt(bytes, styleAt + 2)} << 16);
    if (!(style & kSetFont)) return false;
    // The fixed header, then menu, class and caption.
    std::size_t at = extended ? 26 : 18;
    if (!SkipNameOrNumber(bytes, at) || !SkipNameOrNumber(bytes, at) || !SkipText(bytes, at))
        return false;
    if (at + 2 > bytes.size()) return false;
    bytes[at] = static_cast<unsigned char>(points & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((points >> 8) & 0xFF);
    return true;
}
