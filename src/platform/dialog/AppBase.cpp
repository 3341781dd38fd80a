// The application object's registration, the same for every backend.
#include "platform/dialog/AppBase.h"

namespace {

CWinAppBase* g_app = nullptr;

}  // namespace

CWinAppBase::CWinAppBase() {
    g_app = this;
}

CWinAppBase::~CWinAppBase() {
    if (g_app == this) g_app = nullptr;
}

bool CWinAppBase::InitInstance() {
    return false;
}

int CWinAppBase::ExitInstance() {
    return 0;
}

CWinAppBase* CWinAppBase::Current() {
    return g_app;
}
