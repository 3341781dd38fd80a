#!/usr/bin/env python3
"""Reads the resources of the built tarnby.exe (through wrestool) and checks
them against the data they come from: dialog 102 against the template table
row by row, the icon group against Tarnby.ico, the logo against its bitmap
file, string 103, the version block and the manifest.

usage: resource_test.py --exe tarnby.exe --generator generate-resource-script --res DIR
"""

import argparse
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def resource(exe, kind, name, language=None):
    args = ["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}"]
    if language is not None:
        args.append(f"--language={language}")
    done = subprocess.run(args + [exe], capture_output=True, timeout=30)
    if done.returncode != 0 or not done.stdout:
        failures.append(f"resource type {kind} name {name} is missing")
        return b""
    return done.stdout


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def align(self, to=4):
        self.at = (self.at + to - 1) // to * to

    def sz_or_ord(self):
        """A name field: 0 (none), 0xFFFF and a number, or a string."""
        first = self.take("H")
        if first == 0:
            return ""
        if first == 0xFFFF:
            return self.take("H")
        chars = [first]
        while True:
            c = self.take("H")
            if c == 0:
                break
            chars.append(c)
        return struct.pack(f"<{len(chars)}H", *chars).decode("utf-16-le")


def parse_dialogex(data):
    r = Reader(data)
    version, signature = r.take("HH")
    check(version == 1 and signature == 0xFFFF, "dialog 102 is not an extended template")
    _help, ex_style, style, count, x, y, cx, cy = r.take("IIIHhhhh")
    menu, window_class, caption = r.sz_or_ord(), r.sz_or_ord(), r.sz_or_ord()
    point, weight, italic, charset = r.take("HHBB")
    face = r.sz_or_ord()
    dialog = dict(style=style, ex_style=ex_style, rect=(x, y, cx, cy), menu=menu,
                  window_class=window_class, caption=caption, point=point, weight=weight,
                  italic=italic, charset=charset, face=face)
    items = []
    for _ in range(count):
        r.align()
        _help, item_ex, item_style, x, y, cx, cy, ident = r.take("IIIhhhhi")
        item_class, text = r.sz_or_ord(), r.sz_or_ord()
        extra = r.take("H")
        r.at += extra
        items.append(dict(id=ident, atom=item_class, style=item_style, ex_style=item_ex,
                          rect=(x, y, cx, cy), text=text))
    return dialog, items


def template_table(generator):
    done = subprocess.run([generator, "--table"], capture_output=True, timeout=30, check=True)
    rows = []
    for line in done.stdout.decode().splitlines():
        ident, atom, style, ex_style, x, y, cx, cy, text = line.split("\t")
        rows.append(dict(id=int(ident), atom=int(atom), style=int(style, 16),
                         ex_style=int(ex_style, 16), rect=(int(x), int(y), int(cx), int(cy)),
                         text=text))
    return rows[0], rows[1:]


WS_POPUP, WS_VISIBLE, WS_CHILD = 0x80000000, 0x10000000, 0x40000000
WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0x00C00000, 0x00080000, 0x00020000, 0x00010000
WS_THICKFRAME, WS_TABSTOP, WS_GROUP, WS_VSCROLL, WS_HSCROLL = 0x40000, 0x10000, 0x20000, 0x200000, 0x100000
DS_MODALFRAME, DS_SETFONT, DS_FIXEDSYS = 0x80, 0x40, 0x08
ES_MULTILINE, ES_WANTRETURN = 0x4, 0x1000


def check_dialog(exe, generator):
    data = resource(exe, 5, 102, 1033)
    if not data:
        return
    dialog, items = parse_dialogex(data)
    want_dialog, want_items = template_table(generator)

    # The window as the template table gives it, and as the program needs it:
    # a fixed-size frame that can be minimised, with the system's dialog font.
    check(dialog["style"] == want_dialog["style"],
          f"dialog style {dialog['style']:#x}, template {want_dialog['style']:#x}")
    fixed = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME \
        | DS_SETFONT | DS_FIXEDSYS
    check(dialog["style"] == fixed, f"dialog style {dialog['style']:#x}, wanted exactly {fixed:#x}")
    check(dialog["ex_style"] == 0x40000, f"dialog extended style {dialog['ex_style']:#x}")
    check(dialog["rect"] == (0, 0, 320, 320), f"dialog rectangle {dialog['rect']}")
    check(dialog["caption"] == want_dialog["text"] == "Tarnby", f"caption {dialog['caption']!r}")
    check((dialog["menu"], dialog["window_class"]) == ("", ""), "dialog has a menu or class")
    check((dialog["face"], dialog["point"], dialog["weight"], dialog["italic"], dialog["charset"])
          == ("MS Shell Dlg", 8, 0, 0, 1),
          f"font {dialog['face']!r} {dialog['point']} {dialog['weight']} {dialog['italic']} {dialog['charset']}")

    check(len(items) == 33, f"{len(items)} controls, 33 wanted")
    check(len(want_items) == 33, f"the template table has {len(want_items)} rows")
    for row, (got, want) in enumerate(zip(items, want_items), start=1):
        for field in ("id", "atom", "style", "ex_style", "rect", "text"):
            check(got[field] == want[field],
                  f"control row {row} ({want['id']} {want['text']!r}): {field} is "
                  f"{got[field]!r}, template {want[field]!r}")

    # A few rows the program relies on, read against fixed values as well as
    # the table: the default button's identifier, style and place.
    by_id = {item["id"]: item for item in items}
    whois = by_id.get(1007, {})
    check(whois.get("style") == WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1
          and whois.get("rect") == (260, 11, 50, 40) and whois.get("text") == "Whois",
          f"the Whois button is {whois}")
    for radio in range(1001, 1006):
        check(not by_id.get(radio, {}).get("style", WS_TABSTOP) & WS_TABSTOP,
              f"radio button {radio} is a tab stop")
    output = by_id.get(1011, {})
    check(output.get("style", 0) & ES_MULTILINE and output.get("style", 0) & WS_VSCROLL
          and not output.get("style", 0) & (ES_WANTRETURN | WS_HSCROLL),
          f"output box style {output.get('style', 0):#x}")
    check(items and items[-1]["id"] == 1009, "the server combo box is not last in tab order")


