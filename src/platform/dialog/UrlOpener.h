// Hands a web address to the desktop, which opens it in the user's default
// browser. The address goes to the freedesktop opener as one argument; no
// shell ever sees it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Returns once the desktop has taken the address (the browser runs as a
// process of its own); false when it would not take it, for instance a
// malformed address or no opener on this machine. Window's thread.
bool OpenUrl(std::wstring_view address);

// A seam for tests: with a capture set, OpenUrl hands the address, exactly as
// it was given, to the handler instead of the desktop and returns true.
// Production code never sets it.
class UrlOpenerSeam {
  public:
    using Handler = std::function<void(const std::wstring& address)>;

    static void SetCapture(Handler handler);
    static void Clear();

    // The capture in force, or an empty function.
    static Handler Current();
};
