// Writes the Windows resource script from the data the program is built
// from: the main window's template, the string table, the version and the
// files of the icon, the logo and the manifest. Runs on the build machine.
//
//   generate-resource-script OUT.rc ICON BITMAP MANIFEST VERSION COMPANY COPYRIGHT
//   generate-resource-script --table
//
// VERSION has four parts ("2.0.0.1"). --table prints the dialog template as
// the dialog manager gets it, one line per window (tab-separated: id, class
// atom, style, extended style, x, y, cx, cy, text), for the resource test.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/win32/StyleTable.h"
#include "res/TarnbyDialogTemplate.h"
#include "res/TarnbyStringTable.h"

namespace {

// A string literal of the script. The script's texts are ASCII; anything
// else would depend on the resource compiler's code page, so it stops the
// build instead of coming out wrong.
bool Quote(const wchar_t* text, std::string& quoted) {
    quoted.assign(1, '"');
    for (; text && *text; ++text) {
        const wchar_t c = *text;
        if (c < 0x20 || c > 0x7E) return false;
        if (c == L'"')
            quoted += "\"\"";
        else if (c == L'\\')
            quoted += "\\\\";
        else
            quoted += static_cast<char>(c);
    }
    quoted += '"';
    return true;
}

std::string QuoteNarrow(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += "\"\"";
        else if (c == '\\')
            quoted += "\\\\";
        else
            quoted += c;
    }
    return quoted + '"';
}

// Forward slashes: the resource compiler reads them on every system.
std::string FilePath(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return QuoteNarrow(path);
}

bool WriteDialog(std::ostream& out, const DialogTemplate& dialog) {
    std::string caption;
    std::string face;
    if (!Quote(dialog.caption, caption) || !Quote(dialog.fontFace, face)) return false;
    out << dialog.id << " DIALOGEX " << dialog.rect.x << ", " << dialog.rect.y << ", "
        << dialog.rect.cx << ", " << dialog.rect.cy << "\n"
        << "STYLE " << win32style::DialogStyleText(dialog) << "\n"
        << "EXSTYLE " << win32style::DialogExStyleText(dialog) << "\n"
        << "CAPTION " << caption << "\n"
        << "FONT " << dialog.fontPointSize << ", " << face << ", 0, 0, 0x1\n"
        << "BEGIN\n";
    for (const DialogItemTemplate& item : dialog.items) {
        std::string text;
        if (!Quote(item.text, text)) return false;
        // The class by its atom, as the dialog manager's predefined classes
        // are stored: a class name would be stored as a string.
        char atom[48];
        std::snprintf(atom, sizeof(atom), "0x%04X /* %s */",
                      static_cast<unsigned>(win32style::ClassAtom(item.controlClass)),
                      win32style::ClassName(item.controlClass));
        out << "    CONTROL " << text << ", " << item.id << ", " << atom << ", "
            << win32style::ControlStyleText(item) << ", " << item.rect.x << ", " << item.rect.y
            << ", " << item.rect.cx << ", " << item.rect.cy << "\n";
    }
    out << "END\n\n";
    return true;
}

bool WriteStringTable(std::ostream& out) {
    out << "STRINGTABLE\nBEGIN\n";
    for (const ResourceString& entry : kTarnbyStringTable) {
        std::string text;
        if (!Quote(entry.text, text)) return false;
        out << "    " << entry.id << ", " << text << "\n";
    }
    out << "END\n\n";
    return true;
}

void WriteVersion(std::ostream& out, const std::string& version, const std::string& company,
                  const std::string& copyright) {
    std::string commas = version;
    for (char& c : commas) {
        if (c == '.') c = ',';
    }
    out << "1 VERSIONINFO\n"
        << "FILEVERSION " << commas << "\n"
        << "PRODUCTVERSION " << commas << "\n"
        << "FILEFLAGSMASK 0x3fL\nFILEFLAGS 0x0L\nFILEOS 0x40004L\nFILETYPE 0x1L\n"
        << "FILESUBTYPE 0x0L\n"
        << "BEGIN\n"
        << "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"040904b0\"\n        BEGIN\n"
        << "            VALUE \"CompanyName\", " << QuoteNarrow(company) << "\n"
        << "            VALUE \"FileDescription\", \"Tarnby, GUI whois tool.\"\n"
        << "            VALUE \"FileVersion\", " << QuoteNarrow(version) << "\n"
        << "            VALUE \"InternalName\", \"Tarnby.exe\"\n"
        << "            VALUE \"LegalCopyright\", " << QuoteNarrow(copyright) << "\n"
        << "            VALUE \"OriginalFilename\", \"Tarnby.exe\"\n"
        << "            VALUE \"ProductName\", \"Tarnby\"\n"
        << "            VALUE \"ProductVersion\", " << QuoteNarrow(version) << "\n"
        << "        END\n    END\n"
        << "    BLOCK \"VarFileInfo\"\n    BEGIN\n"
        << "        VALUE \"Translation\", 0x409, 1200\n"
        << "    END\n"
        << "END\n\n";
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string PlainText(const wchar_t* text) {
    std::string plain;
    for (; text && *text; ++text) plain += static_cast<char>(*text);
    return plain;
}

// The dialog first (class atom 0: the dialog manager's own), then each
// control in template order.
void PrintTable(std::ostream& out, const DialogTemplate& dialog) {
    const win32style::NativeStyle window = win32style::DialogWindowStyle(dialog);
    out << dialog.id << "\t0\t" << Hex(window.style) << "\t" << Hex(window.exStyle) << "\t"
        << dialog.rect.x << "\t" << dialog.rect.y << "\t" << dialog.rect.cx << "\t"
        << dialog.rect.cy << "\t" << PlainText(dialog.caption) << "\n";
    for (const DialogItemTemplate& item : dialog.items) {
        const win32style::NativeStyle control = win32style::ControlStyle(item);
        out << item.id << "\t" << win32style::ClassAtom(item.controlClass) << "\t"
            << Hex(control.style) << "\t" << Hex(control.exStyle) << "\t" << item.rect.x << "\t"
            << item.rect.y << "\t" << item.rect.cx << "\t" << item.rect.cy << "\t"
            << PlainText(item.text) << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--table") {
        PrintTable(std::cout, kTarnbyDialogTemplate);
        return 0;
    }
    if (argc != 8) {
        std::cerr << "usage: " << argv[0]
                  << " OUT.rc ICON BITMAP MANIFEST VERSION COMPANY COPYRIGHT\n";
        return 2;
    }
    std::ostringstream script;
    script << "// Generated by the build from res/TarnbyDialogTemplate.cpp and\n"
              "// res/TarnbyStringTable.cpp: edit those, not this file.\n"
              "#include <windows.h>\n\n"
              "LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED\n"
           << "129 ICON " << FilePath(argv[2]) << "\n"
           << "130 BITMAP " << FilePath(argv[3]) << "\n\n"
           << "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n";
    if (!WriteDialog(script, kTarnbyDialogTemplate) || !WriteStringTable(script)) {
        std::cerr << argv[0] << ": a text of the template is not plain ASCII\n";
        return 1;
    }
    WriteVersion(script, argv[5], argv[6], argv[7]);
    script << "1 24 " << FilePath(argv[4]) << "\n";

    // Written whole or not at all, so a failed run leaves no half script.
    const std::string temporary = std::string(argv[1]) + ".part";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << script.str();
        if (!file.flush()) {
            std::cerr << argv[0] << ": cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
