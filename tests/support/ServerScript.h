// What a fake whois server does on each connection, once it has read the
// request line: a list of steps, then an orderly close.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

struct ServerStep {
    enum class Kind {
        Write,    // send the bytes
        Pause,    // wait
        Hold,     // keep the connection open, sending nothing, until the client closes
        Endless,  // send the bytes again and again until the client closes
        Reset,    // abort the connection (RST) instead of closing it
    };
    Kind kind;
    std::string bytes;
    std::chrono::milliseconds pause{0};
};

class ServerScript {
  public:
    // The usual behaviours.
    static ServerScript Reply(std::string bytes);
    static ServerScript CloseAtOnce();
    static ServerScript Silent();
    // Sends the bytes in pieces of pieceBytes with a pause before each.
    static ServerScript Trickle(const std::string& bytes, std::size_t pieceBytes,
                                std::chrono::milliseconds pause);
    static ServerScript ResetAfter(std::string partialReply);
    static ServerScript EndlessStream(std::string chunk);

    // Building a script of one's own, step by step.
    ServerScript& Write(std::string bytes);
    ServerScript& Pause(std::chrono::milliseconds pause);
    ServerScript& Hold();
    ServerScript& Endless(std::string chunk);
    ServerScript& Reset();

    const std::vector<ServerStep>& Steps() const { return m_steps; }
    // True when the script ends its connection with a reset.
    bool Resets() const;

  private:
    std::vector<ServerStep> m_steps;
};
