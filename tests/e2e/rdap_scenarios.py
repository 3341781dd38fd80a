"""End-to-end RDAP: the real program follows a domain from port 43 into RDAP
over HTTPS. In the scenario's namespace the tests' HTTPS server answers on
port 443 for data.iana.org and the RDAP services, and a CA bundle holding only
the scenario's own CA is bind-mounted over the system's, so the program checks
certificates exactly as it does for users.
"""

import os
import select
import shutil
import subprocess
import sys

from expected_transcript import REGISTRY, Server, banner, line, rendered
from session import die_with_parent, fail, run, wait_until

SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
RDAP_ADDRESS = "127.0.0.30"
RDAP_HOSTS = ("data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com", "rdap.arin.net")
SYSTEM_CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
BOOTSTRAP_PATH = "/rdap/dns.json"
REGISTRY_PATH = "/com/v1/domain/google.com"
REGISTRAR_PATH = "/rdap/domain/GOOGLE.COM"
IPV4_BOOTSTRAP_PATH = "/rdap/ipv4.json"
NETWORK_PATH = "/registry/ip/8.8.8.8"
REGISTRY_URL = "https://rdap.verisign.com" + REGISTRY_PATH
REGISTRAR_URL = "https://rdap.markmonitor.com" + REGISTRAR_PATH
NETWORK_URL = "https://rdap.arin.net" + NETWORK_PATH


def start_https(s):
    """The RDAP hosts on RDAP_ADDRESS:443 and the namespace's CA bundle.
    Returns a function giving the paths asked so far."""
    # The hosts file is bind-mounted; appending keeps its inode, so the
    # mount shows the new names.
    with open(os.path.join(s.work, "hosts"), "a") as out:
        for host in RDAP_HOSTS:
            out.write(f"{RDAP_ADDRESS} {host}\n")
    log = os.path.join(s.artifacts, "https-requests.log")
    # The server works in a folder the caller made fresh for it.
    work = os.path.join(s.work, "https")
    os.makedirs(work)
    args = [sys.executable, os.path.join(SUPPORT, "fake_https_server.py"),
            "--work", work, "--address", RDAP_ADDRESS, "--port", "443",
            "--base", os.path.join(SUPPORT, "rdap-replies"), "--log", log,
            "--route", BOOTSTRAP_PATH + "=file:iana-dns-2026-07-14.json,cache-control:max-age=3600",
            "--route", REGISTRY_PATH + "=file:verisign-domain-google.com.json",
            "--route", REGISTRAR_PATH + "=file:markmonitor-domain-google.com.json",
            "--route", IPV4_BOOTSTRAP_PATH + "=file:iana-ipv4.json",
            "--route", NETWORK_PATH + "=file:arin-ip-8.8.8.8.json"]
    for host in RDAP_HOSTS:
        args += ["--name", host]
    server = subprocess.Popen(args, stdout=subprocess.PIPE, preexec_fn=die_with_parent,
                              stderr=open(os.path.join(s.artifacts, "https.err"), "ab"))
    s.processes.append(server)
    ready, _, _ = select.select([server.stdout], [], [], 30)
    words = server.stdout.readline().decode().split() if ready else []
    if len(words) != 3 or words[0] != "ready":
        fail("fake_https_server.py did not get ready (see https.err)")
    bundle = os.path.join(s.work, "ca-certificates.crt")
    shutil.copyfile(words[2], bundle)
    run(["mount", "--bind", bundle, SYSTEM_CA_BUNDLE])

    def paths():
        if not os.path.exists(log):
            return []
        with open(log) as f:
            return f.read().splitlines()
    return paths


def in_order(text, pieces):
    """Fails unless every piece stands in the text, each after the one before."""
    at = 0
    for piece in pieces:
        found = text.find(piece, at)
        if found < 0:
            fail(f"the transcript lacks {piece!r} (after byte {at})")
        at = found + len(piece)


