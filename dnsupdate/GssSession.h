#pragma once
// One client context of a GSS-API security package, as a GSS-TSIG key
// exchange uses it: the negotiation steps, then signatures over messages.
// The real one is CSspiSession (the system's "Negotiate" package); tests
// script one of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CBinaryBuffer;

class IGssSession {
public:
    virtual ~IGssSession() = default;

    // One step of the negotiation with target ("DNS/<server>"): input holds
    // the server's token (empty on the first step), output receives the
    // client's next token (empty when there is none). 0 when the step
    // worked, complete telling whether the context is now established or the
    // server has to answer once more; otherwise the error (the package's
    // status, or 1397 when the server did not prove its identity).
    virtual uint32_t Step(const std::wstring& target, std::span<const uint8_t> input, std::vector<uint8_t>& output,
                          bool& complete) = 0;
    // The signature of data under the established context; false when it
    // cannot be made (the thread's last error says why).
    virtual bool MakeSignature(std::span<const uint8_t> data, CBinaryBuffer& signature) = 0;
    virtual bool VerifySignature(std::span<const uint8_t> data, std::span<const uint8_t> signature) = 0;
    // The package the negotiation ended up using ("Kerberos"), once known;
    // empty when the package does not say.
    virtual std::wstring GetPackageName() const = 0;
};

// Makes a new session for each key exchange.
using GssSessionFactory = std::function<std::unique_ptr<IGssSession>()>;
