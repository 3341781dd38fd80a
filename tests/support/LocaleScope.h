// Switches the process's locale for one test and back to "C" after it.
#pragma once

#include <clocale>

class LocaleScope {
  public:
    explicit LocaleScope(const char* name) : m_ok(std::setlocale(LC_ALL, name) != nullptr) {}
    ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool ok() const { return m_ok; }

  private:
    bool m_ok;
};
