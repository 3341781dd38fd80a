"""What the output box must hold after a lookup, worked out from the bytes the
fake servers send, independently of the program's own code.

The rules: each server of the chain gets a four-line banner; its reply is cut
at 65534 bytes and at its first zero byte, split at line feeds (a carriage
return before a line feed stays in the line), each line decoded as UTF-8 when
it is valid UTF-8 and as ISO 8859-1 otherwise; every appended line ends in
CR LF. The chain follows the first referral marker found (else a line beginning
"ReferralServer:", blanks and "whois://host" with at most ":43" after the
host), stops when recursion
is off, when a reply names no usable host, or when it names a server already
asked in this lookup (ignoring ASCII case).

A domain, name server or IP lookup from the default server with recursion
goes on over RDAP when a server of the chain is gone (the root included); a
domain lookup also when the root names no whois server, or when the com/net
registry's record of a registered domain (a line beginning, after blanks,
"Domain Name:") names no registrar whois server. No scenario here offers an
RDAP service unless it says so: the bootstrap registry's host does not
resolve, so the step shows that address's banner and "Could not resolve the
host name data.iana.org" and the lookup ends without the "Finished!" box. A query of
the IP kind that is neither an address, a prefix nor an AS number gets one
line saying RDAP was not asked instead.
"""

import ipaddress
import re
from dataclasses import dataclass, field

RULE = "#" * 44
MAX_REPLY_BYTES = 65534
MAX_HOST_BYTES = 254
MARKERS = (b"whois:        ", b"Whois Server: ", b"Registrar WHOIS Server: ")
# ARIN's own form, sought only when no marker stands in the reply.
ARIN_LABEL = b"ReferralServer:"
ARIN_SCHEME = b"whois://"
REGISTRY = "whois.verisign-grs.com"
KEYWORDS = {"domain": "domain ", "nameserver": "nameserver ", "registrar": "registrar ",
            "ip": "", "raw": ""}
FAILURE_TEXTS = {"timeout": "Time out!", "socket": "Error socket!",
                 "receive": "Receive Error!", "canceled": "User canceled!"}
RDAP_BOOTSTRAP = "https://data.iana.org/rdap/dns.json"
RDAP_BOOTSTRAP_IPV4 = "https://data.iana.org/rdap/ipv4.json"
RDAP_BOOTSTRAP_IPV6 = "https://data.iana.org/rdap/ipv6.json"
RDAP_BOOTSTRAP_ASN = "https://data.iana.org/rdap/asn.json"
HOST_BYTES = frozenset(b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.")


def line(text):
    return text + "\r\n"


def banner(server):
    return line("") + line(RULE) + line("\tResult from server: " + server) + line(RULE)


def reply_text(raw):
    """The part of a reply that is shown and searched."""
    raw = raw[:MAX_REPLY_BYTES]
    zero = raw.find(b"\0")
    return raw if zero < 0 else raw[:zero]


def rendered(raw):
    out = []
    for piece in reply_text(raw).split(b"\n"):
        try:
            out.append(line(piece.decode("utf-8")))
        except UnicodeDecodeError:
            out.append(line(piece.decode("latin-1")))
    return "".join(out)


def referral(raw):
    """The host a reply refers to, or None."""
    text = reply_text(raw)
    for marker in MARKERS:
        at = text.find(marker)
        if at < 0:
            continue
        host = text[at + len(marker):].split(b"\n", 1)[0].rstrip(b"\r \t")
        return usable_host(host)
    return arin_referral(text)


def usable_host(host):
    if not host or len(host) > MAX_HOST_BYTES or any(b not in HOST_BYTES for b in host):
        return None
    return host.decode("ascii")


def arin_referral(text):
    """The first line that begins with ARIN's label decides."""
    for row in text.split(b"\n"):
        if not row.startswith(ARIN_LABEL):
            continue
        after = row[len(ARIN_LABEL):].rstrip(b"\r \t")
        url = after.lstrip(b" \t")
        if url == after or not url.startswith(ARIN_SCHEME):
            return None
        host = url[len(ARIN_SCHEME):]
        return usable_host(host[:-3] if host.endswith(b":43") else host)
    return None


@dataclass
class Server:
    """What a fake server does with a connection."""
    reply: bytes = b""
    # reply | trickle (the reply in pieces, slower than the time limit allows)
    # | silent | reset | refused | unresolvable
    behaviour: str = "reply"


@dataclass
class Outcome:
    transcript: str
    requests: list = field(default_factory=list)  # (server, request line) in order
    finished: bool = True  # ends with the "Finished!" box


def rdap_bootstrap(kind, query):
    """The bootstrap registry an RDAP step starts with; for an IP query of no
    shape RDAP knows, the line that says so; None for no RDAP step."""
    if kind in ("domain", "nameserver"):
        return RDAP_BOOTSTRAP
    if kind != "ip":
        return None
    if re.fullmatch(r"[Aa][Ss](0|[1-9][0-9]{0,9})", query) and int(query[2:]) < 2 ** 32:
        return RDAP_BOOTSTRAP_ASN
    try:
        network = (ipaddress.ip_network(query, strict=False) if "/" in query
                   else ipaddress.ip_address(query))
    except ValueError:
        return ("RDAP was not asked: " + query
                + " is neither an IP address, a prefix nor an AS number")
    return RDAP_BOOTSTRAP_IPV4 if network.version == 4 else RDAP_BOOTSTRAP_IPV6


def registered_record(raw):
    """A registry's record of a registered domain."""
    return any(row.lstrip(b" \t").startswith(b"Domain Name:")
               for row in reply_text(raw).split(b"\n"))


def rdap_unreachable(bootstrap=RDAP_BOOTSTRAP):
    return banner(bootstrap) + line("Could not resolve the host name data.iana.org")


def lookup(servers, query, kind="domain", server=None, recursive=True):
    """Walks the chain the way the program must. `servers` maps host names to
    Server; `server` is the specified server (None: the default one)."""
    bootstrap = rdap_bootstrap(kind, query) if server is None and recursive else None

    def gone(out):
        if bootstrap and bootstrap.startswith("RDAP was not asked"):
            out.append(line(bootstrap))
        elif bootstrap:
            out.append(rdap_unreachable(bootstrap))
    if kind in ("nameserver", "registrar"):
        current, recursive = REGISTRY, False
    else:
        current = server or "whois.iana.org"
    out, asked, requests = [], [], []
    while True:
        out.append(banner(current))
        asked.append(current.lower())
        target = servers.get(current.lower(), Server(behaviour="unresolvable"))
        if target.behaviour in ("refused", "unresolvable"):
            out.append(line(FAILURE_TEXTS["socket"]))
            gone(out)
            return Outcome("".join(out), requests, finished=False)
        keyword = KEYWORDS[kind] if current.lower() == REGISTRY else ""
        requests.append((current, keyword + query + "\r\n"))
        if target.behaviour in ("silent", "trickle", "reset"):
            text = FAILURE_TEXTS["receive" if target.behaviour == "reset" else "timeout"]
            out.append(line(text))
            gone(out)
            return Outcome("".join(out), requests, finished=False)
        out.append(rendered(target.reply))
        nxt = referral(target.reply)
        thin_without_registrar = (len(asked) > 1 and current.lower() == REGISTRY
                                  and registered_record(target.reply))
        if kind == "domain" and bootstrap and nxt is None and (len(asked) == 1
                                                               or thin_without_registrar):
            out.append(rdap_unreachable())
            return Outcome("".join(out), requests, finished=False)
        if not recursive or nxt is None or nxt.lower() in asked:
            return Outcome("".join(out), requests)
        current = nxt
