#include "dnsupdate/SspiSession.h"

#include "dnsupdate/BinaryBuffer.h"
#include "util/Module.h"

namespace {

// Mutual authentication, replay and sequence detection, confidentiality,
// integrity. Never delegation: the DNS server has no business acting as the
// user elsewhere.
constexpr ULONG kRequestFlags =
    ISC_REQ_MUTUAL_AUTH | ISC_REQ_REPLAY_DETECT | ISC_REQ_SEQUENCE_DETECT | ISC_REQ_CONFIDENTIALITY | ISC_REQ_INTEGRITY;

// The security provider functions, from secur32.dll loaded on first use:
// zones signed with a shared key, or not at all, never load the providers.
// Null when they cannot be loaded.
const SecurityFunctionTableW* Sspi()
{
    static const SecurityFunctionTableW* const table = []() -> const SecurityFunctionTableW* {
        static CModule library;  // stays loaded: the table points into it
        if (!library.Load(L"secur32.dll"))
            return nullptr;
        const auto initialize = library.GetProc<INIT_SECURITY_INTERFACE_W>("InitSecurityInterfaceW");
        return initialize ? initialize() : nullptr;
    }();
    return table;
}

// A buffer the provider allocated, freed when it goes out of scope.
template <typename T>
class CContextBuffer {
public:
    CContextBuffer() = default;
    CContextBuffer(const CContextBuffer&) = delete;
    CContextBuffer& operator=(const CContextBuffer&) = delete;
    ~CContextBuffer()
    {
        if (m_buffer)
            Sspi()->FreeContextBuffer(m_buffer);
    }
    T** Put() { return &m_buffer; }
    T* Get() const { return m_buffer; }

private:
    T* m_buffer = nullptr;
};

}  // namespace

CSspiSession::~CSspiSession()
{
    DeleteContext();
    ReleaseCredentials();
}

void CSspiSession::ReleaseCredentials()
{
    if (m_hasCredentials) {
        Sspi()->FreeCredentialsHandle(&m_credentials);
        m_credentials = {};
        m_hasCredentials = false;
    }
}

void CSspiSession::DeleteContext()
{
    if (m_hasContext) {
        const DWORD lastError = GetLastError();
        Sspi()->DeleteSecurityContext(&m_context);
        SetLastError(lastError);
        m_context = {};
        m_hasContext = false;
    }
}

// Outbound credentials of the current logon for "Negotiate". No principal is
// named: that would ask for the credentials of that principal (Kerberos then
// looks for a ticket of the server's own name) rather than the user's.
SECURITY_STATUS CSspiSession::AcquireCredentials()
{
    ReleaseCredentials();
    if (!Sspi())
        return SEC_E_SECPKG_NOT_FOUND;
    TimeStamp expiry{};
    wchar_t package[] = L"Negotiate";
    const SECURITY_STATUS status = Sspi()->AcquireCredentialsHandleW(
        nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, nullptr, nullptr, nullptr, &m_credentials, &expiry);
    m_hasCredentials = status == SEC_E_OK;
    return status;
}

// The output token goes into a buffer of the package's maximum token size,
// which every provider fills (not all of them allocate one themselves).
ULONG CSspiSession::MaxTokenSize()
{
    if (m_maxToken == 0) {
        CContextBuffer<SecPkgInfoW> info;
        wchar_t package[] = L"Negotiate";
        if (Sspi()->QuerySecurityPackageInfoW(package, info.Put()) == SEC_E_OK && info.Get())
            m_maxToken = info.Get()->cbMaxToken;
        if (m_maxToken == 0)
            m_maxToken = 48000;  // Negotiate's size on Windows
    }
    return m_maxToken;
}

