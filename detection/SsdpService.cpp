/*
 * Sends actions as SOAP requests to the service's control URL and routes event subscriptions to
 * the search that created it, through a weak host pointer. The host's cancel handle lets a pending
 * action end when the search stops. Once the search is gone, actions still run without
 * cancellation and subscriptions fail with E_ABORT.
 */
#include "detection/SsdpService.h"

#include "detection/UPnPHttpClient.h"
#include "detection/UPnPSoap.h"
#include "util/Utf.h"

namespace {

constexpr DWORD kActionTimeoutMs = 5000;

}  // namespace

CSsdpService::CSsdpService(upnp::ServiceInfo info, std::string deviceKey, std::weak_ptr<ISsdpServiceHost> host)
    : m_info(std::move(info)), m_deviceKey(std::move(deviceKey)), m_host(std::move(host))
{
}

std::wstring CSsdpService::ServiceTypeIdentifier() const { return utf::FromUtf8(m_info.serviceType); }

HRESULT CSsdpService::InvokeAction(const std::wstring& action, std::vector<std::wstring>& outArguments)
{
    outArguments.clear();
    const std::string name = utf::ToUtf8(action);
    const std::string request = upnp::BuildActionRequest(m_info.controlUrl, m_info.serviceType, name);
    const auto url = upnp::ParseHttpUrl(m_info.controlUrl);
    // A request that could not be built and an unparsable control URL both end here, before any
    // network traffic.
    if (request.empty() || !url)
        return E_INVALIDARG;
    const std::shared_ptr<ISsdpServiceHost> host = m_host.lock();
    CUPnPHttpClient::Answer answer;
    // Without a host the exchange gets no cancel handle and waits out its own 5000 ms timeout.
    if (HRESULT hr = CUPnPHttpClient::Exchange(*url, request, kActionTimeoutMs, host ? host->CancelHandle() : nullptr,
                                               answer);
        FAILED(hr))
        return hr;
    const auto soap = upnp::ParseActionAnswer(answer.head.Status(), answer.body, name);
    // An answer the parser rejects or marks as not OK becomes E_FAIL, with outArguments left
    // empty.
    if (!soap || !soap->ok)
        return E_FAIL;
    for (const std::string& argument : soap->outArguments)
        outArguments.push_back(utf::FromUtf8(argument));
    return S_OK;
}

HRESULT CSsdpService::AddCallback(IQxUPnPServiceCallback* callback)
{
    if (!callback)
        return E_POINTER;
    // A service whose description has no event URL cannot be subscribed to.
    if (m_info.eventSubUrl.empty())
        return E_NOTIMPL;
    const std::shared_ptr<ISsdpServiceHost> host = m_host.lock();
    if (!host)
        return E_ABORT;
    // shared_from_this needs this service to be owned by a shared_ptr, which is how CSsdpDevice
    // creates it.
    return host->Subscribe(shared_from_this(), callback);
}