def check_icon(exe, res):
    group = resource(exe, 14, 129, 2052)
    if not group:
        return
    with open(f"{res}/Tarnby.ico", "rb") as f:
        ico = f.read()
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    check(kind == 1, "icon group 129 is not an icon group")
    _, _, file_count = struct.unpack_from("<HHH", ico, 0)
    check(count == file_count, f"icon group has {count} images, Tarnby.ico {file_count}")
    for i in range(min(count, file_count)):
        w, h, colours, _, planes, bits, size, name = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        fw, fh, _, _, _, fbits, fsize, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        check((w, h, bits, size) == (fw, fh, fbits, fsize),
              f"icon image {i}: {w}x{h} {bits} bpp {size} bytes, file {fw}x{fh} {fbits} bpp {fsize}")
        image = resource(exe, 3, name, 2052)
        check(image == ico[offset:offset + fsize], f"icon image {i} differs from Tarnby.ico")


def check_logo(exe, res):
    with open(f"{res}/tarnby-logo.bmp", "rb") as f:
        bmp = f.read()
    check(len(bmp) == 46422, f"tarnby-logo.bmp is {len(bmp)} bytes, 46,422 wanted")
    logo = resource(exe, 2, 130, 2052)
    # A bitmap resource is the file without its 14-byte file header.
    check(logo == bmp[14:], f"bitmap 130 ({len(logo)} bytes) is not tarnby-logo.bmp")


def check_string(exe):
    block = resource(exe, 6, 103 // 16 + 1, 1033)
    at, strings = 0, []
    while at + 2 <= len(block) and len(strings) < 16:
        length = struct.unpack_from("<H", block, at)[0]
        strings.append(block[at + 2:at + 2 + 2 * length].decode("utf-16-le"))
        at += 2 + 2 * length
    got = strings[103 % 16] if len(strings) > 103 % 16 else None
    check(got == "Windows sockets initialization failed.", f"string 103 is {got!r}")


def version_parts(version):
    parts = [int(part) for part in version.split(".")]
    return parts + [0] * (4 - len(parts))


def check_version(exe, version):
    major, minor, patch, build = version_parts(version)
    data = resource(exe, 16, 1, 1033)
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    if check(fixed >= 0, "the version block has no fixed part"):
        (_, _, file_ms, file_ls, prod_ms, prod_ls, mask, flags, os_kind, file_type,
         subtype) = struct.unpack_from("<13I", data, fixed)[:11]
        packed = ((major << 16) | minor, (patch << 16) | build)
        check((file_ms, file_ls) == packed and (prod_ms, prod_ls) == packed,
              f"file and product versions are not {version}")
        check((mask, flags, os_kind, file_type, subtype) == (0x3F, 0, 0x40004, 1, 0),
              f"fixed part flags {mask:#x} {flags:#x} {os_kind:#x} {file_type} {subtype}")
    text = data.decode("utf-16-le", "replace")
    expected = [("CompanyName", None), ("FileDescription", "Tarnby, GUI whois tool."),
                ("FileVersion", version), ("InternalName", "Tarnby.exe"),
                ("LegalCopyright", None), ("OriginalFilename", "Tarnby.exe"),
                ("ProductName", "Tarnby"), ("ProductVersion", version)]
    check("040904b0" in text, "no string table 040904b0")
    last = -1
    for key, value in expected:
        at = text.find(key + "\0")
        check(at > last, f"version key {key} missing or out of order")
        last = max(last, at)
        if value is not None:
            check((key + "\0" + value + "\0") in text.replace("\0\0", "\0"),
                  f"version value {key} is not {value!r}")
    translation = data.find("Translation".encode("utf-16-le"))
    check(translation >= 0 and struct.pack("<HH", 0x409, 1200) in data[translation:],
          "translation is not 0x0409, 1200")


def check_manifest(exe):
    data = resource(exe, 24, 1, 1033)
    if not data:
        return
    root = ElementTree.fromstring(data)
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
          "ws": "http://schemas.microsoft.com/SMI/2005/WindowsSettings"}
    identity = root.find(".//v1:dependentAssembly/v1:assemblyIdentity", ns)
    check(identity is not None and identity.get("name") == "Microsoft.Windows.Common-Controls"
          and identity.get("version") == "6.0.0.0"
          and identity.get("publicKeyToken") == "6595b64144ccf1df",
          "no dependency on the common controls 6")
    level = root.find(".//v3:requestedExecutionLevel", ns)
    check(level is not None and level.get("level") == "asInvoker"
          and level.get("uiAccess") == "false", "execution level is not asInvoker")
    dpi = root.find(".//ws:dpiAware", ns)
    check(dpi is not None and dpi.text == "true", "not DPI aware")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--res", required=True)
    parser.add_argument("--version", required=True, help="the build's four-part version")
    args = parser.parse_args()
    check_dialog(args.exe, args.generator)
    check_icon(args.exe, args.res)
    check_logo(args.exe, args.res)
    check_string(args.exe)
    check_version(args.exe, args.version)
    check_manifest(args.exe)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print("resources of", args.exe, "match their sources")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
