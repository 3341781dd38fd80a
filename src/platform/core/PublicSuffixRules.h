// The public-suffix list's rules read by the program itself, for the Windows
// program (which carries the list as data and so needs no libpsl DLL) and
// for the tests that hold its answers against libpsl's on Linux.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

class PublicSuffixRules {
  public:
    // The rules of the list's text: one a line, "//" comments, only the
    // registries' part when the text marks its parts (BEGIN/END ICANN).
    static PublicSuffixRules Parse(std::string_view listText);

    // One rule as the list writes it: "co.uk", "*.kawasaki.jp",
    // "!city.kawasaki.jp"; names outside ASCII in UTF-8 ("公司.cn") are
    // kept in their ASCII form, as hosts reach the lookup. A rule with no
    // ASCII form is left out.
    void Add(std::string_view rule);

    // As RegisteredDomain of PublicSuffix.h, with these rules. The rules read
    // as libpsl reads them: "*.kawasaki.jp" makes "kawasaki.jp" a suffix too.
    std::string RegisteredDomain(std::string_view host) const;

    std::size_t RuleCount() const { return plain_.size() + wildcard_.size() + exception_.size(); }

  private:
    bool IsPublicSuffix(std::string_view name) const;

    std::unordered_set<std::string> plain_;      // "co.uk"
    std::unordered_set<std::string> wildcard_;   // "kawasaki.jp" of "*.kawasaki.jp"
    std::unordered_set<std::string> exception_;  // "city.kawasaki.jp" of "!city.kawasaki.jp"
};

// What every implementation does to a host before the rules see it: lower
// case, one trailing dot dropped. Empty when the host can have no registered
// domain (empty, an empty label, an IPv4 address).
std::string PublicSuffixHostKey(std::string_view host);
