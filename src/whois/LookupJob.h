// What a lookup worker is handed when it starts, and where it writes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "whois/ExchangeSeams.h"
#include "whois/rdap/RdapEvidence.h"

// The request as the form read it: narrow text in the locale code page.
struct LookupRequest {
    std::string query;
    int queryType = 0;  // a QueryType code
    std::string server;
    int recursive = 1;  // non-zero: follow referrals
    // Whether the lookup may go on over RDAP where port 43 gives no data. The
    // form asks for it; tests that have no HTTPS server of their own leave it
    // off, so that they never reach for the real RDAP services.
    bool mayUseRdap = false;
};

// The window as one lookup sees it. The main window gives each lookup a sink
// of its own; the worker calls it from its own thread. Every call returns
// false once the window takes nothing more from this lookup (it has closed,
// or a newer lookup has started): the worker then ends at once without
// calling the sink again.
class LookupSink {
  public:
    virtual ~LookupSink() = default;

    // Appends one line: the text, then "\r\n". Returns once the line is in the
    // output box.
    virtual bool Append(std::string_view narrowLine) = 0;

    // Returns the window to idle (SetBusy with false).
    virtual bool SetIdle() = 0;

    // Shows the "Finished!" box and returns once the user has closed it.
    virtual bool ShowFinished() = 0;

    // True when the user stopped this lookup, even after a newer lookup has
    // reset the shared stop signal.
    virtual bool IsCanceled() const = 0;

    // Keeps an RDAP answer as it arrived, for saving beside the transcript;
    // called before the answer's lines are appended. Sinks that keep none
    // take it and drop it.
    virtual bool KeepRdapAnswer(const RdapAnswer& answer) {
        static_cast<void>(answer);
        return true;
    }
};

// The worker's parameter: a job on the heap, owned by the worker from its
// start. The window hands over its own copy of the request, so nothing the
// window writes later reaches a running lookup.
struct LookupJob {
    LookupRequest request;
    std::shared_ptr<LookupSink> sink;
    ExchangeSeams seams;  // tests only; the program leaves them empty
};

// The worker thread's procedure (start it with BeginThread). param is a
// LookupJob* created with new; the worker deletes it. Always returns 0.
unsigned LookupWorker(void* param);
