"""The world an end-to-end scenario runs in: a private network and mount
namespace whose /etc/hosts sends the program's compiled-in servers to loopback
addresses, fake whois servers there, a private X server with openbox, and the
real program driven with xdotool.

Controls are found by coordinates: the window's client area is the dialog
template's size in dialog units, scaled as one piece (the framework may
enlarge the template, never distort it), so a control's centre in pixels is
its template rectangle's centre times the client size over the template's.
The rectangles are the template's own, as the resource script generator
prints them (--table). Every click is checked by what it must cause (a
request in the fake server's log, a change on the clipboard), never assumed.
"""

import ctypes
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

INSIDE_FLAG = "TARNBY_E2E_IN_NAMESPACE"

# Where each host name lives inside the namespace. Hosts not listed here do
# not resolve; the refused host has an address with nobody listening.
HOSTS = {
    "whois.iana.org": "127.0.0.2",
    "whois.verisign-grs.com": "127.0.0.3",
    "whois.markmonitor.com": "127.0.0.4",
    "whois.abuse.net": "127.0.0.5",
    "whois.crsnic.net": "127.0.0.6",
    "whois.networksolutions.com": "127.0.0.7",
    "whois.arin.net": "127.0.0.8",
    "whois.apnic.net": "127.0.0.9",
    "whois.nic.mil": "127.0.0.10",
    "whois.nic.gov": "127.0.0.11",
    "whois.jprs.jp": "127.0.0.12",
    "loop.example": "127.0.0.20",
    "ping.example": "127.0.0.21",
    "pong.example": "127.0.0.22",
    "silent.example": "127.0.0.23",
    "reset.example": "127.0.0.24",
    "refused.example": "127.0.0.25",
    "trickle.example": "127.0.0.26",
}

# The controls the scenarios use, by their resource numbers (res/resource.h).
CONTROL_IDS = {
    "query": 1000,
    "domain": 1001,
    "registrar": 1002,
    "nameserver": 1003,
    "ip": 1004,
    "raw": 1005,
    "recurse": 1006,
    "whois": 1007,
    "specified": 1008,
    "combo": 1009,
    "output": 1011,
    "go": 1015,
    "help": 1016,
    "update": 1017,
    "quickurl": 1018,
    "quicklaunch": 1019,
    "clear": 1020,
    "copy": 1021,
    "save": 1022,
    "autoclear": 1023,
}
# Radio buttons and check boxes react on their indicator and caption; the
# indicator sits at the left of the rectangle.
CLICKED_AT_LEFT = {"domain", "registrar", "nameserver", "ip", "raw", "recurse", "specified",
                   "autoclear"}


def template_layout(generator):
    """The dialog's size and each control's rectangle (x, y, width, height in
    dialog units) by name, from the generator's template table: the window
    first, then one row per control."""
    table = subprocess.run([generator, "--table"], capture_output=True, timeout=30, check=True)
    rows = [line.split("\t") for line in table.stdout.decode().splitlines()]
    rectangles = {int(row[0]): tuple(int(n) for n in row[4:8]) for row in rows[1:]}
    _, _, width, height = (int(n) for n in rows[0][4:8])
    return (width, height), {name: rectangles[ident] for name, ident in CONTROL_IDS.items()}


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


# Every wait's deadline is multiplied by this; a slower way of running the
# program (under Wine) raises it.
TIME_SCALE = 1.0


def wait_until(predicate, seconds, what, step=0.05):
    seconds *= TIME_SCALE
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"gave up after {seconds} s waiting for {what}")
        time.sleep(step)


def log_tail(path, lines=12):
    """The end of a helper's log, for a failure message: CI keeps the output,
    not the artifacts."""
    try:
        with open(path, errors="replace") as f:
            kept = f.read().splitlines()[-lines:]
    except OSError as error:
        return f"({path}: {error})"
    name = os.path.basename(path)
    return f"{name} ends:\n" + "\n".join("  " + line for line in kept) if kept else f"{name} is empty"


def with_log_tail(wait, path):
    """Runs a wait; a failure of it carries the end of the log it concerns."""
    try:
        return wait()
    except Failure as failure:
        raise Failure(f"{failure}\n{log_tail(path)}") from None


