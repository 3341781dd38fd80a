#!/usr/bin/env python3
"""End-to-end scenarios: the real program, as a user drives it, against fake
whois servers in a private network namespace.

usage: e2e.py --scenario NAME --tarnby BIN --fake-whoisd BIN --generator BIN --replies DIR
              --artifacts DIR

Each scenario is its own ctest entry (own namespace, own X display), so they
run side by side. Needs root; anything that keeps it from running fails it.
"""

import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from expected_transcript import (REGISTRY, Server, banner, line, lookup,  # noqa: E402
                                 rendered)
from referral_scenarios import scenario_arin_referral  # noqa: E402
from session import (Failure, Session, end_on_sigterm, enter_namespace_or_fail,  # noqa: E402
                     fail, wait_until)
import wine_scenarios  # noqa: E402

REPLY_FILES = {
    "iana": "iana_com-tld-query_2017.txt",
    "verisign": "verisign_com_registered_google_2020_crlf.txt",
    "markmonitor": "registrar_markmonitor_google.com_2017.txt",
    "arin": "arin_ip_144_referral-apnic_2014.txt",
    "jprs": "utf8_jprs_jprs.jp_japanese_2020_crlf.txt",
    "isnic": "latin1_isnic_isnic.is_2014.txt",
}


def load_replies(folder):
    replies = {}
    for key, name in REPLY_FILES.items():
        with open(os.path.join(folder, name), "rb") as f:
            replies[key] = f.read()
    return replies


def real_chain(r):
    """The root names the registry, the registry names the registrar (in its
    CRLF "Registrar WHOIS Server:" line), the registrar names itself."""
    return {"whois.iana.org": Server(r["iana"]),
            "whois.verisign-grs.com": Server(r["verisign"]),
            "whois.markmonitor.com": Server(r["markmonitor"])}


def refers(text, host):
    return text.encode() + b"whois:        " + host.encode() + b"\n"


def check_requests(s, outcome, before=0):
    got = s.requests()[before:]
    if got != outcome.requests:
        fail(f"the servers were asked {got!r}, expected {outcome.requests!r}")


def run_lookup(s, servers, query, seconds=20, **kind):
    """Starts a lookup from the form as it stands and checks the transcript,
    the requests on the wire and how the lookup ended."""
    outcome = lookup(servers, query, **kind)
    before = len(s.requests())
    s.ask(query)
    if outcome.finished:
        s.close_finished_box(seconds)
        seconds = 5  # the transcript is complete once the box is closed
    want = s.expect_transcript(outcome.transcript, seconds)
    s.no_finished_box()
    check_requests(s, outcome, before)
    return want


# --- scenarios ----------------------------------------------------------------


def scenario_chain(s, r):
    """Type, Enter, three servers, the "Finished!" box, Copy, Save."""
    servers = real_chain(r)
    outcome = lookup(servers, "google.com")
    if [host for host, _ in outcome.requests] != ["whois.iana.org", REGISTRY,
                                                  "whois.markmonitor.com"]:
        fail("the sample replies no longer make a chain of three servers")
    s.serve(servers)
    s.start_tarnby()
    want = run_lookup(s, servers, "google.com")
    s.screenshot("chain-copied")

    # Save: the dialog offers the time-stamped default name in the current
    # folder; a name typed without extension gets ".txt".
    s.open_save_dialog()
    s.key("ctrl+a", "ctrl+c")
    default_name = wait_until(lambda: pellmar_name(s.clipboard()), 5, "the default file name")
    print("save dialog offered:", default_name)
    s.screenshot("save-dialog")
    s.save_as(s.work, "e2e-transcript", want, "the saved file's bytes are not the transcript")
    s.screenshot("chain-saved")


def pellmar_name(clip):
    text = (clip or b"").decode("utf-8", "replace")
    return text if re.fullmatch(r"Pellmar \d{4}-\d\d-\d\d \(\d\d-\d\d-\d\d\)\.log", text) else None


