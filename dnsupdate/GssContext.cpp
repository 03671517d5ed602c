#include "dnsupdate/GssContext.h"

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/TsigRecord.h"
#include "util/Module.h"

#include <vector>

namespace {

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

CGssContext::CGssContext(std::wstring keyName, Clock clock) : CSecurityContext(std::move(keyName), std::move(clock)) {}

CGssContext::~CGssContext()
{
    DeleteContext();
    ReleaseCredentials();
}

void CGssContext::ReleaseCredentials()
{
    if (m_hasCredentials) {
        Sspi()->FreeCredentialsHandle(&m_credentials);
        m_credentials = {};
        m_hasCredentials = false;
    }
}

void CGssContext::DeleteContext()
{
    if (m_hasContext) {
        const DWORD lastError = GetLastError();
        Sspi()->DeleteSecurityContext(&m_context);
        SetLastError(lastError);
        m_context = {};
        m_hasContext = false;
        m_established = false;
    }
}

bool CGssContext::Fail(SECURITY_STATUS status)
{
    m_lastStatus = status;
    SetLastError(static_cast<DWORD>(status));
    return false;
}

bool CGssContext::AcquireCredentials()
{
    ReleaseCredentials();
    if (!Sspi())
        return Fail(SEC_E_SECPKG_NOT_FOUND);
    TimeStamp expiry{};
    wchar_t package[] = L"Negotiate";
    m_lastStatus = Sspi()->AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, nullptr, nullptr,
                                             nullptr, &m_credentials, &expiry);
    if (m_lastStatus != SEC_E_OK)
        return Fail(m_lastStatus);
    m_hasCredentials = true;
    return true;
}

ULONG CGssContext::MaxTokenSize()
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

bool CGssContext::Negotiate(const std::wstring& targetName, CBinaryBuffer& token)
{
    if (!m_hasCredentials && !AcquireCredentials())
        return false;

    std::vector<uint8_t> input(token.Bytes().begin(), token.Bytes().end());
    SecBuffer inBuffer{static_cast<ULONG>(input.size()), SECBUFFER_TOKEN, input.data()};
    SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
    std::vector<uint8_t> output(MaxTokenSize());
    SecBuffer outBuffer{static_cast<ULONG>(output.size()), SECBUFFER_TOKEN, output.data()};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
    std::wstring target = targetName;
    ULONG attributes = 0;
    TimeStamp expiry{};
    CtxtHandle next{};
    const SECURITY_STATUS status = Sspi()->InitializeSecurityContextW(
        &m_credentials, m_hasContext ? &m_context : nullptr, target.data(), kRequestFlags, 0, SECURITY_NATIVE_DREP,
        input.empty() ? nullptr : &inDesc, 0, &next, &outDesc, &attributes, &expiry);
    m_lastStatus = status;
    if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) {
        m_context = next;
        m_hasContext = true;
    }
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
        DeleteContext();
        return Fail(status);
    }
    if (outBuffer.cbBuffer > 0 && outBuffer.cbBuffer <= output.size())
        token.Assign(std::span(output.data(), outBuffer.cbBuffer));

    if (status == SEC_I_CONTINUE_NEEDED)
        return true;

    ReleaseCredentials();
    CContextBuffer<SecPkgInfoW> packageInfo;
    SecPkgContext_PackageInfoW package{};
    if (Sspi()->QueryContextAttributesW(&m_context, SECPKG_ATTR_PACKAGE_INFO, &package) == SEC_E_OK) {
        *packageInfo.Put() = package.PackageInfo;
        if (package.PackageInfo && package.PackageInfo->Name)
            m_packageName = package.PackageInfo->Name;
    }
    SecPkgContext_NamesW names{};
    if (Sspi()->QueryContextAttributesW(&m_context, SECPKG_ATTR_NAMES, &names) == SEC_E_OK && names.sUserName) {
        m_userName = names.sUserName;
        Sspi()->FreeContextBuffer(names.sUserName);
    }
    if (!(attributes & ISC_RET_MUTUAL_AUTH)) {
        DeleteContext();
        m_lastStatus = SEC_E_MUTUAL_AUTH_FAILED;
        SetLastError(ERROR_MUTUAL_AUTH_FAILED);
        return false;
    }
    m_established = true;
    return true;
}

bool CGssContext::ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac)
{
    if (!m_hasContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    SecPkgContext_Sizes sizes{};
    m_lastStatus = Sspi()->QueryContextAttributesW(&m_context, SECPKG_ATTR_SIZES, &sizes);
    if (m_lastStatus != SEC_E_OK)
        return Fail(m_lastStatus);
    std::vector<uint8_t> signature(sizes.cbMaxSignature);
    std::vector<uint8_t> data(digest.begin(), digest.end());
    SecBuffer buffers[2] = {
        {static_cast<ULONG>(signature.size()), SECBUFFER_TOKEN, signature.data()},
        {static_cast<ULONG>(data.size()), SECBUFFER_DATA, data.data()},
    };
    SecBufferDesc desc{SECBUFFER_VERSION, 2, buffers};
    m_lastStatus = Sspi()->MakeSignature(&m_context, 0, &desc, 0);
    if (m_lastStatus != SEC_E_OK)
        return Fail(m_lastStatus);
    mac.Assign(std::span(signature.data(), buffers[0].cbBuffer));
    return true;
}

bool CGssContext::VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac)
{
    if (!m_hasContext)
        return false;
    std::vector<uint8_t> data(digest.begin(), digest.end());
    std::vector<uint8_t> signature(mac.Bytes().begin(), mac.Bytes().end());
    SecBuffer buffers[2] = {
        {static_cast<ULONG>(data.size()), SECBUFFER_DATA, data.data()},
        {static_cast<ULONG>(signature.size()), SECBUFFER_TOKEN, signature.data()},
    };
    SecBufferDesc desc{SECBUFFER_VERSION, 2, buffers};
    ULONG quality = 0;
    m_lastStatus = Sspi()->VerifySignature(&m_context, &desc, 0, &quality);
    return m_lastStatus == SEC_E_OK;
}

std::wstring CGssContext::GetAlgorithmName() const
{
    return dns::kAlgorithmGss;
}
