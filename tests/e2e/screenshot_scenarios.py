"""The pictures of the docs, taken from the real programs: an RDAP answer
with its key facts, from the tests' fake servers (the root's port 43 refused,
the registry's RDAP record of google.com). scripts/make-screenshots.sh runs
these and copies the pictures into docs/. Each also checks what it shows, so
a picture of a failed lookup is never taken."""

import os

from expected_transcript import REGISTRY, Server, banner, line
import rdap_scenarios
from session import fail, wait_until


def window_picture(s, path):
    """The main window with the frame the window manager drew, cut from the
    whole screen (a window's own picture would lose its title bar)."""
    info = s.x(["xwininfo", "-id", s.window]).stdout.decode()
    value = {}
    for row in info.splitlines():
        row = row.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if row.startswith(key + ":"):
                value[key] = int(row.split(":")[1])
    extents = s.x(["xprop", "-id", s.window, "_NET_FRAME_EXTENTS"], check=False).stdout.decode()
    left, right, top, bottom = (0, 0, 0, 0)
    if "=" in extents:
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    x = value["Absolute upper-left X"] - left
    y = value["Absolute upper-left Y"] - top
    w = value["Width"] + left + right
    h = value["Height"] + top + bottom
    s.x(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path], timeout=30)


def scenario_screenshot(s, r):
    """google.com with the root's port 43 refused: the registry's RDAP answer,
    key facts first, scrolled to its top."""
    rdap_scenarios.start_https(s)
    s.serve({"whois.iana.org": Server(behaviour="refused"), REGISTRY: Server(r["verisign"])})
    s.start_tarnby()
    text = rdap_scenarios.finished_transcript(s, "google.com")
    pieces = [banner("whois.iana.org") + line("Error socket!") + banner(rdap_scenarios.REGISTRY_URL),
              line("Domain Name: GOOGLE.COM"),
              line("Registrar: MarkMonitor Inc."),
              banner(rdap_scenarios.REGISTRAR_URL),
              line("Registrant Organization: Google LLC")]
    # As the clipboard hands the text on: Wine's gives its line breaks as
    # line feeds.
    rdap_scenarios.in_order(text, [s.as_on_clipboard(p.encode()).decode() for p in pieces])
    # The answer's beginning: the key facts stand first.
    s.click("output")
    s.key("ctrl+Home")
    wait_until(lambda: s.find_window("tarnby") is None, 5, "no Finished! box")
    path = os.path.join(s.artifacts, "window.png")
    window_picture(s, path)
    if not os.path.getsize(path):
        fail("no picture of the window was taken")
    print("picture:", path)


SCENARIOS = {"screenshot": scenario_screenshot}
