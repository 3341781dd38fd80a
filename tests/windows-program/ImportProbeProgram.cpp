// A console program that uses the core services and the engine's stop
// signal, so that its import table shows what they pull in while tarnby.exe
// does not exist. With an argument it also connects to 127.0.0.1:43. The
// RDAP services are in it too (WinHTTP is imported), and the name converter,
// whose libidn2 is linked in and imports nothing of its own.
#include <cstdio>

#include "platform/core/CodePage.h"
#include "platform/core/HttpsGet.h"
#include "platform/core/IdnToAscii.h"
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
    // A plain-http URL is refused before anything goes on the wire.
    const HttpsReply refused = HttpsGet("http://127.0.0.1/", [] { return true; });
    const IdnConversion idn = DomainToAscii(L"b\u00FCcher.example");
    std::printf("%s %d %u %d %d %s\n", narrow.c_str(), now.year, GetTickCount32(), started ? 1 : 0,
                static_cast<int>(refused.outcome), idn.ascii.c_str());
    return 0;
}
