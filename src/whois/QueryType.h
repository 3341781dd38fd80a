// The kind of a lookup, as the integer code the form stores and the client
// carries. The codes do not follow the order of the form's radio buttons.
#pragma once

struct QueryType {
    static constexpr int Domain = 0;
    static constexpr int NameServer = 1;
    static constexpr int Registrar = 2;
    static constexpr int Ip = 3;
    static constexpr int Raw = 4;        // sent without a keyword
    static constexpr int Unknown = 100;  // no kind chosen: never reaches a client
};