def run(args, timeout=10, check=True, env=None):
    try:
        done = subprocess.run(args, capture_output=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        fail(f"{args[0]} did not finish within {timeout} s: {args}")
    if check and done.returncode != 0:
        fail(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return done


def die_with_parent():
    """Run in each child before it starts: when the process that started it
    goes (a ctest time-out, a kill), the child gets SIGTERM instead of living
    on as an orphan X server or fake server."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM, 0, 0, 0)


def end_on_sigterm():
    """SIGTERM ends the scenario through its normal clean-up."""
    def handler(signum, frame):
        raise SystemExit(f"ended by signal {signum}")
    signal.signal(signal.SIGTERM, handler)


def enter_namespace_or_fail(argv):
    """Runs this script again inside a network and mount namespace of its own.
    Returns the exit status. Anything that keeps the suite from running is a
    failure, said loudly: the suite must never pass by not running."""
    if os.environ.get(INSIDE_FLAG) == "1":
        return None
    problems = []
    if os.geteuid() != 0:
        problems.append("not running as root (the namespace needs root)")
    for tool in ("unshare", "mount", "ip", "Xvfb", "openbox", "xdotool", "wmctrl", "xclip", "import"):
        if shutil.which(tool) is None:
            problems.append(f"{tool} is not installed (scripts/install-deps.sh installs it)")
    if problems:
        loud_failure(problems)
        return 1
    marker = tempfile.NamedTemporaryFile(prefix="tarnby-e2e-", delete=False)
    marker.close()
    os.unlink(marker.name)
    env = dict(os.environ, **{INSIDE_FLAG: "1", "TARNBY_E2E_STARTED": marker.name})
    try:
        # Well inside ctest's own time-out, so the scenario's clean-up runs.
        done = subprocess.run(["unshare", "--net", "--mount", "--", sys.executable, *argv],
                              env=env, timeout=240, preexec_fn=die_with_parent)
    except subprocess.TimeoutExpired:
        loud_failure(["the scenario ran for more than 240 s"])
        return 1
    if not os.path.exists(marker.name):
        loud_failure([f"unshare --net --mount failed (status {done.returncode})"])
        return 1
    os.unlink(marker.name)
    return done.returncode


def loud_failure(problems):
    bar = "!" * 72
    print(bar, file=sys.stderr)
    print("END-TO-END SUITE CANNOT RUN HERE - FAILING ON PURPOSE", file=sys.stderr)
    for problem in problems:
        print("  - " + problem, file=sys.stderr)
    print(bar, file=sys.stderr)


class Session:
    """One scenario's namespace, X server, fake servers and program."""

    def __init__(self, name, tarnby, fake_whoisd, artifacts, generator):
        self.name = name
        self.dialog_size, self.controls = template_layout(generator)
        self.tarnby_path = tarnby
        self.fake_whoisd_path = fake_whoisd
        self.artifacts = os.path.join(artifacts, name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.work = os.path.join(self.artifacts, "work")
        os.makedirs(self.work)
        self.processes = []
        self.fake = None
        self.tarnby = None
        self.window = None
        self.screenshot_count = 0
        # How the program starts: a launcher in front of it (Wine), variables
        # of its own, and what must go with the scenario.
        self.launcher = []
        self.extra_env = {}
        self.cleanups = []
        # What the clipboard shows of a text the program copied, where the
        # way to the X clipboard changes it (Wine's ends lines in LF alone).
        self.clipboard_form = None
        # The extension the save prompt gives a name typed without one.
        self.typed_name_extension = ".txt"

    # --- the namespace -------------------------------------------------------

    def make_network(self):
        run(["ip", "link", "set", "lo", "up"])
        hosts = os.path.join(self.work, "hosts")
        with open(hosts, "w") as out:
            out.write("127.0.0.1 localhost\n")
            for host, address in HOSTS.items():
                out.write(f"{address} {host}\n")
        run(["mount", "--bind", hosts, "/etc/hosts"])
        # No name server answers in here: names outside the hosts file fail
        # at once instead of waiting for a resolver that is not there.
        resolv = os.path.join(self.work, "resolv.conf")
        with open(resolv, "w") as out:
            out.write("nameserver 127.0.0.1\noptions timeout:1 attempts:1\n")
        run(["mount", "--bind", resolv, "/etc/resolv.conf"])
        # The program resolves with an IPv4 family and no flags; so does this.
        try:
            found = {a[4][0] for a in socket.getaddrinfo("whois.iana.org", 43, socket.AF_INET)}
        except OSError as error:
            fail(f"the private hosts file is not in effect: {error}")
        if found != {HOSTS["whois.iana.org"]}:
            fail(f"the private hosts file is not in effect: whois.iana.org is {found}")

    # --- the X server --------------------------------------------------------

    def start_display(self):
        # X sockets of our own: display numbers stay distinct through the
        # lock files in the shared /tmp, but the socket files would be shared
        # too, and an X server ending in a neighbouring scenario on the same
        # number would remove ours.
        os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
        run(["mount", "-t", "tmpfs", "-o", "mode=1777", "tmpfs", "/tmp/.X11-unix"])
        # Xvfb compiles its keymap into /var/lib/xkb/server-N.xkm; under
        # -displayfd N is not chosen yet and every server writes server-0.xkm,
        # so scenarios starting together overwrite and remove each other's
        # file, and a server ends with "Failed to activate virtual core
        # keyboard". A folder of our own keeps the file ours.
        if os.path.isdir("/var/lib/xkb"):
            run(["mount", "-t", "tmpfs", "tmpfs", "/var/lib/xkb"])
        # Xvfb picks a free display number and writes it into this file.
        number_path = os.path.join(self.work, "display")
        number_file = open(number_path, "w")
        log = open(os.path.join(self.artifacts, "xvfb.log"), "wb")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(number_file.fileno()), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=(number_file.fileno(),), stdout=log, stderr=log,
                                preexec_fn=die_with_parent)
        self.processes.append(xvfb)
        number_file.close()

        def display_number():
            with open(number_path) as f:
                text = f.read().strip()
            return text if text.isdigit() else None
        with_log_tail(lambda: wait_until(display_number, 20, "Xvfb to report its display"),
                      os.path.join(self.artifacts, "xvfb.log"))
        number = display_number()
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE")}
        self.env.update(DISPLAY=":" + number, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # The program keeps IANA's bootstrap registries in the user's cache
        # folder: each scenario starts with an empty one of its own.
        self.cache = os.path.join(self.work, "cache")
        self.env["XDG_CACHE_HOME"] = self.cache
        wm_log = open(os.path.join(self.artifacts, "openbox.log"), "wb")

        def start_openbox():
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=wm_log,
                                  stderr=wm_log, preexec_fn=die_with_parent)
            self.processes.append(wm)
            return wm
        window_manager = [start_openbox()]

        last_answer = [b""]

        def managed():
            answer = self.x(["wmctrl", "-m"], check=False)
            if answer.returncode == 0:
                return True
            last_answer[0] = answer.stderr
            # Once seen on a loaded machine: openbox could not open the
            # display it was given, and exited. It is started again; its log
            # keeps what each try said.
            if window_manager[0].poll() is not None:
                window_manager[0] = start_openbox()
            return False
        try:
            with_log_tail(lambda: wait_until(managed, 20, "openbox to manage the display"),
                          os.path.join(self.artifacts, "openbox.log"))
        except Failure as failure:
            said = last_answer[0].decode(errors="replace").strip()
            raise Failure(f"{failure}\nwmctrl -m said: {said}\n"
                          + log_tail(os.path.join(self.artifacts, "xvfb.log"))) from None

    def x(self, args, timeout=10, check=True):
        return run(args, timeout=timeout, check=check, env=self.env)

    # --- fake whois servers --------------------------------------------------

    def serve(self, servers):
        """(Re)starts fake_whoisd with one listener per entry of `servers`,
        a dict host -> expected_transcript.Server."""
        self.stop_fake()
        self.request_log = os.path.join(self.work, f"requests-{time.monotonic_ns()}.log")
        args = [self.fake_whoisd_path, "--log", self.request_log]
        for host, server in servers.items():
            if server.behaviour in ("refused", "unresolvable"):
                continue
            args += ["--listen", HOSTS[host] + ":43"]
            if server.behaviour == "silent":
                args.append("--silent")
                continue
            path = os.path.join(self.work, f"reply-{host}-{len(os.listdir(self.work))}")
            with open(path, "wb") as out:
                out.write(server.reply)
            args += ["--reply-file", path]
            if server.behaviour == "reset":
                args.append("--reset")
            if server.behaviour == "trickle":
                args += ["--pieces", "64", "--pause", "400"]
        self.fake = subprocess.Popen(args, stdout=subprocess.PIPE, preexec_fn=die_with_parent,
                                     stderr=open(os.path.join(self.artifacts, "fake_whoisd.err"), "ab"))
        ready, _, _ = select.select([self.fake.stdout], [], [], 10)
        if not ready or self.fake.stdout.readline().strip() != b"ready":
            fail("fake_whoisd did not get ready (see fake_whoisd.err)")

    def stop_fake(self):
        if self.fake is None:
            return
        self.fake.send_signal(signal.SIGTERM)
        try:
            self.fake.wait(5)
        except subprocess.TimeoutExpired:
            self.fake.kill()
            self.fake.wait(5)
        self.fake = None

    def requests(self):
        """(host, request) pairs in the order the fake servers got them."""
        by_address = {address: host for host, address in HOSTS.items()}
        out = []
        if not os.path.exists(self.request_log):
            return out
        with open(self.request_log, "rb") as log:
            for entry in log.read().decode("utf-8").splitlines():
                where, request = entry.split("\t", 1)
                request = request.replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")
                out.append((by_address[where.rsplit(":", 1)[0]], request))
        return out

    # --- the program ---------------------------------------------------------

    def start_tarnby(self):
        log = open(os.path.join(self.artifacts, "tarnby.log"), "ab")
        self.tarnby = subprocess.Popen(self.launcher + [self.tarnby_path],
                                       env=dict(self.env, **self.extra_env), cwd=self.work,
                                       stdout=log, stderr=log, preexec_fn=die_with_parent)
        self.processes.append(self.tarnby)
        self.window = wait_until(lambda: self.find_window("Tarnby"), 30,
                                 "the Tarnby window")
        self.activate()
        geometry = self.x(["xdotool", "getwindowgeometry", "--shell", self.window]).stdout.decode()
        values = dict(item.split("=") for item in geometry.split())
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])

    def windows(self):
        """Visible windows of the program, id -> caption."""
        found = self.x(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                        str(self.tarnby.pid), "--name", ""], check=False).stdout.decode().split()
        out = {}
        for window in found:
            name = self.x(["xdotool", "getwindowname", window], check=False)
            if name.returncode == 0:
                out[window] = name.stdout.decode("utf-8", "replace").rstrip("\n")
        return out

    def find_window(self, caption):
        """A visible window of the program with exactly this caption (xdotool's
        own name search ignores case, and "Tarnby" is not "tarnby")."""
        ids = [w for w, name in self.windows().items() if name == caption]
        return ids[0] if ids else None

    def other_window(self):
        """A captioned window of the program besides its main one (a dialog
        it opened), or None."""
        others = [w for w, caption in self.windows().items() if w != self.window and caption]
        return others[0] if others else None

    def open_save_dialog(self):
        """Save, and the keyboard on the dialog it opens."""
        self.click("save")
        self.activate(wait_until(self.other_window, 15, "the save dialog"))

    def save_as(self, folder, name, want, problem):
        """Types name over the open save dialog's file name and saves; the
        file, in folder with the extension a typed name gets, must then hold
        want's bytes, or the scenario fails with problem."""
        self.key("ctrl+a", "BackSpace")
        self.type(name)
        self.key("Return")
        saved = os.path.join(folder, name + self.typed_name_extension)
        wait_until(lambda: self.other_window() is None, 10, "the save dialog to close")
        wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) >= len(want), 10,
                   f"the saved file in {folder}")
        with open(saved, "rb") as f:
            data = f.read()
        if data != want:
            self.explain_mismatch(want, data)
            fail(problem)

    def alive(self):
        return self.tarnby is not None and self.tarnby.poll() is None

    def activate(self, window=None):
        self.x(["xdotool", "windowactivate", "--sync", window or self.window], check=False)
        self.x(["xdotool", "windowfocus", "--sync", window or self.window], check=False)

    def point(self, rect, at_left=False):
        x, y, w, h = rect
        cx = x + (3 if at_left else w / 2)
        cy = y + h / 2
        units_x, units_y = self.dialog_size
        return round(cx * self.width / units_x), round(cy * self.height / units_y)

    def click(self, control):
        self.click_at(self.controls[control], control in CLICKED_AT_LEFT)

    def click_at(self, rect, at_left=False):
        """Clicks the rectangle (dialog units), paced so that the pointer has
        arrived before the button goes down and the click is taken before the
        next input."""
        px, py = self.point(rect, at_left)
        self.activate()
        # No --sync: it waits for pointer motion, and there is none when the
        # pointer already rests on the control (a second click on Copy).
        self.x(["xdotool", "mousemove", "--window", self.window, str(px), str(py)])
        time.sleep(0.05)
        self.x(["xdotool", "click", "1"])
        time.sleep(0.1)

    def key(self, *keys):
        self.x(["xdotool", "key", "--delay", "20", *keys])

    def pick_from_list(self, downs):
        """In the focused combo box: opens the list, moves `downs` entries
        down and takes that entry, each step once the list is seen to open
        and to close (a click while it is still open would land in it)."""
        before = set(self.windows())
        self.key("alt+Down")
        wait_until(lambda: set(self.windows()) - before, 5, "the drop-down list to open")
        self.key(*["Down"] * downs, "Return")
        wait_until(lambda: set(self.windows()) <= before, 5, "the drop-down list to close")

    def type(self, text):
        self.x(["xdotool", "type", "--delay", "10", text], timeout=60)

    def ask(self, query):
        """Types a query into the query box and presses Enter."""
        self.click("query")
        self.key("ctrl+a", "BackSpace")
        self.type(query)
        self.key("Return")

    def cpu_seconds(self):
        with open(f"/proc/{self.tarnby.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    # --- the output box ------------------------------------------------------

    def clipboard(self):
        done = self.x(["xclip", "-o", "-selection", "clipboard", "-target", "UTF8_STRING"],
                      timeout=5, check=False)
        return done.stdout if done.returncode == 0 else None

    def copy_transcript(self):
        self.click("copy")
        return self.clipboard()

    def as_on_clipboard(self, text):
        """The transcript's bytes as the clipboard hands them on."""
        return self.clipboard_form(text) if self.clipboard_form else text

    def expect_transcript(self, expected, seconds=10):
        """Clicks Copy until the clipboard holds exactly `expected` (text) or
        the time is up; then fails showing where the two part."""
        want = expected.encode("utf-8")
        shown = self.as_on_clipboard(want)
        got = [None]

        def matches():
            got[0] = self.copy_transcript()
            return got[0] == shown
        try:
            wait_until(matches, seconds, "the expected transcript on the clipboard", step=0.3)
        except Failure:
            self.explain_mismatch(shown, got[0])
            raise
        return want

    def wait_for_in_transcript(self, part, seconds=10):
        """Clicks Copy until the transcript holds `part` (text) somewhere."""
        shown = self.as_on_clipboard(part.encode("utf-8"))
        wait_until(lambda: shown in (self.copy_transcript() or b""), seconds,
                   f"{part!r} in the transcript", step=0.3)

    def explain_mismatch(self, want, got):
        with open(os.path.join(self.artifacts, "expected.txt"), "wb") as out:
            out.write(want)
        with open(os.path.join(self.artifacts, "actual.txt"), "wb") as out:
            out.write(got or b"")
        if got is None:
            print("clipboard: nothing could be read", file=sys.stderr)
            return
        at = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
        print(f"transcript differs at byte {at} (expected {len(want)} bytes, got {len(got)})\n"
              f"  expected: {want[max(0, at - 60):at + 60]!r}\n"
              f"  actual:   {got[max(0, at - 60):at + 60]!r}", file=sys.stderr)

    def close_finished_box(self, seconds=20):
        """Waits for the "Finished!" box, checks its caption is the program's
        file name, and closes it with its OK button (Enter)."""
        box = wait_until(lambda: self.find_window("tarnby"), seconds, 'the "Finished!" box')
        self.activate(box)
        # Enter must reach the box: in the main window it would click Stop.
        wait_until(lambda: self.x(["xdotool", "getactivewindow"], check=False).stdout.strip()
                   == box.encode(), 5, 'the "Finished!" box to take the keyboard')
        self.key("Return")
        wait_until(lambda: self.find_window("tarnby") is None, 10, 'the "Finished!" box to close')
        self.activate()

    def no_finished_box(self):
        if self.find_window("tarnby") is not None:
            fail('a "Finished!" box is open where the lookup must not finish')

    def screenshot(self, label):
        self.screenshot_count += 1
        path = os.path.join(self.artifacts, f"{self.screenshot_count:02d}-{label}.png")
        self.x(["import", "-window", "root", path], timeout=30, check=False)
        return path

    def close(self):
        self.stop_fake()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)
        for cleanup in self.cleanups:
            cleanup()

