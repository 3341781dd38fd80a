// The main window's dialog template, IDD_TARNBY_DIALOG.
#pragma once

#include "platform/dialog/DialogTemplate.h"

extern const DialogTemplate kTarnbyDialogTemplate;
