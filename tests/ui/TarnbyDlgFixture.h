// A fresh main window per test, shown and idle.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "GuiTest.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

class TarnbyDlgTest : public DialogTest<CTarnbyDlg> {
  protected:
    QComboBox* ServerBox() const {
        return qobject_cast<QComboBox*>(DialogItemWidget(*dlg, IDC_COMBO_SERVER));
    }
};
