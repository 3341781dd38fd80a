// The one way the Win32 backend includes the system's headers. The
// framework's interface comes first: it declares IDOK, IDCANCEL and the check
// states as constants of its own, which the system's macros of the same
// values must not rewrite. The system's A/W name macros that collide with the
// framework's member and function names are removed afterwards.
#pragma once

// clang-format off
#include "platform/dialog/DialogBase.h"
#include "platform/dialog/DialogMessage.h"
#include "platform/dialog/Resources.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

#undef MessageBox
#undef LoadIcon
#undef GetDlgItemText
#undef SetDlgItemText
