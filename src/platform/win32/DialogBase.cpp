// The life of a dialog window: made by the dialog manager from its template,
// initialised, shown, ended and destroyed.
#include "platform/dialog/BackendControls.h"
#include "platform/dialog/DialogGate.h"
#include "platform/win32/DialogImpl.h"
#include "platform/win32/ScreenFit.h"
#include "platform/win32/TemplateBuilder.h"

namespace {

BOOL CALLBACK CloseIfOwnedBy(HWND candidate, LPARAM ownerWindow) {
    if (GetWindow(candidate, GW_OWNER) == reinterpret_cast<HWND>(ownerWindow)) {
        PostMessageW(candidate, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

}  // namespace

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

int DialogImpl::IdOf(HWND child) const {
    // The focus may sit in a part of a control (the field of a combo box).
    for (; child && child != window; child = GetParent(child)) {
        for (const ControlRecord& control : controls) {
            if (control.window == child) return control.id;
        }
    }
    return 0;
}

bool DialogImpl::DispatchCommand(int id) {
    return ::DispatchCommand(owner, id);
}

HWND DialogImpl::CreateWindowFromTemplate() {
    const HINSTANCE module = ProgramModule();
    const auto param = reinterpret_cast<LPARAM>(this);
    // On a screen too small for the window (a high scale on a small laptop
    // screen), the font and with it the whole layout shrink until it fits.
    int points = dialogTemplate.fontPointSize;
    if (dialogTemplate.fontFace) {
        points =
            FitPointSize(dialogTemplate.fontPointSize, kMinimumFitPointSize, WorkAreaFor(nullptr),
                         [this](int size) { return DialogFrameAt(dialogTemplate, size); });
    }
    const bool shrunk = points != dialogTemplate.fontPointSize;
    // The program's own window comes from its resource script; a dialog the
    // program carries no resource for is built from the same kind of data.
    HRSRC resource =
        FindResourceW(module, MAKEINTRESOURCEW(dialogTemplate.id), MAKEINTRESOURCEW(5));
    if (resource && !shrunk) {
        return CreateDialogParamW(module, MAKEINTRESOURCEW(dialogTemplate.id), nullptr,
                                  &DialogImpl::DialogProc, param);
    }
    if (resource) {
        const auto* data =
            static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
        const DWORD size = SizeofResource(module, resource);
        if (data && size) builtTemplate.assign(data, data + size);
    }
    if (builtTemplate.empty()) builtTemplate = BuildDialogTemplate(dialogTemplate);
    if (shrunk) SetTemplatePointSize(builtTemplate, points);
    HWND made =
        CreateDialogIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(builtTemplate.data()),
                                   nullptr, &DialogImpl::DialogProc, param);
    builtTemplate.clear();
    return made;
}

void DialogImpl::RunModalLoop() {
    MSG msg;
    while (!ended) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit request belongs to whoever runs the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) break;
        // The dialog sees its keys before the dialog manager turns them into
        // navigation and commands.
        if (PreTranslate(msg)) continue;
        // The Find dialog runs on this loop too: its keys (Tab, Enter,
        // Escape) go to its own dialog manager.
        if (HWND find = FindBoxWindow(*this); find && IsDialogMessageW(find, &msg)) continue;
        if (window && IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void DialogImpl::Close() {
    gate->Close();
    ended = true;
    if (!window) return;
    // A box still open on the window (a close request reaches the window
    // while its box waits) ends with it, so its loop returns.
    EnumThreadWindows(GetCurrentThreadId(), &CloseIfOwnedBy, reinterpret_cast<LPARAM>(window));
    ShowWindow(window, SW_HIDE);
    // Wakes the modal loop, which may be waiting for a message.
    PostMessageW(window, WM_NULL, 0, 0);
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
    // WM_INITDIALOG (see DialogProc.cpp) records the window and its controls,
    // opens the gate and runs OnInitDialog; the dialog manager then shows the
    // window, unless the dialog ended meanwhile.
    HWND made = m_impl->CreateWindowFromTemplate();
    if (!made) return false;
    // The template's visible style shows the window after its
    // initialisation, even when that ended the dialog.
    if (m_impl->ended)
        ShowWindow(made, SW_HIDE);
    else
        SetForegroundWindow(made);
    return true;
}

int CDialogBase::DoModal() {
    if (!Create()) return -1;
    m_impl->RunModalLoop();
    const int result = m_impl->result;
    DestroyWindow();
    return result;
}

void CDialogBase::EndDialog(int result) {
    if (!m_impl->window || m_impl->ended) return;
    m_impl->result = result;
    m_impl->Close();
}

void CDialogBase::DestroyWindow() {
    if (!m_impl->window) return;
    m_impl->Close();
    HWND window = m_impl->window;
    m_impl->window = nullptr;
    m_impl->controls.clear();
    m_impl->ReleaseAccessibleNames();
    ::DestroyWindow(window);
    // The controls used it until now.
    m_impl->fixedPitchFont.reset();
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