def scenario_stop(s, r):
    """Stop while the registry trickles its reply: the cancel text right after
    its banner, no box, and the window ready for the next lookup."""
    servers = real_chain(r)
    slow = dict(servers)
    slow[REGISTRY] = Server(r["verisign"], behaviour="trickle")
    s.serve(slow)
    s.start_tarnby()
    s.ask("google.com")
    wait_until(lambda: any(h == REGISTRY for h, _ in s.requests()), 10,
               "the registry to be asked")
    # The window has reached the registry's step, and its reply is on its way.
    s.wait_for_in_transcript(banner(REGISTRY))
    s.click("whois")  # reads "Stop" while busy
    expected = (banner("whois.iana.org") + rendered(r["iana"]) + banner(REGISTRY)
                + line("User canceled!"))
    s.expect_transcript(expected, seconds=3)
    # Nothing can be waited for here: the check is that nothing comes.
    time.sleep(1.0)
    s.expect_transcript(expected, seconds=1)  # nothing arrives after the cancel text
    s.no_finished_box()
    s.screenshot("stopped")

    # Idle again and the stop forgotten: the next lookup runs to its end.
    s.serve(servers)
    s.click("autoclear")
    run_lookup(s, servers, "google.com")
    s.screenshot("after-stop")


def scenario_kinds(s, r):
    """Each query kind puts its keyword (or none) in front of the query for the
    registry only; Registrar and Name Server ask the registry once."""
    servers = dict(real_chain(r), **{"whois.arin.net": Server(r["arin"]),
                                     "whois.apnic.net": Server(b"source: APNIC\n")})
    s.serve(servers)
    s.start_tarnby()
    s.click("autoclear")
    cases = [
        ("registrar", "MarkMonitor Inc.", {}),
        ("nameserver", "ns1.google.com", {}),
        ("ip", "144.134.121.81", {}),
        ("raw", "google.com", {}),
        ("domain", "google.com", {"recursive": False}),
    ]
    for kind, query, options in cases:
        print(f"--- {kind} {query!r} {options}")
        s.click(kind)
        if options.get("recursive") is False:
            s.click("recurse")
        run_lookup(s, servers, query, kind=kind, **options)
        if options.get("recursive") is False:
            s.click("recurse")
        s.screenshot(kind)

    print("--- specified server picked from the list")
    s.click("ip")
    s.click("specified")
    s.click("combo")
    # The list: "default server", then the presets; the fourth preset is the
    # American address registry.
    s.pick_from_list(4)
    run_lookup(s, servers, "144.134.121.81", kind="ip", server="whois.arin.net")
    s.screenshot("specified-server")


def hostile_servers(r):
    """Name -> (servers, query). The root server is where every case starts;
    most refer on to the hostile one."""
    root = "whois.iana.org"
    return {
        "long_line": {root: Server(b"A" * 102400)},
        "over_64k": {root: Server(b"".join(b"line %05d of a long reply\n" % i for i in range(3000)))},
        "trickle": {root: Server(refers("% root\n", "trickle.example")),
                    "trickle.example": Server(r["verisign"], behaviour="trickle")},
        "nul_byte": {root: Server(b"first line\nsecond\0hidden\nwhois:        whois.markmonitor.com\n"),
                     "whois.markmonitor.com": Server(r["markmonitor"])},
        "code_pages": {root: Server(r["isnic"] + b"\nwhois:        whois.jprs.jp\n"),
                       "whois.jprs.jp": Server(r["jprs"])},
        "names_itself": {root: Server(refers("% root\n", "loop.example")),
                         "loop.example": Server(refers("% loops\n", "LOOP.Example"))},
        "name_each_other": {root: Server(refers("% root\n", "ping.example")),
                            "ping.example": Server(refers("% ping\n", "pong.example")),
                            "pong.example": Server(refers("% pong\n", "ping.example"))},
        "silent": {root: Server(refers("% root\n", "silent.example")),
                   "silent.example": Server(behaviour="silent")},
        "reset_mid_reply": {root: Server(refers("% root\n", "reset.example")),
                            "reset.example": Server(b"% partial reply\n" * 400, behaviour="reset")},
        "refused": {root: Server(refers("% root\n", "refused.example")),
                    "refused.example": Server(behaviour="refused")},
        "unresolvable": {root: Server(refers("% root\n", "nowhere.invalid"))},
        "still_answers": {root: Server(b"% all well\n")},
    }


def run_hostile(s, r, names):
    table = hostile_servers(r)
    s.serve(table["still_answers"])
    s.start_tarnby()
    s.click("autoclear")
    for name in names:
        print(f"--- {name}")
        servers = table[name]
        s.serve(servers)
        if name == "silent":
            check_silent(s, servers)
        else:
            run_lookup(s, servers, "example.com", seconds=15)
        if not s.alive():
            fail(f"{name}: the program died")
        if name == "unresolvable":
            with open(os.path.join(s.artifacts, "tarnby.log"), "rb") as log:
                if b"Invalid address nowhere.invalid" not in log.read():
                    fail("no resolver diagnostic on standard output")
        s.screenshot(name)


