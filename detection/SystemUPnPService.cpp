/*
 * Wraps one service found by the system's finder. InvokeAction sends an action with an empty input
 * array and turns the output array into text. AddCallback hands the system a sink that shares this
 * service's search state. On each event the sink wraps the event's service in a temporary wrapper
 * and forwards the event while that search is still active.
 */
#include "detection/SystemUPnPService.h"

#include "detection/BstrText.h"
#include "detection/ComSink.h"
#include "detection/IQxUPnPServiceCallback.h"

using Microsoft::WRL::ComPtr;

namespace {

// Like the finder's sink, it keeps a raw callback pointer and relies on the shared search state to
// stop calls once the search ends.
class CServiceEventSink : public CComSink<IUPnPServiceCallback, kIidUPnPServiceCallback> {
public:
    CServiceEventSink(IQxUPnPServiceCallback* callback, std::shared_ptr<CSystemUPnPFindState> search)
        : m_callback(callback), m_search(std::move(search))
    {
    }

    HRESULT STDMETHODCALLTYPE StateVariableChanged(IUPnPService* service, LPCWSTR name, VARIANT value) override
    {
        // The wrapper lives on the stack for this event only, so the callback must not keep a
        // reference to it past the call.
        CSystemUPnPService changed(service, m_search);
        // The value is turned into text before the state's lock is taken; a null name is passed on
        // as empty text.
        const std::wstring text = VariantText(value);
        m_search->RunIfActive([&] { m_callback->StateVariableChanged(changed, name ? name : L"", text); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ServiceInstanceDied(IUPnPService* service) override
    {
        CSystemUPnPService died(service, m_search);
        m_search->RunIfActive([&] { m_callback->ServiceInstanceDied(died); });
        return S_OK;
    }

private:
    IQxUPnPServiceCallback* m_callback;
    std::shared_ptr<CSystemUPnPFindState> m_search;
};

// A variant holding an array of variants (empty when count is 0).
class CVariantArray {
public:
    CVariantArray() { VariantInit(&m_value); }
    ~CVariantArray() { VariantClear(&m_value); }
    CVariantArray(const CVariantArray&) = delete;
    CVariantArray& operator=(const CVariantArray&) = delete;

    // A one-dimensional array of zero variants, the input for an action without arguments. Gives
    // false when it cannot be allocated.
    bool MakeEmpty()
    {
        SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 0);
        if (!array)
            return false;
        m_value.vt = VT_ARRAY | VT_VARIANT;
        m_value.parray = array;
        return true;
    }
    // Hands out the variant itself, so the system fills the output in place and the destructor
    // clears whatever it stored.
    VARIANT& Get() { return m_value; }

    // The text of each element, in order; false when it is no such array.
    bool Texts(std::vector<std::wstring>& texts) const
    {
        // Only a one-dimensional variant array is read. An output the system left as VT_EMPTY
        // fails here.
        if (m_value.vt != (VT_ARRAY | VT_VARIANT) || !m_value.parray || SafeArrayGetDim(m_value.parray) != 1)
            return false;
        // The bounds are read from the array. For two elements based at 0, low is 0 and high is 1,
        // and both are read in order.
        LONG low = 0, high = -1;
        if (FAILED(SafeArrayGetLBound(m_value.parray, 1, &low)) || FAILED(SafeArrayGetUBound(m_value.parray, 1, &high)))
            return false;
        for (LONG i = low; i <= high; ++i) {
            VARIANT element;
            VariantInit(&element);
            // SafeArrayGetElement copies the element into element, which is cleared once its text
            // is taken.
            if (FAILED(SafeArrayGetElement(m_value.parray, &i, &element)))
                return false;
            texts.push_back(VariantText(element));
            VariantClear(&element);
        }
        return true;
    }

private:
    VARIANT m_value;
};

}  // namespace

CSystemUPnPService::CSystemUPnPService(ComPtr<IUPnPService> service, std::shared_ptr<CSystemUPnPFindState> search)
    : m_service(std::move(service)), m_search(std::move(search))
{
}

std::wstring CSystemUPnPService::ServiceTypeIdentifier() const
{
    BSTR type = nullptr;
    return SUCCEEDED(m_service->get_ServiceTypeIdentifier(&type)) ? TakeBstr(type) : std::wstring();
}

HRESULT CSystemUPnPService::InvokeAction(const std::wstring& action, std::vector<std::wstring>& outArguments)
{
    outArguments.clear();
    const UniqueBstr name = MakeBstr(action);
    CVariantArray in, out;
    VARIANT returned;
    VariantInit(&returned);
    // A failed name or input array means nothing is sent; both count as out of memory.
    if (!name || !in.MakeEmpty())
        return E_OUTOFMEMORY;
    const HRESULT result = m_service->InvokeAction(name.get(), in.Get(), &out.Get(), &returned);
    // The action's return value is not used. It is cleared at once, whether or not the call
    // succeeded.
    VariantClear(&returned);
    if (FAILED(result))
        return result;
    // An answer whose output cannot be read counts as no answer.
    if (!out.Texts(outArguments)) {
        // Texts may already have appended some elements before failing, so the list is cleared to
        // keep a failed answer empty.
        outArguments.clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CSystemUPnPService::AddCallback(IQxUPnPServiceCallback* callback)
{
    if (!callback)
        return E_POINTER;
    ComPtr<CServiceEventSink> sink;
    // The sink carries this service's search state, so its events stop once CancelAsyncFind or the
    // finder's destructor ends that search. After return, the sink lives only through the
    // reference the system takes.
    sink.Attach(new CServiceEventSink(callback, m_search));
    return m_service->AddCallback(sink.Get());
}
