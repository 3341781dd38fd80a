// Makes the widget of one template item, and says how wide its caption needs
// it to be.
#pragma once

#include "platform/dialog/DialogTemplate.h"

class QWidget;

QWidget* CreateControl(const DialogItemTemplate& item, QWidget* parent);

// The narrowest width at which the control shows its caption in full beside
// whatever the style draws with it (indicator, button bevel); 0 for a control
// without a caption.
int CaptionWidthNeeded(const QWidget& control);