def check_silent(s, servers):
    """"Time out!" some 8 s after the silent server was asked, and the process
    sleeps meanwhile instead of spinning."""
    outcome = lookup(servers, "example.com")
    s.ask("example.com")
    wait_until(lambda: any(h == "silent.example" for h, _ in s.requests()), 10,
               "the silent server to be asked")
    asked_at, cpu_before = time.monotonic(), s.cpu_seconds()
    time.sleep(7.0)
    cpu = s.cpu_seconds() - cpu_before
    print(f"CPU time over 7 s of a silent server: {cpu:.2f} s")
    if cpu >= 1.0:
        fail(f"the program spins while the server is silent ({cpu:.2f} s CPU in 7 s)")
    s.expect_transcript(outcome.transcript, seconds=6)
    waited = time.monotonic() - asked_at
    if waited < 7.5:
        fail(f'"Time out!" after {waited:.1f} s, before the 8 s limit')
    print(f'"Time out!" {waited:.1f} s after the silent server was asked')
    check_requests(s, outcome)


def scenario_hostile_replies(s, r):
    run_hostile(s, r, ["long_line", "over_64k", "nul_byte", "code_pages", "names_itself",
                       "name_each_other", "trickle", "still_answers"])


def scenario_hostile_network(s, r):
    run_hostile(s, r, ["silent", "reset_mid_reply", "refused", "unresolvable",
                       "still_answers"])


def scenario_close_midlookup(s, r):
    """Closing the window while the worker waits on a silent server ends the
    process within a second."""
    servers = hostile_servers(r)["silent"]
    s.serve(servers)
    s.start_tarnby()
    s.ask("example.com")
    wait_until(lambda: any(h == "silent.example" for h, _ in s.requests()), 10,
               "the silent server to be asked")
    s.screenshot("busy")
    started = time.monotonic()
    s.x(["wmctrl", "-i", "-c", s.window])
    wait_until(lambda: not s.alive(), 5, "the process to end")
    took = time.monotonic() - started
    print(f"process ended {took:.2f} s after the close request")
    if took > 1.0:
        fail(f"the process took {took:.2f} s to end after its window closed")
    if s.tarnby.returncode != 0:
        fail(f"exit status {s.tarnby.returncode}")


SCENARIOS = {
    "chain": scenario_chain,
    "stop": scenario_stop,
    "kinds": scenario_kinds,
    "hostile_replies": scenario_hostile_replies,
    "hostile_network": scenario_hostile_network,
    "close_midlookup": scenario_close_midlookup,
    "arin_referral": scenario_arin_referral,
}
SCENARIOS.update(__import__("rdap_scenarios").SCENARIOS)
SCENARIOS.update(__import__("screenshot_scenarios").SCENARIOS)
SCENARIOS["wine_screenshot"] = wine_scenarios.with_wine(SCENARIOS["screenshot"])
SCENARIOS.update(wine_scenarios.scenarios(SCENARIOS, real_chain, run_lookup))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--tarnby", required=True)
    parser.add_argument("--fake-whoisd", required=True)
    # The resource script generator: its template table gives the controls'
    # rectangles.
    parser.add_argument("--generator", required=True)
    parser.add_argument("--replies", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    status = enter_namespace_or_fail([os.path.abspath(__file__), *sys.argv[1:]])
    if status is not None:
        return status
    open(os.environ["TARNBY_E2E_STARTED"], "w").close()
    end_on_sigterm()

    s = Session(args.scenario, args.tarnby, args.fake_whoisd, args.artifacts, args.generator)
    try:
        s.make_network()
        s.start_display()
        SCENARIOS[args.scenario](s, load_replies(args.replies))
        print(f"PASS {args.scenario}; artifacts in {s.artifacts}")
        return 0
    except Failure as problem:
        print(f"FAIL {args.scenario}: {problem}", file=sys.stderr)
        if s.window is not None:
            s.screenshot("failure")
        print(f"artifacts in {s.artifacts}", file=sys.stderr)
        return 1
    finally:
        s.close()


if __name__ == "__main__":
    sys.exit(main())
