/*
 * Adapts the system's COM device finder to the program's finder interface. CreateAsyncFind makes a
 * fresh search state and a sink tied to it, hands the sink to the system, and records the state
 * under the handle the system returns. CancelAsyncFind and the destructor take the state out of
 * the map, cancel the system search, then end the state so no later callback reaches the program.
 * The map is guarded by m_lock, but the system calls and End run outside it, so ending a search
 * never holds the map lock while it waits for a callback in progress.
 */
#include "detection/SystemUPnPDeviceFinder.h"

#include "detection/BstrText.h"
#include "detection/ComSink.h"
#include "detection/SystemUPnPDevice.h"

using Microsoft::WRL::ComPtr;

namespace {

// The sink the system calls. Each event is turned into the program's types and forwarded only
// while its search is active. The callback is held as a raw pointer, so it must stay valid until
// the search has ended.
class CFinderSink : public CComSink<IUPnPDeviceFinderCallback, kIidUPnPDeviceFinderCallback> {
public:
    CFinderSink(IQxUPnPDeviceFinderCallback* callback, std::shared_ptr<CSystemUPnPFindState> search)
        : m_callback(callback), m_search(std::move(search))
    {
    }

    HRESULT STDMETHODCALLTYPE DeviceAdded(LONG findHandle, IUPnPDevice* device) override
    {
        if (!device)
            return E_POINTER;
        // The wrapper is built before the state is checked, outside its lock, and passes the same
        // search state on to whatever it finds.
        const auto found = std::make_shared<CSystemUPnPDevice>(device, m_search);
        m_search->RunIfActive([&] { m_callback->DeviceAdded(findHandle, found); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeviceRemoved(LONG findHandle, BSTR udn) override
    {
        // The UDN is copied by its BSTR length; a null BSTR becomes empty text.
        const std::wstring text = udn ? std::wstring(udn, SysStringLen(udn)) : std::wstring();
        m_search->RunIfActive([&] { m_callback->DeviceRemoved(findHandle, text); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SearchComplete(LONG findHandle) override
    {
        m_search->RunIfActive([&] { m_callback->SearchComplete(findHandle); });
        return S_OK;
    }

private:
    IQxUPnPDeviceFinderCallback* m_callback;
    std::shared_ptr<CSystemUPnPFindState> m_search;
};

}  // namespace

// Gives null when the finder class cannot be created; CreateUPnPDeviceFinder then falls back to
// the SSDP finder.
std::unique_ptr<CSystemUPnPDeviceFinder> CSystemUPnPDeviceFinder::Create()
{
    ComPtr<IUPnPDeviceFinder> finder;
    if (FAILED(CoCreateInstance(kClsidUPnPDeviceFinder, nullptr, CLSCTX_ALL, kIidUPnPDeviceFinder,
                                reinterpret_cast<void**>(finder.GetAddressOf()))))
        return nullptr;
    return std::make_unique<CSystemUPnPDeviceFinder>(std::move(finder));
}

CSystemUPnPDeviceFinder::CSystemUPnPDeviceFinder(ComPtr<IUPnPDeviceFinder> finder) : m_finder(std::move(finder)) {}

CSystemUPnPDeviceFinder::~CSystemUPnPDeviceFinder()
{
    // Swapping the map out under the lock lets each search be cancelled and ended without holding
    // the lock.
    std::map<LONG, std::shared_ptr<CSystemUPnPFindState>> searches;
    {
        std::lock_guard guard(m_lock);
        searches.swap(m_searches);
    }
    for (const auto& [handle, search] : searches) {
        m_finder->CancelAsyncFind(handle);
        search->End();
    }
}

HRESULT CSystemUPnPDeviceFinder::CreateAsyncFind(const std::wstring& target, DWORD flags,
                                                 IQxUPnPDeviceFinderCallback* callback, LONG& findHandle)
{
    if (!callback)
        return E_POINTER;
    // The target goes to the system as a BSTR; a null one means allocation failed.
    const UniqueBstr text = MakeBstr(target);
    if (!text)
        return E_OUTOFMEMORY;
    auto search = std::make_shared<CSystemUPnPFindState>();
    ComPtr<CFinderSink> sink;
    // If the system refuses the search, the state is never recorded and the sink goes away with
    // the local pointer.
    sink.Attach(new CFinderSink(callback, search));
    LONG handle = 0;
    const HRESULT result = m_finder->CreateAsyncFind(text.get(), flags, sink.Get(), &handle);
    if (FAILED(result))
        return result;
    // The state is recorded only once the system has given a handle; an entry already under that
    // handle is replaced.
    std::lock_guard guard(m_lock);
    m_searches[handle] = std::move(search);
    findHandle = handle;
    return S_OK;
}

// Passes straight through; no search state is touched.
HRESULT CSystemUPnPDeviceFinder::StartAsyncFind(LONG findHandle) { return m_finder->StartAsyncFind(findHandle); }

HRESULT CSystemUPnPDeviceFinder::CancelAsyncFind(LONG findHandle)
{
    std::shared_ptr<CSystemUPnPFindState> search;
    {
        std::lock_guard guard(m_lock);
        const auto found = m_searches.find(findHandle);
        if (found != m_searches.end()) {
            search = found->second;
            m_searches.erase(found);
        }
    }
    // The system search is cancelled even for a handle missing from the map, and its result is
    // returned. End then waits for any callback in progress and blocks later ones.
    const HRESULT result = m_finder->CancelAsyncFind(findHandle);
    if (search)
        search->End();
    return result;
}
