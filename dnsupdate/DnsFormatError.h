#pragma once
// Raised by the DNS codec for bytes that are not a well-formed message (a
// reply that ends early, a length that runs past its record, a compression
// pointer loop) and for a message that DNS cannot carry (a label over 63
// octets, a name over 255, an empty label, a message over 65535 octets).

#include <stdexcept>

class CDnsFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
