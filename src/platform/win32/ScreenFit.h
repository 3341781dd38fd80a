// Fitting a dialog on a small screen: the dialog font, and with it every
// dialog unit, is made smaller until the window fits the work area (the
// screen without task bar), down to a readable minimum; the window then
// opens centred with its title bar on the screen.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32/Win32.h"

// Below this the dialog's text stops being readable; a window that still
// does not fit keeps its title bar on the screen instead.
inline constexpr int kMinimumFitPointSize = 7;

// The largest point size from designPoints down to minimumPoints at which
// frameAt(points), the window's outer size, fits workArea; minimumPoints when
// none does.
int FitPointSize(int designPoints, int minimumPoints, const RECT& workArea,
                 const std::function<SIZE(int)>& frameAt);

// The outer size of the dialog made from the template with its font at
// points, as the dialog manager lays it out on this display.
SIZE DialogFrameAt(const DialogTemplate& dialog, int points);

// Where a window of the frame's size goes: centred in the work area, its
// top-left corner (and so the title bar) never above or left of it.
POINT CentredInWorkArea(SIZE frame, const RECT& workArea);

// The work area of the monitor that shows window, or of the primary monitor
// for a window not made yet (nullptr).
RECT WorkAreaFor(HWND window);

// Rewrites the point size of a dialog template's font in place (either form
// of template). False when the template names no font or is cut short.
bool SetTemplatePointSize(std::vector<unsigned char>& dialogTemplate, int points);
