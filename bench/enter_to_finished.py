"""The real program under Xvfb, as a user meets it: the time from Enter to
the "Finished!" box for one large whois reply, and the program's resident
memory after a run of such lookups and after Clear.

Runs in the end-to-end scenarios' world (tests/e2e/session.py): a network
namespace of its own, a private X server, fake_whoisd as the root server.
Needs root, as those scenarios do. The clock starts when the Enter key has
been sent and stops when the box's window is there (looked for every few
milliseconds), so each figure includes up to one look's delay.

  enter_to_finished.py --tarnby PROGRAM --fake-whoisd FAKE --generator GEN
                       [--lookups 50] [--reply-bytes 65013] [--launcher wine]
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import session  # noqa: E402
from expected_transcript import Server  # noqa: E402


def make_reply(size):
    """Registry-like lines, LF-ended, no referral: one pass and done."""
    fields = ["Domain Name", "Registry Domain ID", "Registrar", "Updated Date", "Name Server",
              "Domain Status"]
    out = bytearray()
    n = 0
    while len(out) < size:
        out += f"   {fields[n % 6]}: VALUE-{n:06d}.EXAMPLE\n".encode()
        n += 1
    return bytes(out[:size])


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for row in status:
            if row.startswith("VmRSS:"):
                return int(row.split()[1])
    return 0


def wait_for_box(s, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        box = s.find_window("tarnby")
        if box:
            return box
        time.sleep(0.005)
    s.screenshot("no-box")
    session.fail('no "Finished!" box')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarnby", required=True)
    parser.add_argument("--fake-whoisd", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--lookups", type=int, default=50)
    parser.add_argument("--reply-bytes", type=int, default=65013)
    args = parser.parse_args()

    status = session.enter_namespace_or_fail([os.path.abspath(__file__), *sys.argv[1:]])
    if status is not None:
        return status
    open(os.environ["TARNBY_E2E_STARTED"], "w").close()
    session.end_on_sigterm()

    artifacts = tempfile.mkdtemp(prefix="tarnby-enter-to-finished-")
    s = session.Session("enter_to_finished", os.path.abspath(args.tarnby),
                        os.path.abspath(args.fake_whoisd), artifacts, os.path.abspath(args.generator))
    try:
        s.make_network()
        s.start_display()
        reply = make_reply(args.reply_bytes)
        s.serve({"whois.iana.org": Server(reply)})
        s.start_tarnby()
        pid = s.tarnby.pid
        # A Raw query: the root's answer is all there is, no RDAP after it.
        s.click("raw")
        time.sleep(0.5)
        start_rss = rss_kib(pid)
        seconds = []
        for n in range(args.lookups):
            s.click("query")
            s.key("ctrl+a", "BackSpace")
            s.type("example.com")
            s.key("Return")
            sent = time.monotonic()
            box = wait_for_box(s, 60)
            seconds.append(time.monotonic() - sent)
            print(f"lookup {n + 1}: {seconds[-1] * 1000:.0f} ms", flush=True)
            s.activate(box)
            s.key("Return")
            session.wait_until(lambda: s.find_window("tarnby") is None, 10, "the box to close")
            s.activate()
            if n == 0:
                first_rss = rss_kib(pid)
        time.sleep(0.5)
        end_rss = rss_kib(pid)
        s.click("clear")
        time.sleep(1.0)
        clear_rss = rss_kib(pid)
        ordered = sorted(seconds)
        lines = reply.count(b"\n")
        print(f"reply: {len(reply)} bytes, {lines} lines; {args.lookups} lookups")
        print(f"Enter to \"Finished!\": first {seconds[0] * 1000:.0f} ms, median "
              f"{ordered[len(ordered) // 2] * 1000:.0f} ms, min {ordered[0] * 1000:.0f} ms, "
              f"max {ordered[-1] * 1000:.0f} ms")
        per_lookup = (end_rss - start_rss) / max(1, args.lookups)
        print(f"RSS: start {start_rss} KiB, after 1 lookup {first_rss} KiB, after "
              f"{args.lookups} {end_rss} KiB ({per_lookup:.0f} KiB a lookup, "
              f"{per_lookup * 1024 / len(reply):.1f} times the reply), after Clear {clear_rss} KiB")
        return 0
    except session.Failure as problem:
        print(f"FAIL: {problem}; artifacts in {artifacts}", file=sys.stderr)
        return 1
    finally:
        s.close()


if __name__ == "__main__":
    sys.exit(main())
