#include "platform/win32/TemplateBuilder.h"

#include <cstdint>
#include <cwchar>

#include "platform/win32/StyleTable.h"

namespace {

class TemplateWriter {
  public:
    void Word(std::uint16_t value) {
        m_bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        m_bytes.push_back(static_cast<unsigned char>(value >> 8));
    }
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Byte(unsigned char value) { m_bytes.push_back(value); }
    // A zero-terminated string of UTF-16 units; null writes the empty one.
    void Text(const wchar_t* text) {
        for (; text && *text; ++text) Word(static_cast<std::uint16_t>(*text));
        Word(0);
    }
    void AlignToDword() {
        while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
    }
    std::vector<unsigned char> Take() { return std::move(m_bytes); }

  private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace

std::vector<unsigned char> BuildDialogTemplate(const DialogTemplate& dialog) {
    TemplateWriter out;
    const win32style::NativeStyle window = win32style::DialogWindowStyle(dialog);
    out.Word(1);  // version
    out.Word(0xFFFF);
    out.Dword(0);  // help id
    out.Dword(window.exStyle);
    out.Dword(window.style);
    out.Word(static_cast<std::uint16_t>(dialog.items.size()));
    out.Short(dialog.rect.x);
    out.Short(dialog.rect.y);
    out.Short(dialog.rect.cx);
    out.Short(dialog.rect.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog manager's own class
    out.Text(dialog.caption);
    // Present exactly when the style carries DS_SETFONT: the dialog manager
    // reads these fields by that bit alone.
    if (const wchar_t* face = win32style::FontFace(dialog)) {
        out.Word(static_cast<std::uint16_t>(dialog.fontPointSize));
        out.Word(0);  // default weight
        out.Byte(0);  // not italic
        out.Byte(1);  // DEFAULT_CHARSET
        out.Text(face);
    }
    for (const DialogItemTemplate& item : dialog.items) {
        out.AlignToDword();
        const win32style::NativeStyle control = win32style::ControlStyle(item);
        out.Dword(0);  // help id
        out.Dword(control.exStyle);
        out.Dword(control.style);
        out.Short(item.rect.x);
        out.Short(item.rect.y);
        out.Short(item.rect.cx);
        out.Short(item.rect.cy);
        out.Dword(static_cast<std::uint32_t>(item.id));
        out.Word(0xFFFF);
        out.Word(win32style::ClassAtom(item.controlClass));
        out.Text(item.text);
        out.Word(0);  // no creation data
    }
    return out.Take();
}
