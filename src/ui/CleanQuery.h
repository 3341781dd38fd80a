// Domain and Name Server queries as people paste them: a web address, an
// e-mail address, a trailing dot, invisible characters picked up with the
// text. What the user means is taken from it, and a line says so.
#pragma once

#include <string>
#include <string_view>

struct CleanedQuery {
    std::wstring query;  // what is looked up; empty: nothing is left
    // One line saying what is looked up and why, when the query changed:
    // "Looking up example.com, the domain of the e-mail address typed".
    // Empty when the query was clean, so its transcript stays as it was.
    std::wstring note;
};

// The query of a Domain or Name Server lookup, as the form's text (already
// trimmed of the white space TrimText removes) reads to a user:
// - zero-width spaces, byte order marks, direction marks and the other
//   invisible format characters go, wherever they are; the joiners U+200C
//   and U+200D stay, since IDNA may need them;
// - white space of any script at either end goes;
// - a web address ("https://www.example.com/path?q") gives its host, and so
//   does an e-mail address ("abuse@mail.example.co.uk", "mailto:...",
//   "<...>"); a Domain query then asks for the host's registered domain
//   ("example.com", "example.co.uk"), a Name Server query for the host;
// - a trailing dot goes.
// Other kinds of query come back as they are, with no note.
CleanedQuery CleanQuery(int queryType, std::wstring_view typed);
