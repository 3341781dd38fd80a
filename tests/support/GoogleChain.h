// The real google.com chain as the client meets it: IANA's root names
// Verisign's registry, whose reply names MarkMonitor's registrar. Each reply
// is served by a fake server of its own; the test routes the names to them.
#pragma once

#include <string>

#include "FakeWhoisServer.h"
#include "ServerScript.h"

struct GoogleChain {
    const std::string root = ReadReplyFile("iana_com-tld-query_2017.txt");
    const std::string registry = ReadReplyFile("verisign_com_registered_google_2020_crlf.txt");
    const std::string registrar = ReadReplyFile("registrar_markmonitor_google.com_2017.txt");
    const FakeWhoisServer rootServer{ServerScript::Reply(root)};
    const FakeWhoisServer registryServer{ServerScript::Reply(registry)};
    const FakeWhoisServer registrarServer{ServerScript::Reply(registrar)};
};
