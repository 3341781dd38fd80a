// The four lines written before each server's answer.
#pragma once

#include <string>

#include "whois/LookupJob.h"

// An empty line, a rule, "\tResult from server: <server>", a rule. The
// server is a whois host name or an RDAP URL. False once the window takes
// nothing more.
bool WriteBanner(LookupSink& sink, const std::string& server);
