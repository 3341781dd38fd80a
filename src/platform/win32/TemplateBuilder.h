// A dialog template as the Win32 dialog manager reads it (the extended form,
// signature 0xFFFF) built from the framework's template data: what the
// resource compiler makes of the generated script, for dialogs the program
// carries no resource for (the tests' own windows).
#pragma once

#include <vector>

#include "platform/dialog/DialogTemplate.h"

// The bytes, DWORD-aligned items, ready for CreateDialogIndirectParamW.
std::vector<unsigned char> BuildDialogTemplate(const DialogTemplate& dialog);
