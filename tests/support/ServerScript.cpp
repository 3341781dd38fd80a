/*
 * Builds the ordered step list that makes up a script. Each named behaviour starts from an empty
 * script and adds steps through the same methods that custom scripts chain, so steps stay in call
 * order. Nothing is sent here: the steps are only recorded, and an empty list means an immediate
 * close.
 */
#include "ServerScript.h"

#include <algorithm>
#include <utility>

ServerScript ServerScript::Reply(std::string bytes) {
    // Write returns a reference to the temporary script, so the move hands over its step list
    // where a plain return would copy it.
    return std::move(ServerScript().Write(std::move(bytes)));
}

ServerScript ServerScript::CloseAtOnce() {
    return ServerScript();
}

ServerScript ServerScript::Silent() {
    return std::move(ServerScript().Hold());
}

ServerScript ServerScript::Trickle(const std::string& bytes, std::size_t pieceBytes,
                                   std::chrono::milliseconds pause) {
    ServerScript script;
    // A piece size of 0 becomes 1, or the loop would never advance. Five bytes in pieces of 2 give
    // pause, 2, pause, 2, pause, 1.
    const std::size_t piece = std::max<std::size_t>(pieceBytes, 1);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        script.Pause(pause).Write(bytes.substr(at, piece));
    }
    return script;
}

ServerScript ServerScript::ResetAfter(std::string partialReply) {
    return std::move(ServerScript().Write(std::move(partialReply)).Reset());
}

ServerScript ServerScript::EndlessStream(std::string chunk) {
    return std::move(ServerScript().Endless(std::move(chunk)));
}

ServerScript& ServerScript::Write(std::string bytes) {
    m_steps.push_back({ServerStep::Kind::Write, std::move(bytes), {}});
    return *this;
}

ServerScript& ServerScript::Pause(std::chrono::milliseconds pause) {
    m_steps.push_back({ServerStep::Kind::Pause, {}, pause});
    return *this;
}

ServerScript& ServerScript::Hold() {
    m_steps.push_back({ServerStep::Kind::Hold, {}, {}});
    return *this;
}

ServerScript& ServerScript::Endless(std::string chunk) {
    m_steps.push_back({ServerStep::Kind::Endless, std::move(chunk), {}});
    return *this;
}

ServerScript& ServerScript::Reset() {
    m_steps.push_back({ServerStep::Kind::Reset, {}, {}});
    return *this;
}

bool ServerScript::Resets() const {
    // Looks at every step, so a reset counts wherever it stands.
    for (const ServerStep& step : m_steps) {
        if (step.kind == ServerStep::Kind::Reset) {
            return true;
        }
    }
    return false;
}
