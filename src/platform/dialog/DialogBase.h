// The base of a dialog built from a template. The class above it speaks in
// control identifiers and wide strings only; the window toolkit stays inside
// the framework.
//
// Threads: the window belongs to the thread that creates it (the window's
// thread). The control functions below may be called from any thread; from
// another thread the call is carried out on the window's thread while the
// caller waits, and once the window is gone (closed or destroyed) it returns
// failure (false, an empty string, unchecked) at once. A thread that may
// outlive the dialog object itself must go through GetWindowLink() instead.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dialog/DialogMessage.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/dialog/MessageMap.h"
#include "platform/dialog/PaintContext.h"
#include "platform/dialog/Resources.h"
#include "platform/dialog/WindowLink.h"

struct DialogImpl;

class CDialogBase {
  public:
    explicit CDialogBase(const DialogTemplate& dialogTemplate);
    virtual ~CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;

    // Window's thread only. Makes the window, runs OnInitDialog, shows it and
    // runs its own event loop until EndDialog; destroys the window and
    // returns the result given to EndDialog, or -1 when no window was made.
    int DoModal();
    // Window's thread only. Makes, initialises and shows the window and
    // returns; the window lives until DestroyWindow or the destructor.
    bool Create();
    // Window's thread only. Ends the dialog: the window hides and takes no
    // more calls, and a modal run returns result.
    void EndDialog(int result);
    // Window's thread only; not from within one of the window's own handlers.
    void DestroyWindow();

    // Any thread.
    bool IsWindowAlive() const;
    WindowLink GetWindowLink() const;
    bool RunOnWindowThread(const std::function<void()>& step) const;

    bool GetDlgItemText(int id, std::wstring& text) const;
    std::wstring GetDlgItemText(int id) const;
    bool SetDlgItemText(int id, std::wstring_view text);
    bool EnableWindow(int id, bool enable);
    bool IsWindowEnabled(int id) const;
    // BST_CHECKED or BST_UNCHECKED; sets send no click notification.
    int IsDlgButtonChecked(int id) const;
    bool CheckDlgButton(int id, int check);
    // Adds an entry at the end of a combo box's list, whatever its sort style.
    bool AppendComboString(int id, std::wstring_view text);
    // Multi-line edit box: adds text at the end without rewriting what is
    // there and scrolls to the end, as one step. The box keeps its text
    // exactly as given (carriage returns included) for GetDlgItemText, and
    // shows "\r\n" as a line break, a carriage return or line feed of its own
    // as nothing.
    bool AppendText(int id, std::wstring_view text);
    // Multi-line edit box: the selection as offsets into the text that
    // GetDlgItemText gives, [start, end); start == end for a bare caret.
    bool GetEditSelection(int id, std::size_t& start, std::size_t& end) const;
    // Multi-line edit box: selects [start, end) of that text and scrolls it
    // into view. Assistive technology hears of the moved selection as of
    // one the user made.
    bool SetEditSelection(int id, std::size_t start, std::size_t end);
    // Multi-line edit box: while keep is true, AppendText leaves the view
    // where it is instead of scrolling to the end (the selection stays
    // either way).
    bool SetKeepViewOnAppend(int id, bool keep);
    // An OK box owned by the window, caption: the program's file name without
    // folder and extension, no icon. Returns once the user has closed it;
    // false when the window is gone or goes meanwhile.
    bool MessageBox(std::wstring_view text);
    // Sets the window icon; bigIcon chooses the large (title bar, task
    // switcher) or the small one. This platform keeps one icon with both
    // sizes, so either call sets it.
    bool SetIcon(IconHandle icon, bool bigIcon);
    bool IsIconic() const;
    // Asks for a repaint of the whole window (OnPaint runs again).
    bool Invalidate();
    // The control with the keyboard focus in this window; 0 for none.
    int GetFocusId() const;
    // Moves the keyboard focus to the control as the dialog's keyboard
    // interface does: an edit box (or the field of a combo box) gets all its
    // text selected, so what is typed next replaces it. The control must be
    // enabled; false when it is not, or there is no such control.
    bool GotoDlgCtrl(int id);
    // Shows the control's text in the desktop's fixed-width font at the point
    // size of the dialog's font, so that text in columns lines up. Nothing
    // else of the control changes.
    bool SetFixedPitchFont(int id);
    // The name assistive technology (a screen reader) announces for a
    // control that has no text of its own and no static text before it in
    // the template; such a text already names the control that follows it.
    bool SetAccessibleName(int id, std::wstring_view name);

    // The root of every message map: IDOK goes to OnOK, IDCANCEL to OnCancel.
    static const MessageMap* GetThisMessageMap();

  protected:
    // Runs once the controls exist, before the window shows. Returning true
    // gives the focus to the first control that is a tab stop.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Sees every key message of the window and of its controls before the
    // control does, except while a combo box's list is open: the list takes
    // the keyboard then, and Enter and Escape only close it. Returns true to
    // consume it. The base runs the keyboard interface of a dialog: Enter
    // clicks a focused push button, otherwise the default push button unless
    // the focused control takes Enter itself (a multi-line edit box that
    // wants it); Escape is the cancel command.
    virtual bool PreTranslateMessage(const DialogMessage& msg);
    // Runs whenever the window paints, before its controls paint.
    virtual void OnPaint(PaintContext& paint);
    virtual const MessageMap* GetMessageMap() const;

  private:
    friend struct DialogImpl;
    friend DialogImpl& ImplOf(const CDialogBase& dialog);
    friend bool DispatchCommand(CDialogBase& dialog, int controlId);
    std::unique_ptr<DialogImpl> m_impl;
};
