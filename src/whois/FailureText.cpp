#include "whois/FailureText.h"

#include "whois/LookupFailure.h"

const char* FailureText(int failure) {
    switch (failure) {
        case LookupFailure::Timeout:
            return "Time out!";
        case LookupFailure::SocketError:
            return "Error socket!";
        case LookupFailure::ReceiveError:
            return "Receive Error!";
        case LookupFailure::Canceled:
            return "User canceled!";
        default:
            // Spelt as users have always seen it; kept on purpose.
            return "Unknow Error!";
    }
}
