// The Qt side of CDialogBase: the window, its controls and the links between
// them and the dialog object. Included by the framework's own sources only.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/DialogBase.h"
#include "platform/qt/MultiLineText.h"
#include "platform/qt/WindowGate.h"

class QEventLoop;
class QKeyEvent;

struct ControlRecord {
    int id;
    std::uint32_t style;
    QWidget* widget;
    // A multi-line edit the user may type in keeps its text exactly as
    // given; the widget shows it with the line breaks rendered. The
    // read-only box keeps its own (TranscriptView).
    KeptText keptText;
    // Appends leave the view where it is (SetKeepViewOnAppend).
    bool keepViewOnAppend = false;
};

class DialogWindow;

struct DialogImpl {
    DialogImpl(CDialogBase& ownerDialog, const DialogTemplate& dialogTemplate);

    CDialogBase& owner;
    const DialogTemplate& dialogTemplate;
    std::unique_ptr<DialogWindow> window;
    std::unique_ptr<QObject> callContext;
    std::unique_ptr<QObject> keyFilter;
    std::shared_ptr<WindowGate> gate;
    std::vector<ControlRecord> controls;
    QEventLoop* modalLoop = nullptr;
    bool ended = false;
    int result = -1;
    double scale = 1.0;

    ControlRecord* Find(int id);
    const ControlRecord* Find(int id) const;
    int IdOf(const QWidget* widget) const;

    // Builds the window and its controls from the template, laid out in
    // pixels; see DialogLayout.cpp.
    void BuildWindow();
    // Places the controls and sizes the window for the window's current
    // font; returns the client size.
    QSize LayOut(const std::vector<DialogItemTemplate>& items);
    // The message map: first entry for id from the most derived class up.
    bool DispatchCommand(int id);
    // Gives a key message to the dialog before the control; true: consumed.
    bool PreTranslate(const QKeyEvent& event);
    // Window's thread, once the window exists; see DialogKeyboard.cpp.
    void InstallKeyFilter();
    void Paint(QWidget& surface);
    bool Close();
};

DialogImpl& ImplOf(const CDialogBase& dialog);

// Window placement, in pixels: whether a size fits into the room, and where
// the client area of a window with the given frame goes so that the whole
// window stands centred in the available area, its top-left corner never
// outside it.
bool FitsIn(QSize size, QSize room);
QRect CentredClientArea(QSize client, QMargins frame, const QRect& available);

// The top-level window of a dialog.
class DialogWindow : public QWidget {
  public:
    explicit DialogWindow(DialogImpl& impl);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    DialogImpl& m_impl;
};
