// Switches the process's locale for one test and back to "C" after it.
#pragma once

#include <clocale>
#include <cstring>

#include "platform/core/CodePage.h"

// On Windows no locale name sets the narrow code page; there "C.UTF-8" sets
// the UTF-8 code page through the platform's test hook, and other names are
// not available (ok() is false).
class LocaleScope {
  public:
    explicit LocaleScope(const char* name) : m_ok(Switch(name)) {}
    ~LocaleScope() {
        std::setlocale(LC_ALL, "C");
        SetNarrowCodePageForTesting(0);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool ok() const { return m_ok; }

  private:
    static bool Switch(const char* name) {
#ifdef _WIN32
        constexpr unsigned kUtf8CodePage = 65001;
        if (std::strcmp(name, "C.UTF-8") != 0) {
            return false;
        }
        SetNarrowCodePageForTesting(kUtf8CodePage);
        return true;
#else
        return std::setlocale(LC_ALL, name) != nullptr;
#endif
    }

    bool m_ok;
};
