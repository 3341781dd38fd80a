// A fixture for tests that show windows: message boxes are answered by the
// seam unless a test clears it, and no top-level widget may be left behind.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Wait.h"
#include "platform/dialog/DialogBase.h"
#include "platform/dialog/MessageBoxSeam.h"
#include "platform/qt/DialogWidgets.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

struct ShownBox {
    std::wstring text;
    std::wstring caption;
};

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MessageBoxSeam::SetAutoAnswer(
            [this](const std::wstring& text, const std::wstring& caption) {
                shownBoxes.push_back({text, caption});
            });
    }

    void TearDown() override {
        MessageBoxSeam::Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty())
            << QApplication::topLevelWidgets().size() << " top-level widget(s) left";
    }

  public:
    // The user's actions and the waits, shared with the behaviour suite's
    // driver.

    // Waits, running the event loop, until cond holds; false after 10 s.
    // The loop sleeps until an event comes (a call posted by another thread
    // wakes it at once); a short timer re-checks conditions no event
    // announces.
    static bool WaitFor(const std::function<bool()>& cond) {
        return static_cast<bool>(WaitFor("the condition", cond));
    }

    // The same, and a wait that runs out says what it waited for.
    static testing::AssertionResult WaitFor(const std::string& what,
                                            const std::function<bool()>& cond) {
        const qint64 kDeadlineMs = kWaitDeadline.count();
        QElapsedTimer clock;
        clock.start();
        QTimer tick;
        tick.start(5);
        while (!cond()) {
            if (clock.elapsed() > kDeadlineMs) {
                return testing::AssertionFailure()
                       << "waited " << kDeadlineMs << " ms for " << what << "; it never came";
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return testing::AssertionSuccess();
    }

    static void Click(const CDialogBase& dialog, int id) {
        QWidget* widget = DialogItemWidget(dialog, id);
        ASSERT_NE(widget, nullptr) << "no control " << id;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // A key as the user presses it: through the window, to the focused
    // control.
    static void PressKey(const CDialogBase& dialog, Qt::Key key) {
        QTest::keyClick(DialogWindowWidget(dialog)->windowHandle(), key);
    }

    static void Focus(const CDialogBase& dialog, int id) {
        QWidget* widget = DialogItemWidget(dialog, id);
        ASSERT_NE(widget, nullptr) << "no control " << id;
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(dialog.GetFocusId(), id);
    }

  protected:
    std::vector<ShownBox> shownBoxes;
};

// A fresh dialog of class D per test, created and shown; gone before the
// check that no top-level widget is left.
template <class D>
class DialogTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        dlg = std::make_unique<D>();
        ASSERT_TRUE(dlg->Create());
    }
    void TearDown() override {
        dlg.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<D> dlg;
};