def paste_query(s, text):
    """Puts the query in through the clipboard and presses Enter: xdotool's
    typing of letters missing from the keymap remaps keys on the fly, and a
    busy machine can see the old mapping."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode("utf-8"),
                   env=s.env, timeout=5, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    wait_until(lambda: s.clipboard() == text.encode("utf-8"), 5, "the query on the clipboard")
    s.click("query")
    s.key("ctrl+a", "BackSpace", "ctrl+v", "Return")


def new_paths(paths, before):
    return paths()[before:]


def finished_transcript(s, query, seconds=30):
    s.ask(query)
    s.close_finished_box(seconds)
    got = s.copy_transcript()
    with open(os.path.join(s.artifacts, f"transcript-{query}.txt"), "wb") as out:
        out.write(got or b"")
    return (got or b"").decode("utf-8")


def scenario_rdap(s, r):
    """A TLD whose registry left port 43, a registrar whose port 43 is gone,
    port 43 blocked at the root for a domain and for an address, and an
    internationalized name of a TLD without RDAP."""
    paths = start_https(s)
    # The root's record of a TLD without a whois server: no "whois:" line.
    root = b"".join(part for part in r["iana"].splitlines(keepends=True)
                    if not part.startswith(b"whois:"))
    s.serve({"whois.iana.org": Server(root)})
    s.start_tarnby()
    s.click("autoclear")

    print("--- the root names no whois server")
    text = finished_transcript(s, "google.com")
    if not text.startswith(banner("whois.iana.org") + rendered(root)):
        fail("the root's reply does not open the transcript")
    in_order(text, [banner(REGISTRY_URL), line("Domain Name: GOOGLE.COM"),
                    line("Registrar: MarkMonitor Inc."), banner(REGISTRAR_URL),
                    line("Registrant Organization: Google LLC")])
    if paths() != [BOOTSTRAP_PATH, REGISTRY_PATH, REGISTRAR_PATH]:
        fail(f"the RDAP server was asked {paths()!r}")
    s.screenshot("rdap-registry-registrar")

    print("--- the registrar's port 43 is gone")
    s.serve({"whois.iana.org": Server(r["iana"]), REGISTRY: Server(r["verisign"]),
             "whois.markmonitor.com": Server(behaviour="refused")})
    text = finished_transcript(s, "google.com")
    in_order(text, [banner("whois.iana.org") + rendered(r["iana"]) + banner(REGISTRY)
                    + rendered(r["verisign"]) + banner("whois.markmonitor.com")
                    + line("Error socket!") + banner(REGISTRY_URL),
                    banner(REGISTRAR_URL)])
    if paths().count(BOOTSTRAP_PATH) != 1:
        fail("the bootstrap registry was fetched more than once in one run")
    s.screenshot("rdap-registrar-gone")

    print("--- port 43 blocked at the root")
    # fake_whoisd needs one listener: the registry's, never reached.
    s.serve({"whois.iana.org": Server(behaviour="refused"), REGISTRY: Server(r["verisign"])})
    before = len(paths())
    text = finished_transcript(s, "google.com")
    in_order(text, [banner("whois.iana.org") + line("Error socket!") + banner(REGISTRY_URL),
                    line("Domain Name: GOOGLE.COM"), banner(REGISTRAR_URL),
                    line("Registrant Organization: Google LLC")])
    if new_paths(paths, before) != [REGISTRY_PATH, REGISTRAR_PATH]:
        fail(f"the RDAP server was asked {new_paths(paths, before)!r}")
    s.screenshot("rdap-root-blocked")

    print("--- an address whose whois fails")
    s.click("ip")
    before = len(paths())
    text = finished_transcript(s, "8.8.8.8")
    if not text.startswith(banner("whois.iana.org") + line("Error socket!") + banner(NETWORK_URL)):
        fail("the root's failure and the network's banner do not open the transcript")
    for value in ("NET-8-8-8-0-1", "LVLT-GOGL-8-8-8", "8.8.8.0"):
        if value not in text:
            fail(f"the network record lacks {value!r}")
    if new_paths(paths, before) != [IPV4_BOOTSTRAP_PATH, NETWORK_PATH]:
        fail(f"the RDAP server was asked {new_paths(paths, before)!r}")
    s.screenshot("rdap-address")
    s.click("domain")

    print("--- an internationalized name of a TLD without RDAP")
    s.serve({"whois.iana.org": Server(root)})
    before = len(s.requests())
    paste_query(s, "bücher.example")
    s.expect_transcript(line("Query: xn--bcher-kva.example (bücher.example)")
                        + banner("whois.iana.org") + rendered(root)
                        + line("No RDAP service is known for .example"), seconds=15)
    wait_until(lambda: s.find_window("tarnby") is None, 2, "no Finished! box")
    s.no_finished_box()
    if s.requests()[before:] != [("whois.iana.org", "xn--bcher-kva.example\r\n")]:
        fail(f"the root was asked {s.requests()[before:]!r}")
    s.screenshot("rdap-idn")


def scenario_rdap_registrar(s, r):
    """A .com name whose registrar has retired port 43: the com/net registry's
    record names no registrar whois server, and the registrar's RDAP record,
    found through the registry's, follows the port-43 transcript as it was."""
    paths = start_https(s)
    named = b"   Registrar WHOIS Server: whois.markmonitor.com\r\n"
    if named not in r["verisign"]:
        fail("the registry's sample no longer names its registrar's whois server")
    thin = r["verisign"].replace(named, b"   Registrar WHOIS Server: \r\n")
    s.serve({"whois.iana.org": Server(r["iana"]), REGISTRY: Server(thin)})
    s.start_tarnby()

    text = finished_transcript(s, "google.com")
    port43 = banner("whois.iana.org") + rendered(r["iana"]) + banner(REGISTRY) + rendered(thin)
    if not text.startswith(port43):
        fail("the port-43 transcript does not open the window as the servers sent it")
    rdap = text[len(port43):]
    if not rdap.startswith(banner(REGISTRY_URL)):
        fail("the registry's RDAP record does not follow the port-43 transcript")
    in_order(rdap, [line("Domain Name: GOOGLE.COM"), banner(REGISTRAR_URL),
                    line("Registrant Organization: Google LLC")])
    if paths() != [BOOTSTRAP_PATH, REGISTRY_PATH, REGISTRAR_PATH]:
        fail(f"the RDAP server was asked {paths()!r}")
    if s.requests() != [("whois.iana.org", "google.com\r\n"), (REGISTRY, "domain google.com\r\n")]:
        fail(f"the whois servers were asked {s.requests()!r}")
    s.screenshot("rdap-registrar-without-whois-server")


