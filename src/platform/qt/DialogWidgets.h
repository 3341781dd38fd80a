// Toolkit access to a dialog's window and controls, for tests and for the
// framework's own Qt code. The dialog classes above the framework never use
// it.
#pragma once

#include <QRect>
#include <optional>

class CDialogBase;
class QWidget;

// The top-level window, or null when it does not exist.
QWidget* DialogWindowWidget(const CDialogBase& dialog);
// The widget of a control, or null.
QWidget* DialogItemWidget(const CDialogBase& dialog, int id);
// Calls from other threads that are queued and not yet carried out.
int PendingWindowCalls(const CDialogBase& dialog);
// The factor by which the template was enlarged to make every caption fit.
double DialogTemplateScale(const CDialogBase& dialog);
// Tests only: the screen's available area (without panels) that dialogs
// made from now on must fit into, instead of the primary screen's; nothing
// restores the screen's own.
void SetAvailableScreenAreaForTesting(std::optional<QRect> area);
