// Names for assistive technology, through the system's accessibility
// property service. COM and the service are reached at run time through
// ole32 only, so a system without the service (Windows XP before its
// accessibility update) runs the program all the same and just announces the
// control without the name.
#include <vector>

#include "platform/dialog/BackendControls.h"
#include "platform/win32/AccessibilityService.h"
#include "platform/win32/DialogImpl.h"
// clang-format off
// After the framework's headers, which the system's would otherwise rename.
#include <ole2.h>
#include <oleacc.h>
// clang-format on

// Lives on the window's thread, from the first name given until the window
// goes: the service keeps the names only while it is loaded.
struct AccessibleNames {
    bool comStarted = false;
    IAccPropServices* service = nullptr;
    std::vector<HWND> named;

    AccessibleNames() {
        const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // S_FALSE: this thread had COM already, and still wants the balance.
        comStarted = SUCCEEDED(started);
        // RPC_E_CHANGED_MODE: the thread runs COM in the other model, which
        // serves as well and is not ours to end.
        if (!comStarted && started != RPC_E_CHANGED_MODE) return;
        void* made = nullptr;
        if (SUCCEEDED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                       kAccPropServicesInterface, &made))) {
            service = static_cast<IAccPropServices*>(made);
        }
    }
    ~AccessibleNames() {
        if (service) {
            for (HWND control : named) {
                service->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                        &kNameProperty, 1);
            }
            service->Release();
        }
        if (comStarted) CoUninitialize();
    }
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;
};

bool backend::SetAccessibleName(DialogImpl& dialog, int id, std::wstring_view name) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !dialog.window || !control->window) return false;
    std::shared_ptr<AccessibleNames>& names = dialog.accessibleNames;
    if (!names) names = std::make_shared<AccessibleNames>();
    if (!names->service) return false;
    const std::wstring terminated(name);
    const HRESULT set =
        names->service->SetHwndPropStr(control->window, static_cast<DWORD>(OBJID_CLIENT),
                                       CHILDID_SELF, kNameProperty, terminated.c_str());
    if (FAILED(set)) return false;
    names->named.push_back(control->window);
    return true;
}

void DialogImpl::ReleaseAccessibleNames() {
    accessibleNames.reset();
}
