// The life of a dialog window: made from its template, initialised, shown,
// ended and destroyed.
#include "platform/dialog/DialogBase.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QPainter>
#include <QWindow>

#include "platform/dialog/BackendControls.h"
#include "platform/dialog/DialogGate.h"
#include "platform/qt/DialogImpl.h"

DialogImpl::DialogImpl(CDialogBase& ownerDialog, const DialogTemplate& dialogTemplateRef)
    : owner(ownerDialog), dialogTemplate(dialogTemplateRef), gate(std::make_shared<WindowGate>()) {}

ControlRecord* DialogImpl::Find(int id) {
    if (id == -1) return nullptr;
    for (ControlRecord& control : controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

const ControlRecord* DialogImpl::Find(int id) const {
    return const_cast<DialogImpl*>(this)->Find(id);
}

int DialogImpl::IdOf(const QWidget* widget) const {
    // The focus may sit in a part of a control (the field of a combo box).
    for (; widget && widget != window.get(); widget = widget->parentWidget()) {
        for (const ControlRecord& control : controls) {
            if (control.widget == widget) return control.id;
        }
    }
    return 0;
}

bool DialogImpl::DispatchCommand(int id) {
    return ::DispatchCommand(owner, id);
}

bool DialogImpl::Close() {
    gate->Close();
    ended = true;
    if (window) {
        // A box still open on the window (a close request reaches the window
        // while its box waits) ends with it, so its loop returns.
        for (QDialog* box : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
            box->reject();
        }
        window->hide();
    }
    return true;
}

DialogWindow::DialogWindow(DialogImpl& impl) : m_impl(impl) {}

void DialogWindow::paintEvent(QPaintEvent*) {
    m_impl.Paint(*this);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box, Alt+F4 and the window menu all arrive here. They are the
    // cancel command; the window goes only when the dialog ends.
    event->ignore();
    if (!m_impl.ended) m_impl.DispatchCommand(IDCANCEL);
}

CDialogBase::CDialogBase(const DialogTemplate& dialogTemplate)
    : m_impl(std::make_unique<DialogImpl>(*this, dialogTemplate)) {}

CDialogBase::~CDialogBase() {
    DestroyWindow();
}

bool CDialogBase::Create() {
    if (m_impl->window || m_impl->dialogTemplate.items.empty()) return false;
    m_impl->ended = false;
    m_impl->result = -1;
    m_impl->BuildWindow();
    DialogImpl* impl = m_impl.get();
    for (ControlRecord& control : m_impl->controls) {
        if (auto* button = qobject_cast<QAbstractButton*>(control.widget)) {
            const int id = control.id;
            QObject::connect(button, &QAbstractButton::clicked, m_impl->window.get(),
                             [impl, id] { impl->DispatchCommand(id); });
        }
    }
    m_impl->callContext = m_impl->gate->MakeReceiver();
    m_impl->gate->Open(m_impl->callContext.get());

    m_impl->InstallKeyFilter();

    if (OnInitDialog()) {
        for (const ControlRecord& control : m_impl->controls) {
            if ((control.style & DialogStyle::TabStop) && control.widget->isEnabled()) {
                control.widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    if (!m_impl->ended) {
        m_impl->window->show();
        m_impl->window->activateWindow();
    }
    return true;
}

int CDialogBase::DoModal() {
    if (!Create()) return -1;
    if (!m_impl->ended) {
        QEventLoop loop;
        m_impl->modalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_impl->modalLoop = nullptr;
    }
    const int result = m_impl->result;
    DestroyWindow();
    return result;
}

void CDialogBase::EndDialog(int result) {
    if (!m_impl->window || m_impl->ended) return;
    m_impl->result = result;
    m_impl->Close();
    if (m_impl->modalLoop) m_impl->modalLoop->quit();
}

void CDialogBase::DestroyWindow() {
    if (!m_impl->window) return;
    m_impl->Close();
    if (m_impl->window->windowHandle() && m_impl->keyFilter) {
        m_impl->window->windowHandle()->removeEventFilter(m_impl->keyFilter.get());
    }
    m_impl->controls.clear();
    m_impl->window.reset();
    m_impl->keyFilter.reset();
    // Calls still queued for the window are dropped with their receiver.
    m_impl->callContext.reset();
}

DialogImpl& ImplOf(const CDialogBase& dialog) {
    return *dialog.m_impl;
}

std::shared_ptr<CallGate> GateOf(const CDialogBase& dialog) {
    return ImplOf(dialog).gate;
}

const DialogTemplate& backend::TemplateOf(const DialogImpl& dialog) {
    return dialog.dialogTemplate;
}
