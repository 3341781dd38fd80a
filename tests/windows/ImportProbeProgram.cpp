// A console program that uses the core services and the engine's stop
// signal, so that its import table shows what they pull in while tarnby.exe
// does not exist. With an argument it also connects to 127.0.0.1:43.
#include <cstdio>

#include "platform/core/CodePage.h"
#include "platform/core/LocalTime.h"
#include "platform/core/NamedEvent.h"
#include "platform/core/NetworkSession.h"
#include "platform/core/Socket.h"
#include "platform/core/Thread.h"
#include "platform/core/TickCount.h"
#include "whois/ResolveWhoisHost.h"
#include "whois/StopSignal.h"

namespace {

unsigned Nothing(void*) {
    return 0;
}

}  // namespace

int main(int argc, char**) {
    const NetworkSession network;
    NamedEvent stop = NamedEvent::CreateOrOpen(StopSignalName());
    stop.Set();
    const LocalTime now = GetLocalTime();
    const std::string narrow = WideToNarrow(Utf8ToWide("whois"));
    const bool started = BeginThread(&Nothing, nullptr) && IsStopRequested();
    if (argc > 1) {
        const std::optional<AddressList> addresses = ResolveWhoisHost("127.0.0.1");
        if (addresses && !addresses->empty()) {
            const Socket socket = OpenNonBlockingSocket(addresses->front());
            if (StartConnect(socket, addresses->front()) == ConnectProgress::Pending) {
                WaitConnected(socket, 40);
            }
        }
    }
    std::printf("%s %d %u %d\n", narrow.c_str(), now.year, GetTickCount32(), started ? 1 : 0);
    return 0;
}