uint32_t CSspiSession::Step(const std::wstring& target, std::span<const uint8_t> input, std::vector<uint8_t>& output,
                            bool& complete)
{
    output.clear();
    complete = false;
    if (!m_hasCredentials) {
        if (const SECURITY_STATUS status = AcquireCredentials(); status != SEC_E_OK)
            return static_cast<uint32_t>(status);
    }

    std::vector<uint8_t> in(input.begin(), input.end());
    SecBuffer inBuffer{static_cast<ULONG>(in.size()), SECBUFFER_TOKEN, in.data()};
    SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
    std::vector<uint8_t> out(MaxTokenSize());
    SecBuffer outBuffer{static_cast<ULONG>(out.size()), SECBUFFER_TOKEN, out.data()};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
    std::wstring targetName = target;
    ULONG attributes = 0;
    TimeStamp expiry{};
    CtxtHandle next{};
    const SECURITY_STATUS status = Sspi()->InitializeSecurityContextW(
        &m_credentials, m_hasContext ? &m_context : nullptr, targetName.data(), kRequestFlags, 0,
        SECURITY_NATIVE_DREP, in.empty() ? nullptr : &inDesc, 0, &next, &outDesc, &attributes, &expiry);
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
        DeleteContext();
        return static_cast<uint32_t>(status);
    }
    m_context = next;
    m_hasContext = true;
    if (outBuffer.cbBuffer > 0 && outBuffer.cbBuffer <= out.size())
        output.assign(out.begin(), out.begin() + outBuffer.cbBuffer);
    if (status == SEC_I_CONTINUE_NEEDED)
        return 0;

    ReleaseCredentials();
    CContextBuffer<SecPkgInfoW> packageInfo;
    SecPkgContext_PackageInfoW package{};
    if (Sspi()->QueryContextAttributesW(&m_context, SECPKG_ATTR_PACKAGE_INFO, &package) == SEC_E_OK) {
        *packageInfo.Put() = package.PackageInfo;
        if (package.PackageInfo && package.PackageInfo->Name)
            m_packageName = package.PackageInfo->Name;
    }
    if (!(attributes & ISC_RET_MUTUAL_AUTH)) {
        DeleteContext();
        output.clear();
        return ERROR_MUTUAL_AUTH_FAILED;
    }
    complete = true;
    return 0;
}

bool CSspiSession::MakeSignature(std::span<const uint8_t> data, CBinaryBuffer& signature)
{
    if (!m_hasContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    SecPkgContext_Sizes sizes{};
    SECURITY_STATUS status = Sspi()->QueryContextAttributesW(&m_context, SECPKG_ATTR_SIZES, &sizes);
    if (status == SEC_E_OK) {
        std::vector<uint8_t> token(sizes.cbMaxSignature);
        std::vector<uint8_t> copy(data.begin(), data.end());
        SecBuffer buffers[2] = {
            {static_cast<ULONG>(token.size()), SECBUFFER_TOKEN, token.data()},
            {static_cast<ULONG>(copy.size()), SECBUFFER_DATA, copy.data()},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 2, buffers};
        status = Sspi()->MakeSignature(&m_context, 0, &desc, 0);
        if (status == SEC_E_OK) {
            signature.Assign(std::span(token.data(), buffers[0].cbBuffer));
            return true;
        }
    }
    SetLastError(static_cast<DWORD>(status));
    return false;
}

bool CSspiSession::VerifySignature(std::span<const uint8_t> data, std::span<const uint8_t> signature)
{
    if (!m_hasContext)
        return false;
    std::vector<uint8_t> copy(data.begin(), data.end());
    std::vector<uint8_t> token(signature.begin(), signature.end());
    SecBuffer buffers[2] = {
        {static_cast<ULONG>(copy.size()), SECBUFFER_DATA, copy.data()},
        {static_cast<ULONG>(token.size()), SECBUFFER_TOKEN, token.data()},
    };
    SecBufferDesc desc{SECBUFFER_VERSION, 2, buffers};
    ULONG quality = 0;
    return Sspi()->VerifySignature(&m_context, &desc, 0, &quality) == SEC_E_OK;
}
