// The behaviour suite's driver on the toolkit: everything happens on the
// test's thread, which is the window's; drive runs from inside the dialog's
// own modal loop, and waits keep that loop turning.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include "DialogDriver.h"
#include "GuiTest.h"

namespace {

// Stages a user's actions on a dialog through Qt's test events and reads back what its controls
// show. RunModal is the entry: it queues the test's steps, then blocks in the dialog's modal loop,
// which carries them out. The steps call the other methods, which find widgets by control id and
// mostly hand clicks, focus and waits to GuiTest. The object keeps no state, so one instance can
// serve test after test.
class QtDialogDriver : public DialogDriver {
  public:
    // The result is whatever DoModal returns: the code the steps ended the dialog with, or
    // IDCANCEL if they left it open.
    int RunModal(CDialogBase& dlg, const std::function<void()>& drive) override {
        // A timer of this call's own: if the dialog never comes up, nothing
        // fires later into a test that has ended.
        QTimer start;
        start.setSingleShot(true);
        // Capturing by reference is sound because DoModal below blocks, so dlg and drive outlive
        // the callback.
        QObject::connect(&start, &QTimer::timeout, [&] {
            if (!dlg.IsWindowAlive()) {
                ADD_FAILURE() << "the window did not come up";
                return;
            }
            // Keys go to the active window's focused control, as the user's do.
            if (!QTest::qWaitForWindowActive(DialogWindowWidget(dlg)->windowHandle())) {
                // This records a failure but goes on, so that the dialog still gets ended below.
                ADD_FAILURE() << "the window never became active";
            }
            drive();
            // The steps may have closed the dialog themselves; if not, ending it here lets DoModal
            // return.
            if (dlg.IsWindowAlive()) dlg.EndDialog(IDCANCEL);
        });
        // A zero timeout fires once an event loop runs, here the one DoModal starts, so the order
        // of these two lines matters.
        start.start(0);
        return dlg.DoModal();
    }

    void PressKey(const CDialogBase& dlg, DriverKey key) override {
        const Qt::Key qtKey = ToQtKey(key);
        // An open drop-down list is a popup window of its own, which takes
        // the keyboard until it closes.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ASSERT_NE(popup->windowHandle(), nullptr);
            ASSERT_NE(popup->windowHandle(), DialogWindowWidget(dlg)->windowHandle());
            return QTest::keyClick(popup->windowHandle(), qtKey);
        }
        GuiTest::PressKey(dlg, qtKey);
    }

    void Click(const CDialogBase& dlg, int id) override { GuiTest::Click(dlg, id); }
    void Focus(const CDialogBase& dlg, int id) override { GuiTest::Focus(dlg, id); }

    void Type(const CDialogBase& dlg, int id, const std::wstring& text) override {
        QWidget* widget = DialogItemWidget(dlg, id);
        ASSERT_NE(widget, nullptr) << "no control " << id;
        auto* field = qobject_cast<QLineEdit*>(widget);
        // A combo box is no QLineEdit, so the first cast gave null. A combo box that is not
        // editable has no line edit either, and the check below reports it.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) field = combo->lineEdit();
        ASSERT_NE(field, nullptr) << "control " << id << " takes no typing";
        // With the old text selected, the first key typed replaces it. An empty text sends no key,
        // so the old text stays, selected.
        field->selectAll();
        QTest::keyClicks(field, QString::fromStdWString(text));
    }

    // As the window manager asks it: through the native window.
    void RequestClose(const CDialogBase& dlg) override {
        DialogWindowWidget(dlg)->windowHandle()->close();
    }

    bool IsShown(const CDialogBase& dlg) override {
        QWidget* window = DialogWindowWidget(dlg);
        return window && window->isVisible();
    }

    int PendingCalls(const CDialogBase& dlg) override { return PendingWindowCalls(dlg); }

    std::vector<std::wstring> ComboEntries(const CDialogBase& dlg, int id) override {
        std::vector<std::wstring> entries;
        QComboBox* combo = Combo(dlg, id);
        // Combo has already recorded the failure, so the empty list is not mistaken for an empty
        // combo box.
        if (!combo) return entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.push_back(combo->itemText(i).toStdWString());
        return entries;
    }

    void ShowDropDown(const CDialogBase& dlg, int id) override {
        if (QComboBox* combo = Combo(dlg, id)) combo->showPopup();
    }

    bool IsDroppedDown(const CDialogBase& dlg, int id) override {
        QComboBox* combo = Combo(dlg, id);
        return combo && combo->view()->isVisible();
    }

    bool HasSystemFocus(const CDialogBase& dlg, int id) override {
        QWidget* item = DialogItemWidget(dlg, id);
        QWidget* focus = QApplication::focusWidget();
        // Focus on a widget inside the control counts too. With no focus widget in the application
        // the answer is false.
        return item && focus && (focus == item || item->isAncestorOf(focus));
    }

    std::wstring SelectedText(const CDialogBase& dlg, int id) override {
        auto* field = qobject_cast<QLineEdit*>(DialogItemWidget(dlg, id));
        if (!field) {
            // The failure tells a wrong control from an edit field with nothing selected.
            ADD_FAILURE() << "control " << id << " is no edit field";
            return {};
        }
        return field->selectedText().toStdWString();
    }

    testing::AssertionResult WaitFor(const std::string& what,
                                     const std::function<bool()>& condition) override {
        return GuiTest::WaitFor(what, condition);
    }

    std::wstring ProgramName() override {
        // Drops the directory and the last suffix alone: "/bin/a.b.exe" gives "a.b".
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdWString();
    }

  private:
    static Qt::Key ToQtKey(DriverKey key) {
        switch (key) {
            case DriverKey::Enter:
                return Qt::Key_Return;
            case DriverKey::Escape:
                return Qt::Key_Escape;
            case DriverKey::Tab:
                return Qt::Key_Tab;
            case DriverKey::Space:
                return Qt::Key_Space;
        }
        return Qt::Key_unknown;
    }

    static QComboBox* Combo(const CDialogBase& dlg, int id) {
        auto* combo = qobject_cast<QComboBox*>(DialogItemWidget(dlg, id));
        // The failure does not stop the test, so callers must check for null.
        if (!combo) ADD_FAILURE() << "control " << id << " is no combo box";
        return combo;
    }
};

}  // namespace

DialogDriver& Driver() {
    // Built on the first call and shared by every later one.
    static QtDialogDriver driver;
    return driver;
}
