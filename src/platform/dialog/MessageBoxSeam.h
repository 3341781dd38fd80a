// A seam for tests: with an auto-answer set, CDialogBase::MessageBox shows no
// box; it hands the text and caption to the handler (on the window's thread)
// and returns as if the user had clicked OK. Production code never sets it.
#pragma once

#include <functional>
#include <string>

class MessageBoxSeam {
  public:
    using Handler = std::function<void(const std::wstring& text, const std::wstring& caption)>;

    static void SetAutoAnswer(Handler handler);
    static void Clear();

    // The handler in force, or an empty function.
    static Handler Current();
};
