"""The smoke run of the real 32-bit tarnby.exe where the kernel runs no
32-bit code: 32-bit Wine runs through qemu-user (qemu_smoke.sh registers it
for this run alone). The program starts, looks up google.com through the
end-to-end scenarios' fake whois servers, the transcript is checked in its
output box, and the window's close ends the process with status 0.

Run by qemu_smoke.sh inside the namespaces it made, with the arguments of
tests/e2e/e2e.py but --scenario.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import e2e  # noqa: E402
import wine_scenarios  # noqa: E402
from expected_transcript import lookup  # noqa: E402
from session import fail, log_tail, wait_until  # noqa: E402


def qemu_processes():
    """Processes whose program is qemu-user's i386 emulator."""
    found = 0
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                found += os.readlink(f"/proc/{pid}/exe").endswith("qemu-i386-static")
            except OSError:
                pass
    return found


def start_or_fail(s):
    """Starts the program; if it ends before its window shows (a crash at
    start-up), the scenario fails at once, with its log, rather than after
    the window's whole wait."""
    find_window = s.find_window

    def find_while_alive(caption):
        if s.tarnby is not None and s.tarnby.poll() is not None:
            fail(f"the program ended with status {s.tarnby.returncode} before its window "
                 f"showed\n{log_tail(os.path.join(s.artifacts, 'tarnby.log'))}")
        return find_window(caption)

    s.find_window = find_while_alive
    try:
        s.start_tarnby()
    finally:
        s.find_window = find_window


def scenario_qemu_smoke(s, r):
    """Start, one lookup, the transcript in the box, close, exit 0."""
    # Without Wine's debugger, as qemu_smoke.sh runs Wine (see there).
    s.extra_env["WINEDLLOVERRIDES"] = os.environ["WINEDLLOVERRIDES"]
    servers = e2e.real_chain(r)
    outcome = lookup(servers, "google.com")
    s.serve(servers)
    start_or_fail(s)
    # The run must be the emulated one, not the kernel's own 32-bit support.
    running = qemu_processes()
    if running == 0:
        fail("no process runs under qemu-i386-static: the 32-bit programs ran natively")
    print(f"{running} processes run under qemu-i386-static")
    s.ask("google.com")
    s.close_finished_box(60)
    e2e.check_requests(s, outcome)
    s.screenshot("qemu-smoke-looked-up")
    # The box's text as Save writes it, byte for byte: through qemu-user 7.2
    # Wine's explorer.exe, which serves the clipboard to X, does not stay up
    # (a thread of it faults at its start), so Copy has nobody to hand the
    # text to.
    s.open_save_dialog()
    s.save_as(s.work, "qemu-smoke", outcome.transcript.encode("utf-8"),
              "the saved transcript is not the lookup's")
    s.x(["wmctrl", "-i", "-c", s.window])
    wait_until(lambda: not s.alive(), 30, "the process to end after its window closed")
    if s.tarnby.returncode != 0:
        fail(f"exit status {s.tarnby.returncode}")


def share_prefix(template, prefix):
    """The scenario's prefix is the run's own one, through a link: through
    qemu-user, copying and settling a prefix of its own costs minutes."""
    os.symlink(template, prefix)


if __name__ == "__main__":
    wine_scenarios.copy_prefix = share_prefix
    e2e.SCENARIOS["qemu_smoke"] = wine_scenarios.with_wine(scenario_qemu_smoke)
    sys.argv[1:1] = ["--scenario", "qemu_smoke"]
    sys.exit(e2e.main())
