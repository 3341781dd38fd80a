// Painting and the window icon.
#include "platform/win32/DialogImpl.h"

namespace {

class WindowPaintContext : public PaintContext {
  public:
    WindowPaintContext(HDC dc, DialogImpl& dialog) : m_dc(dc), m_dialog(dialog) {}

    bool StretchBitmapIntoControl(int bitmapResourceId, int controlId) override {
        const ControlRecord* control = m_dialog.Find(controlId);
        if (!control || !control->window) return false;
        auto* bitmap =
            static_cast<HBITMAP>(LoadImageW(ProgramModule(), MAKEINTRESOURCEW(bitmapResourceId),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!bitmap) return false;
        BITMAP info{};
        GetObjectW(bitmap, sizeof(info), &info);
        // The control's client rectangle, in the dialog's coordinates.
        RECT client;
        GetClientRect(control->window, &client);
        MapWindowPoints(control->window, m_dialog.window, reinterpret_cast<POINT*>(&client), 2);

        HDC source = CreateCompatibleDC(m_dc);
        HGDIOBJ previous = SelectObject(source, bitmap);
        // HALFTONE averages the pixels it drops, so the logo scales smoothly;
        // the mode asks for the brush origin to be set again.
        const int previousMode = SetStretchBltMode(m_dc, HALFTONE);
        SetBrushOrgEx(m_dc, 0, 0, nullptr);
        const BOOL drawn = StretchBlt(m_dc, client.left, client.top, client.right - client.left,
                                      client.bottom - client.top, source, 0, 0, info.bmWidth,
                                      info.bmHeight, SRCCOPY);
        SetStretchBltMode(m_dc, previousMode);
        SelectObject(source, previous);
        DeleteDC(source);
        DeleteObject(bitmap);
        return drawn != FALSE;
    }

  private:
    HDC m_dc;
    DialogImpl& m_dialog;
};

}  // namespace

void DialogImpl::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (::IsIconic(window)) {
        // A minimised window shown as an icon (systems before the taskbar
        // thumbnails) draws its icon centred in its client area.
        SendMessageW(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        RECT client;
        GetClientRect(window, &client);
        const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
        if (auto* icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)))
            DrawIcon(dc, x, y, icon);
    } else {
        WindowPaintContext context(dc, *this);
        owner.OnPaint(context);
    }
    EndPaint(window, &paint);
}

bool CDialogBase::SetIcon(IconHandle icon, bool bigIcon) {
    bool ok = false;
    return RunOnWindowThread([&] {
               if (!m_impl->window || !icon) return;
               const int side = GetSystemMetrics(bigIcon ? SM_CXICON : SM_CXSMICON);
               // Shared: the system keeps the image for the program's
               // lifetime, so the window may hold it without an owner.
               HANDLE image = LoadImageW(ProgramModule(), MAKEINTRESOURCEW(icon.ResourceId()),
                                         IMAGE_ICON, side, side, LR_SHARED);
               if (!image) return;
               SendMessageW(m_impl->window, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                            reinterpret_cast<LPARAM>(image));
               ok = true;
           }) &&
           ok;
}
