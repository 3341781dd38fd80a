// What a screen reader learns of a dialog: the window is a dialog, radio
// buttons are radio buttons, and a static text names the control after it.
// Included by the framework's own sources only.
#pragma once

#include <vector>

#include "platform/dialog/DialogTemplate.h"

struct ControlRecord;
class QWidget;

// Registers, once per process, how dialog windows and radio buttons present
// themselves to assistive technology.
void InstallDialogAccessibility();

// A static text names the control that follows it in template order when
// that control has no text of its own (an edit box or a combo box), as the
// Windows dialog manager does.
void NameControlsAfterTheirTexts(const std::vector<DialogItemTemplate>& items,
                                 const std::vector<ControlRecord>& controls);
