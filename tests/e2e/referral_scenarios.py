"""Scenarios of referral forms beyond the root's and the registries'."""


from expected_transcript import Server, lookup
from session import fail

ARIN = "whois.arin.net"
APNIC = "whois.apnic.net"
QUERY = "144.134.121.81"

# What APNIC answers for the address; its reply names no further server.
APNIC_REPLY = (b"% [whois.apnic.net]\n"
               b"inetnum:        144.130.0.0 - 144.140.255.255\n"
               b"netname:        TELSTRA\n"
               b"country:        AU\n"
               b"source:         APNIC\n")


def scenario_arin_referral(s, r):
    """An address ARIN hands on to APNIC: the compiled-in ARIN server, picked
    from the server list, names APNIC in its "ReferralServer: whois://" line
    and APNIC is asked next with the same query."""
    from e2e import run_lookup  # the scenario driver's own helper
    servers = {ARIN: Server(r["arin"]), APNIC: Server(APNIC_REPLY)}
    outcome = lookup(servers, QUERY, kind="ip", server=ARIN)
    if [host for host, _ in outcome.requests] != [ARIN, APNIC]:
        fail("the ARIN sample no longer refers to APNIC")
    s.serve(servers)
    s.start_tarnby()
    s.click("ip")
    s.click("specified")
    s.click("combo")
    # The list: "default server", then the presets; the fourth preset is the
    # American address registry.
    s.pick_from_list(4)
    run_lookup(s, servers, QUERY, kind="ip", server=ARIN)
    s.screenshot("arin-to-apnic")
