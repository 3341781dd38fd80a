// Windows only: narrow text follows the ANSI code page of the thread's
// locale (CP_THREAD_ACP), so switching the thread's locale switches it.
#pragma once

#include <windows.h>

// Switches the calling thread's locale for one case and back after it.
class ThreadLocaleScope {
  public:
    explicit ThreadLocaleScope(LANGID language)
        : m_previous(GetThreadLocale()),
          m_ok(SetThreadLocale(MAKELCID(language, SORT_DEFAULT)) != 0) {}
    ~ThreadLocaleScope() { SetThreadLocale(m_previous); }
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;
    bool ok() const { return m_ok; }

  private:
    LCID m_previous;
    bool m_ok;
};
