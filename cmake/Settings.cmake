# Every host name and web address the program uses is compiled in. Packagers
# override them here at configure time (-DTARNBY_ROOT_WHOIS_SERVER=...); the
# program never reads them at run time.

set(TARNBY_ROOT_WHOIS_SERVER "whois.iana.org" CACHE STRING
    "Root whois service: first server of domain, IP and raw lookups")
set(TARNBY_REGISTRY_WHOIS_SERVER "whois.verisign-grs.com" CACHE STRING
    "com/net registry whois service: gets a kind keyword in front of the query")

# The preset list of the server combo box, in the order it is shown.
set(TARNBY_PRESET_ABUSE_SERVER "whois.abuse.net" CACHE STRING
    "Preset: abuse-contact lookup service")
set(TARNBY_PRESET_REGISTRY_SERVER "whois.crsnic.net" CACHE STRING
    "Preset: the com/net registry under its older name (no keyword is sent to it)")
set(TARNBY_PRESET_REGISTRAR_SERVER "whois.networksolutions.com" CACHE STRING
    "Preset: a domain registrar (Network Solutions)")
set(TARNBY_PRESET_ARIN_SERVER "whois.arin.net" CACHE STRING
    "Preset: the American regional internet registry")
set(TARNBY_PRESET_APNIC_SERVER "whois.apnic.net" CACHE STRING
    "Preset: the Asia-Pacific regional internet registry")
set(TARNBY_PRESET_MIL_SERVER "whois.nic.mil" CACHE STRING
    "Preset: the US military domain registry")
set(TARNBY_PRESET_GOV_SERVER "whois.nic.gov" CACHE STRING
    "Preset: the US government domain registry")

# Web addresses of the product panel. We own no web site yet: the defaults sit
# under the reserved .example domain, but for the help page (below).
set(TARNBY_MAKER_ADDRESS "www.tarnby.example" CACHE STRING
    "Maker's web address, host name without scheme (Power By box)")
set(TARNBY_PARTNER_ADDRESS "www.tarnby-partner.example" CACHE STRING
    "Partner's web address, host name without scheme (Partner box)")
set(TARNBY_PARTNER_URL "http://${TARNBY_PARTNER_ADDRESS}" CACHE STRING
    "Partner's site, opened by Go")
# Empty (the default): Online Help opens the user guide installed with the
# program, which needs no web site.
set(TARNBY_HELP_PAGE_URL "" CACHE STRING
    "Online help page; the program appends ?prod=...&ver=... Empty: the installed user guide")
set(TARNBY_UPDATE_PAGE_URL "http://${TARNBY_MAKER_ADDRESS}/support/update.php" CACHE STRING
    "Update check page; the program appends ?prod=...&ver=...")

# RDAP: where a domain's registration data service is found when port 43 has
# none. IANA's bootstrap registry for domains (RFC 9224).
set(TARNBY_RDAP_BOOTSTRAP_URL "https://data.iana.org/rdap/dns.json" CACHE STRING
    "RDAP bootstrap registry for domains, fetched at most once per run")
