/*
 * Wraps one device found by the system's UPnP finder as the program's device interface. The text
 * properties go through one member-pointer helper that reads a BSTR getter. Children and Services
 * walk the COM collections the device returns and wrap each item in a new object. Every wrapper
 * made here, children and services included, shares the search state this device was built with,
 * so event sinks later added on a found service fall silent when that search ends.
 */
#include "detection/SystemUPnPDevice.h"

#include <functional>

#include "detection/BstrText.h"
#include "detection/SystemUPnPService.h"

using Microsoft::WRL::ComPtr;

namespace {

// Each item of a collection that offers the interface iid, through the
// collection's enumerator (reset, then one item at a time).
void ForEachItem(IDispatch* collection, const IID& iid, const std::function<void(IUnknown*)>& visit)
{
    // A null collection yields no visits, even when the getter that produced it reported success.
    if (!collection)
        return;
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    // The enumerator is the collection's DISPID_NEWENUM property, fetched through
    // IDispatch::Invoke with no arguments; any failure means no items.
    if (FAILED(collection->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                  &result, nullptr, nullptr))) {
        return;
    }
    ComPtr<IEnumVARIANT> items;
    // The enumerator may arrive as VT_UNKNOWN or VT_DISPATCH. The variant is cleared right after
    // the query, dropping its own reference while items keeps one.
    if ((result.vt == VT_UNKNOWN || result.vt == VT_DISPATCH) && result.punkVal)
        result.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.GetAddressOf()));
    VariantClear(&result);
    if (!items)
        return;
    items->Reset();
    for (;;) {
        VARIANT item;
        VariantInit(&item);
        ULONG fetched = 0;
        // Anything but exactly one fetched item ends the walk, so an error partway through keeps
        // the items already visited.
        if (items->Next(1, &item, &fetched) != S_OK || fetched != 1) {
            VariantClear(&item);
            return;
        }
        // Items that are not objects, or that lack the interface iid, are skipped. visit receives
        // a pointer held by wanted, valid only during the call.
        if ((item.vt == VT_UNKNOWN || item.vt == VT_DISPATCH) && item.punkVal) {
            ComPtr<IUnknown> wanted;
            if (SUCCEEDED(item.punkVal->QueryInterface(iid, reinterpret_cast<void**>(wanted.GetAddressOf()))))
                visit(wanted.Get());
        }
        VariantClear(&item);
    }
}

}  // namespace

CSystemUPnPDevice::CSystemUPnPDevice(ComPtr<IUPnPDevice> device, std::shared_ptr<CSystemUPnPFindState> search)
    : m_device(std::move(device)), m_search(std::move(search))
{
}

// Calls the given getter through a member pointer. A failed call gives empty text, so an
// unreadable property looks the same as an empty one.
std::wstring CSystemUPnPDevice::Text(HRESULT (STDMETHODCALLTYPE IUPnPDevice::*property)(BSTR*)) const
{
    BSTR text = nullptr;
    return SUCCEEDED((m_device.Get()->*property)(&text)) ? TakeBstr(text) : std::wstring();
}

std::wstring CSystemUPnPDevice::UniqueDeviceName() const { return Text(&IUPnPDevice::get_UniqueDeviceName); }
std::wstring CSystemUPnPDevice::ModelName() const { return Text(&IUPnPDevice::get_ModelName); }
std::wstring CSystemUPnPDevice::PresentationURL() const { return Text(&IUPnPDevice::get_PresentationURL); }

bool CSystemUPnPDevice::HasChildren() const
{
    VARIANT_BOOL children = VARIANT_FALSE;
    return SUCCEEDED(m_device->get_HasChildren(&children)) && children != VARIANT_FALSE;
}

std::vector<std::shared_ptr<IQxUPnPDevice>> CSystemUPnPDevice::Children() const
{
    std::vector<std::shared_ptr<IQxUPnPDevice>> children;
    ComPtr<IDispatch> collection;
    if (SUCCEEDED(m_device->get_Children(collection.GetAddressOf()))) {
        ForEachItem(collection.Get(), kIidUPnPDevice, [&](IUnknown* child) {
            // The static_cast holds because ForEachItem passes the pointer it obtained for
            // kIidUPnPDevice. The ComPtr parameter takes its own reference to the child.
            children.push_back(std::make_shared<CSystemUPnPDevice>(static_cast<IUPnPDevice*>(child), m_search));
        });
    }
    return children;
}

std::vector<std::shared_ptr<IQxUPnPService>> CSystemUPnPDevice::Services() const
{
    std::vector<std::shared_ptr<IQxUPnPService>> services;
    ComPtr<IDispatch> collection;
    if (SUCCEEDED(m_device->get_Services(collection.GetAddressOf()))) {
        ForEachItem(collection.Get(), kIidUPnPService, [&](IUnknown* service) {
            // Same pattern as Children, using the interface obtained for kIidUPnPService.
            services.push_back(std::make_shared<CSystemUPnPService>(static_cast<IUPnPService*>(service), m_search));
        });
    }
    return services;
}