def scenario_rdap_cache(s, r):
    """IANA's bootstrap registry kept in the cache folder between runs: the
    second run asks one request fewer; a file cut short is replaced, and the
    lookup does not notice."""
    paths = start_https(s)
    s.serve({"whois.iana.org": Server(behaviour="refused"), REGISTRY: Server(r["verisign"])})
    kept = os.path.join(s.cache, "tarnby", "dns.bootstrap")

    def one_run(label):
        s.start_tarnby()
        before = len(paths())
        text = finished_transcript(s, "google.com")
        in_order(text, [banner("whois.iana.org") + line("Error socket!") + banner(REGISTRY_URL),
                        line("Domain Name: GOOGLE.COM"), banner(REGISTRAR_URL)])
        s.screenshot(label)
        s.x(["wmctrl", "-i", "-c", s.window])
        wait_until(lambda: not s.alive(), 5, "the process to end")
        return new_paths(paths, before)

    print("--- the first run fetches the registry and keeps it")
    if one_run("rdap-cache-empty") != [BOOTSTRAP_PATH, REGISTRY_PATH, REGISTRAR_PATH]:
        fail(f"the RDAP server was asked {paths()!r}")
    with open(kept, "rb") as f:
        whole = f.read()
    if not whole.startswith(b"Tarnby bootstrap 1\n"):
        fail(f"{kept} is not the kept registry")

    print("--- the second run reads it from the cache folder")
    if one_run("rdap-cache-kept") != [REGISTRY_PATH, REGISTRAR_PATH]:
        fail(f"the second run asked {paths()!r}")

    print("--- a file cut short is fetched again and replaced")
    with open(kept, "wb") as f:
        f.write(whole[:len(whole) // 2])
    if one_run("rdap-cache-cut") != [BOOTSTRAP_PATH, REGISTRY_PATH, REGISTRAR_PATH]:
        fail(f"the run after the cut asked {paths()!r}")
    with open(kept, "rb") as f:
        if len(f.read()) != len(whole):
            fail("the cut file was not replaced whole")
    leftovers = [n for n in os.listdir(os.path.dirname(kept)) if n != "dns.bootstrap"]
    if leftovers:
        fail(f"files left in the cache folder: {leftovers!r}")


def scenario_no_network_module(s, r):
    """The program's network module gone (a build whose module was removed):
    whois still works, and RDAP and an internationalized name each end with
    one line naming the missing file, the program still running."""
    # The build tree's module, hidden under an empty folder in the
    # scenario's own mount namespace.
    tarnby = os.path.realpath(s.tarnby_path)
    modules = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(tarnby))),
                           "lib", "tarnby", "modules")
    if not os.path.exists(os.path.join(modules, "tarnby-network.so")):
        fail(f"no network module in {modules}")
    run(["mount", "-t", "tmpfs", "tmpfs", modules])
    # The place an installed program keeps it, beside its bin folder, is the
    # one the line names.
    missing = os.path.join(os.path.dirname(os.path.dirname(tarnby)),
                           "lib", "tarnby", "modules", "tarnby-network.so")
    lacks = "this installation lacks " + missing
    s.serve({"whois.iana.org": Server(r["iana"]), REGISTRY: Server(r["verisign"]),
             "whois.markmonitor.com": Server(r["markmonitor"])})
    s.start_tarnby()
    s.click("autoclear")

    print("--- whois without the module")
    text = finished_transcript(s, "google.com")
    if text != (banner("whois.iana.org") + rendered(r["iana"]) + banner(REGISTRY)
                + rendered(r["verisign"]) + banner("whois.markmonitor.com")
                + rendered(r["markmonitor"])):
        fail("the whois chain's transcript is not the servers' replies")

    print("--- RDAP without the module")
    s.serve({"whois.iana.org": Server(behaviour="refused"), REGISTRY: Server(r["verisign"])})
    s.ask("google.com")
    failure = line("RDAP is not available on this system: " + lacks)
    s.wait_for_in_transcript(failure, seconds=15)
    text = (s.copy_transcript() or b"").decode("utf-8")
    in_order(text, [banner("whois.iana.org") + line("Error socket!"), failure])
    if text.count("RDAP is not available") != 1:
        fail("the missing module is told more than once")
    s.screenshot("no-network-module-rdap")

    print("--- an internationalized name without the module")
    paste_query(s, "bücher.example")
    s.wait_for_in_transcript(
        line("Cannot convert bücher.example to an ASCII name: " + lacks), seconds=15)
    if not s.alive():
        fail("the program ended")
    s.screenshot("no-network-module-idn")


SCENARIOS = {"rdap": scenario_rdap, "rdap_registrar": scenario_rdap_registrar,
             "rdap_cache": scenario_rdap_cache, "no_network_module": scenario_no_network_module}
