"""Scenarios of the Windows program: tarnby.exe under Wine, in the same
private network namespace, X server and openbox as the Linux program, with
the same fake servers. Wine's windows are X11 windows, its resolver reads the
namespace's hosts file, its clipboard reaches xclip, and its ShellExecute
"open" of a web address goes to winebrowser and on to xdg-open.

The Wine prefix is made once per build (TARNBY_E2E_WINE_PREFIX names it) and
each scenario runs in a copy of its own, so that its Wine server starts
inside its own namespace: Wine's sockets are made by that server.
"""

import os
import shutil
import struct
import subprocess
import time

from expected_transcript import REGISTRY, Server, banner, line, lookup
import session
from session import fail, run, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run.sh")

def program_bits(path):
    """32 or 64, from the machine field of the program's PE header."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    return 64 if machine == 0x8664 else 32


def copy_prefix(template, prefix):
    """Hard links for the read-only bulk (the system's DLLs), real copies of
    the files Wine rewrites (the registry)."""
    run(["cp", "-al", template, prefix], timeout=60)
    for name in os.listdir(prefix):
        path = os.path.join(prefix, name)
        if os.path.isfile(path):
            os.unlink(path)
            shutil.copy2(os.path.join(template, name), path)


def use_wine(s):
    """Makes the session start its program through Wine, in a prefix of the
    scenario's own, with a recording xdg-open first on PATH."""
    template = os.environ.get("TARNBY_E2E_WINE_PREFIX")
    if not template or not os.path.isfile(os.path.join(template, "system.reg")):
        fail("no prepared Wine prefix (TARNBY_E2E_WINE_PREFIX); the e2e_wine_prefix "
             "fixture makes it")
    # Wine's window system calls go through its server: on a busy machine
    # every append to the output box costs far more than natively.
    session.TIME_SCALE = float(os.environ.get("TARNBY_E2E_WINE_TIME_SCALE", "8"))
    prefix = os.path.join(s.work, "wineprefix")
    copy_prefix(template, prefix)
    bits = program_bits(s.tarnby_path)
    # Wine hands the clipboard's text to X with each CR LF turned into LF;
    # every other byte, a lone CR included, arrives as the program copied it.
    # The saved file is still compared byte for byte.
    s.clipboard_form = lambda text: text.replace(b"\r\n", b"\n")
    # The system's save prompt gives a name typed without an extension the
    # extension of the file type it shows, "*.log".
    s.typed_name_extension = ".log"
    s.launcher = [WINE_RUN, "--prefix", prefix, "--bits", str(bits)]
    s.opened_log = os.path.join(s.work, "opened")
    bin_dir = os.path.join(s.work, "bin")
    os.makedirs(bin_dir)
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as out:
        out.write(f"#!/bin/sh\n{{ echo \"$#\"; printf '%s\\n' \"$@\"; }} >>'{s.opened_log}'\n")
    os.chmod(opener, 0o755)
    s.extra_env = {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""),
                   "WINEPREFIX": prefix, "WINEDEBUG": "-all",
                   "WINEDLLOVERRIDES": "mscoree,mshtml="}
    server = "/usr/lib/wine/wineserver64" if bits == 64 else "/usr/lib/wine/wineserver"
    if not os.path.exists(server):
        server = "wineserver"
    # The prefix's Wine server lives on after the program; it ends with the
    # scenario.
    s.cleanups.append(lambda: subprocess.run([server, "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                                             capture_output=True, timeout=20))


def with_wine(scenario):
    def run_under_wine(s, r):
        use_wine(s)
        scenario(s, r)
    run_under_wine.__doc__ = scenario.__doc__
    return run_under_wine


def opened(s):
    """The addresses xdg-open got, one per call (each call must carry one
    argument)."""
    if not os.path.exists(s.opened_log):
        return []
    with open(s.opened_log) as log:
        lines = log.read().splitlines()
    calls, i = [], 0
    while i < len(lines):
        count = int(lines[i])
        if count != 1:
            fail(f"xdg-open got {count} arguments: {lines[i + 1:i + 1 + count]}")
        calls.append(lines[i + 1])
        i += 2
    return calls


def as_wine_hands_it_on(address):
    """winebrowser passes a web address on in its canonical form: a bare host
    gets its root path ("http://host" becomes "http://host/"); everything
    else arrives as the program gave it."""
    scheme, sep, rest = address.partition("://")
    if sep and "/" not in rest and "?" not in rest and "#" not in rest:
        return address + "/"
    return address


def scenario_panel(s, r):
    """The product panel's buttons and Quick Launch reach the desktop's opener
    with their exact addresses, one call each, and the window stays."""
    s.start_tarnby()
    expected = [
        ("go", os.environ["TARNBY_E2E_PARTNER_URL"]),
        ("help", os.environ["TARNBY_E2E_HELP_URL"]),
        ("update", os.environ["TARNBY_E2E_UPDATE_URL"]),
    ]
    for button, address in expected:
        before = len(opened(s))
        s.click(button)
        got = wait_until(lambda: opened(s)[before:] or None, 30, f"{button} to reach xdg-open")
        if got != [as_wine_hands_it_on(address)]:
            fail(f"{button} opened {got!r}, expected {address!r}")
        if not s.alive():
            fail(f"{button} ended the program")
    s.click("quickurl")
    s.type("quick.example/a?b=c")
    before = len(opened(s))
    s.click("quicklaunch")
    got = wait_until(lambda: opened(s)[before:] or None, 30, "Quick Launch to reach xdg-open")
    if got != ["http://quick.example/a?b=c"]:
        fail(f"Quick Launch opened {got!r}")
    s.screenshot("panel")


def scenario_keys(s, r, chain, run_lookup):
    """Escape is inert in the idle and the busy window; Enter in the query box
    starts the lookup (the whole chain, checked through Copy)."""
    servers = chain(r)
    s.serve(servers)
    s.start_tarnby()
    s.click("query")
    s.type("google.com")
    for focus in ("query", "output"):
        s.click(focus)
        s.key("Escape")
        time.sleep(0.5)  # nothing to wait for: the check is that nothing happens
        if not s.alive() or s.find_window("Tarnby") is None:
            fail(f"Escape in the {focus} box closed the idle window")
    # Busy: the registry trickles, Escape in the output box changes nothing.
    slow = dict(servers)
    slow[REGISTRY] = Server(servers[REGISTRY].reply, behaviour="trickle")
    s.serve(slow)
    s.ask("google.com")
    wait_until(lambda: len(s.requests()) >= 2, 10, "the registry to be asked")
    s.click("output")
    s.key("Escape")
    time.sleep(0.5)  # as above
    if not s.alive() or s.find_window("Tarnby") is None:
        fail("Escape closed the busy window")
    s.click("whois")  # Stop
    s.screenshot("escape-inert")
    s.serve(servers)
    s.click("autoclear")
    run_lookup(s, servers, "google.com")


def scenario_keyboard_files(s, r, chain, run_lookup):
    """Keyboard only: Enter starts a lookup and Enter stops it (the focus has
    moved to Stop); then a whole lookup is copied and saved into the current
    folder, whose name is Cyrillic, under the name the user types."""
    servers = chain(r)
    folder = os.path.join(s.work, "Документы")
    os.makedirs(folder)
    # The program starts in that folder, which the save prompt then offers.
    s.launcher = ["env", "--chdir", folder] + s.launcher
    slow = dict(servers)
    slow[REGISTRY] = Server(servers[REGISTRY].reply, behaviour="trickle")
    s.serve(slow)
    s.start_tarnby()
    s.ask("google.com")  # ends with Enter in the query box
    wait_until(lambda: any(h == REGISTRY for h, _ in s.requests()), 10,
               "the registry to be asked")
    # No click before the key (Copy would take the focus): the registry's
    # request shows that the lookup runs.
    s.key("Return")  # on Stop, where the locked query box left the focus
    s.wait_for_in_transcript(banner(REGISTRY) + line("User canceled!"))
    s.screenshot("stopped-by-enter")

    s.serve(servers)
    s.click("autoclear")
    want = run_lookup(s, servers, "google.com")  # its check is a Copy
    s.open_save_dialog()
    s.save_as(folder, "keyboard-transcript", want,
              "the file saved in the Cyrillic folder does not hold the transcript")
    s.screenshot("saved-in-cyrillic-folder")


def box_ink_by_row(s, control):
    """Dark pixels in each pixel row of a control, as the screen shows it."""
    raw = s.x(["import", "-window", s.window, "-colorspace", "gray", "-depth", "8", "gray:-"],
              timeout=30).stdout
    if len(raw) != s.width * s.height:
        fail(f"the window's picture has {len(raw)} bytes for {s.width}x{s.height} pixels")
    x, y, w, h = s.controls[control]
    units_x, units_y = s.dialog_size
    left, right = round(x * s.width / units_x), round((x + w) * s.width / units_x)
    top, bottom = round(y * s.height / units_y), round((y + h) * s.height / units_y)
    return [sum(1 for pixel in raw[row * s.width + left:row * s.width + right] if pixel < 128)
            for row in range(top, bottom)]


def scenario_long_line(s, r):
    """A reply line of 3,000 characters is painted when it arrives: once the
    lookup is over (no "Finished!" box covers the window: RDAP cannot be
    reached), the box shows the same as after the whole window is made to
    repaint (minimised and restored)."""
    long_line = bytes(ord("A") + n % 26 for n in range(3000))
    servers = {"whois.iana.org": Server(b"short\n" + long_line + b"\nend\n")}
    outcome = lookup(servers, "example.com")
    if outcome.finished:
        fail("the lookup must end without the \"Finished!\" box, which would repaint the window")
    s.serve(servers)
    s.start_tarnby()
    s.ask("example.com")
    # Copy reads the box's text, which no paint needs.
    s.expect_transcript(outcome.transcript, seconds=20)
    time.sleep(0.3)  # nothing to wait for: the check is what the screen shows
    first = box_ink_by_row(s, "output")
    s.screenshot("long-line-first-paint")
    s.x(["xdotool", "windowminimize", "--sync", s.window])
    s.activate()
    time.sleep(0.5)  # as above, once Wine has repainted the restored window
    repainted = box_ink_by_row(s, "output")
    s.screenshot("long-line-repainted")
    if sum(repainted) == 0:
        fail("the output box shows nothing even after a repaint")
    changed = [row for row, (a, b) in enumerate(zip(first, repainted)) if a != b]
    if changed:
        fail(f"the box's first paint differs from a repaint in {len(changed)} pixel rows, "
             f"the first {changed[:10]}")


def scenarios(base, real_chain, run_lookup):
    """The Windows program's scenarios, named wine_*, from the Linux ones
    where the user's actions are the same."""
    def keys(s, r):
        use_wine(s)
        scenario_keys(s, r, real_chain, run_lookup)

    def panel(s, r):
        use_wine(s)
        scenario_panel(s, r)

    def keyboard_files(s, r):
        use_wine(s)
        scenario_keyboard_files(s, r, real_chain, run_lookup)

    return {
        "wine_long_line": with_wine(scenario_long_line),
        "wine_keyboard_files": keyboard_files,
        "wine_chain": with_wine(base["chain"]),
        "wine_stop": with_wine(base["stop"]),
        "wine_close_midlookup": with_wine(base["close_midlookup"]),
        "wine_keys": keys,
        "wine_panel": panel,
    }


def prepare_prefix(prefix, program):
    """Makes the Wine prefix the scenarios copy, once: the first start of
    Wine in a new prefix takes most of a minute."""
    shutil.rmtree(prefix, ignore_errors=True)
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    done = subprocess.run([WINE_RUN, "--prefix", prefix, "--bits", str(program_bits(program)),
                           "cmd", "/c", "exit"], env=env, capture_output=True, timeout=280)
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        print(done.stderr.decode(errors="replace"))
        return 1
    # Windows opens an .html file in the default browser; a Wine prefix made
    # without Gecko has no such association, and Online Help, which opens the
    # user guide beside the program, would open nothing. winebrowser then
    # hands xdg-open the file's URL.
    subprocess.run([WINE_RUN, "--prefix", prefix, "--bits", str(program_bits(program)),
                    "reg", "add", "HKCR\\.html", "/ve", "/d", "htmlfile", "/f"],
                   env=env, capture_output=True, timeout=120, check=True)
    server = "/usr/lib/wine/wineserver64" if program_bits(program) == 64 else "/usr/lib/wine/wineserver"
    subprocess.run([server if os.path.exists(server) else "wineserver", "-w"],
                   env=dict(env, WINEPREFIX=prefix), timeout=60)
    print("Wine prefix ready:", prefix)
    return 0


if __name__ == "__main__":
    import argparse
    import sys
    parser = argparse.ArgumentParser()
    parser.add_argument("--prepare-prefix", required=True)
    parser.add_argument("--program", required=True)
    arguments = parser.parse_args()
    sys.exit(prepare_prefix(arguments.prepare_prefix, arguments.program))
