// One server for each way a first server can fail once its name resolves:
// it refuses the connection, resets it mid-reply, or never answers.
#pragma once

#include "FakeWhoisServer.h"
#include "ServerScript.h"

struct FailureServers {
    RefusingPort refusing;
    FakeWhoisServer resetting{ServerScript::ResetAfter("partial\n")};
    FakeWhoisServer silent{ServerScript::Silent()};
};
