// fake_whoisd: a scripted whois server for end-to-end runs of the real
// program. It listens on one or more addresses and serves each with its own
// behaviour until it gets SIGTERM or SIGINT.
//
// Usage:
//   fake_whoisd [--log FILE] LISTENER...
//
// Each listener starts with --listen ADDRESS:PORT; the options after it, up
// to the next --listen, say what that address does with each connection
// once it has read the request line:
//   --reply-file FILE     send the file's bytes, then close (the default reply
//                         is empty: close at once)
//   --reply-text TEXT     send TEXT (C escapes \r \n \t \\ are understood)
//   --referral HOST       after the reply, on a line of its own, send
//                         "whois:        HOST\n" (the root server's form)
//   --pieces N --pause MS send the reply in pieces of N bytes, MS ms before each
//   --silent              send nothing and keep the connection open
//   --reset               abort the connection (RST) after the reply
//   --endless             send the reply again and again until the client closes
//
// Every request is written, as it arrived with \r and \n escaped, to FILE (or
// to standard output) as "ADDRESS:PORT<TAB>REQUEST". Once all addresses
// listen, one line "ready" goes to standard output. Example:
//   fake_whoisd --log /tmp/requests.log
//     --listen 127.0.0.2:43 --reply-file iana.txt --referral 127.0.0.3
//     --listen 127.0.0.3:43 --silent
// (one command line, shown on three lines).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeWhoisServer.h"
#include "ReadFile.h"

namespace {

struct ListenerConfig {
    std::string address;
    std::uint16_t port = 43;
    std::string reply;
    std::string referral;
    std::size_t pieces = 0;
    long pauseMs = 0;
    bool silent = false;
    bool reset = false;
    bool endless = false;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "fake_whoisd: " << problem
              << "\nusage: fake_whoisd [--log FILE] --listen ADDRESS:PORT [options]...\n"
                 "(see the comment at the top of fake_whoisd.cpp)\n";
    std::exit(2);
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out += text[i];
                break;
        }
    }
    return out;
}

std::string Escape(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) Usage("cannot read " + path);
    return *std::move(bytes);
}

ServerScript MakeScript(const ListenerConfig& config) {
    if (config.silent) {
        return ServerScript::Silent();
    }
    std::string reply = config.reply;
    if (!config.referral.empty()) {
        if (!reply.empty() && reply.back() != '\n') {
            reply += '\n';
        }
        reply += "whois:        " + config.referral + "\n";
    }
    if (config.endless) {
        return ServerScript::EndlessStream(reply.empty() ? std::string("x\n") : reply);
    }
    ServerScript script =
        config.pieces > 0
            ? ServerScript::Trickle(reply, config.pieces, std::chrono::milliseconds(config.pauseMs))
            : ServerScript::Reply(reply);
    if (config.reset) {
        script.Reset();
    }
    return script;
}

std::vector<ListenerConfig> ParseArguments(int argc, char** argv, std::string& logPath) {
    std::vector<ListenerConfig> listeners;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage(option + " needs a value");
            }
            return argv[++i];
        };
        if (option == "--log") {
            logPath = value();
            continue;
        }
        if (option == "--listen") {
            const std::string where = value();
            const std::size_t colon = where.rfind(':');
            if (colon == std::string::npos) {
                Usage("--listen wants ADDRESS:PORT");
            }
            ListenerConfig config;
            config.address = where.substr(0, colon);
            config.port = static_cast<std::uint16_t>(std::stoul(where.substr(colon + 1)));
            listeners.push_back(config);
            continue;
        }
        if (listeners.empty()) {
            Usage(option + " before any --listen");
        }
        ListenerConfig& config = listeners.back();
        if (option == "--reply-file") {
            config.reply = ReadFile(value());
        } else if (option == "--reply-text") {
            config.reply = Unescape(value());
        } else if (option == "--referral") {
            config.referral = value();
        } else if (option == "--pieces") {
            config.pieces = std::stoul(value());
        } else if (option == "--pause") {
            config.pauseMs = std::stol(value());
        } else if (option == "--silent") {
            config.silent = true;
        } else if (option == "--reset") {
            config.reset = true;
        } else if (option == "--endless") {
            config.endless = true;
        } else {
            Usage("unknown option " + option);
        }
    }
    if (listeners.empty()) {
        Usage("nothing to listen on");
    }
    return listeners;
}

}  // namespace

int main(int argc, char** argv) {
    // Block the ending signals before any server thread starts, so that only
    // the sigwait below receives them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    std::string logPath;
    const std::vector<ListenerConfig> listeners = ParseArguments(argc, argv, logPath);

    std::ofstream logFile;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            Usage("cannot write " + logPath);
        }
    }
    std::ostream& log = logPath.empty() ? std::cout : logFile;
    std::mutex logMutex;

    std::vector<std::unique_ptr<FakeWhoisServer>> servers;
    for (const ListenerConfig& config : listeners) {
        const std::string where = config.address + ":" + std::to_string(config.port);
        servers.push_back(std::make_unique<FakeWhoisServer>(
            MakeScript(config), config.address, config.port,
            [&, where](const std::string& request) {
                const std::lock_guard lock(logMutex);
                log << where << '\t' << Escape(request) << std::endl;
            }));
        if (!servers.back()->IsListening()) {
            std::cerr << "fake_whoisd: cannot listen on " << where << "\n";
            return 1;
        }
    }
    std::cout << "ready" << std::endl;

    int received = 0;
    sigwait(&endSignals, &received);
    servers.clear();
    return 0;
}
