/*
 * Drives CSystemUPnPDeviceFinder, which turns the system control point's COM interfaces into the
 * program's IQx interfaces, with hand-made COM fakes. FakeFinder records the search target and the
 * started and cancelled handles, and keeps the callback sink the finder gives it. FakeDevice and
 * FakeService form a device tree whose collections are walked through DISPID_NEWENUM and
 * IEnumVARIANT. Recorder collects what reaches the program. The tests then call the captured sinks
 * as the system would, also after the search is cancelled or the finder destroyed, and check that
 * nothing arrives then.
 */
#include "detection/SystemUPnPDeviceFinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "detection/ComSink.h"
#include "detection/IQxUPnPDeviceFinderCallback.h"
#include "detection/IQxUPnPServiceCallback.h"

using Microsoft::WRL::ComPtr;

namespace {

// COM objects standing in for the system's control point (not registered
// under Wine): reference counted, answering their own interface only.
template <typename Interface, const IID& kIid>
using Fake = CComSink<Interface, kIid>;

// The same for the dual interfaces: their IDispatch part is not used.
template <typename Interface, const IID& kIid>
class FakeDispatch : public Fake<Interface, kIid> {
public:
    // All four IDispatch methods return E_NOTIMPL; only FakeCollection overrides Invoke, and only
    // for DISPID_NEWENUM.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

// A new object held by the test's one reference.
template <typename T, typename... Arguments>
ComPtr<T> Make(Arguments&&... arguments)
{
    ComPtr<T> object;
    // Attach adopts the new object without an extra AddRef, so releasing the returned ComPtr is
    // what frees it.
    object.Attach(new T(std::forward<Arguments>(arguments)...));
    return object;
}

// The caller owns the returned BSTR and must free it with SysFreeString or VariantClear.
BSTR Text(const wchar_t* text) { return SysAllocString(text); }

class FakeEnum : public Fake<IEnumVARIANT, IID_IEnumVARIANT> {
public:
    explicit FakeEnum(std::vector<ComPtr<IUnknown>> items) : items(std::move(items)) {}
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override
    {
        *fetched = 0;
        // Exactly one element per call is served; any other count, or the end of the list, gives
        // S_FALSE with fetched left at 0.
        if (count != 1 || at >= items.size())
            return S_FALSE;
        out->vt = VT_UNKNOWN;
        // items keeps its own references; the VARIANT gets a separate one through AddRef, which
        // the caller drops with VariantClear.
        out->punkVal = items[at++].Get();
        out->punkVal->AddRef();
        *fetched = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        at = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT**) override { return E_NOTIMPL; }
    std::vector<ComPtr<IUnknown>> items;
    size_t at = 99;   // only Reset starts the walk
};

// A collection offers its items through DISPID_NEWENUM only.
class FakeCollection : public FakeDispatch<IDispatch, IID_IDispatch> {
public:
    std::vector<ComPtr<IUnknown>> items;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        if (id != DISPID_NEWENUM)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_UNKNOWN;
        // Each call hands out a fresh enumerator over a copy of items, and the VARIANT holds its
        // one reference.
        result->punkVal = static_cast<IEnumVARIANT*>(new FakeEnum(items));
        return S_OK;
    }
};

class FakeService : public FakeDispatch<IUPnPService, kIidUPnPService> {
public:
    FakeService(const wchar_t* type, std::vector<std::wstring> answer, HRESULT result = S_OK)
        : type(type), answer(std::move(answer)), result(result)
    {
    }
    HRESULT STDMETHODCALLTYPE QueryStateVariable(BSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InvokeAction(BSTR action, VARIANT in, VARIANT* out, VARIANT* returned) override
    {
        invoked = action;
        // Records whether the input was a VARIANT array with no elements, the shape the finder
        // must pass for an action without input arguments.
        inWasEmptyArray = in.vt == (VT_ARRAY | VT_VARIANT) && in.parray && in.parray->rgsabound[0].cElements == 0;
        EXPECT_TRUE(returned);
        // A failing result is returned as set; an empty answer returns result, S_OK by default,
        // with out left untouched, which the layer service uses for an answer without output
        // arguments.
        if (FAILED(result) || answer.empty())
            return result;
        // The output is a zero-based VARIANT array with one BSTR per answer string, in order.
        SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(answer.size()));
        for (LONG i = 0; i < static_cast<LONG>(answer.size()); ++i) {
            VARIANT element;
            element.vt = VT_BSTR;
            element.bstrVal = Text(answer[i].c_str());
            // SafeArrayPutElement stores a copy of the VARIANT, so the local one is cleared right
            // after.
            SafeArrayPutElement(array, &i, &element);
            VariantClear(&element);
        }
        out->vt = VT_ARRAY | VT_VARIANT;
        out->parray = array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ServiceTypeIdentifier(BSTR* value) override
    {
        *value = Text(type);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddCallback(IUnknown* callback) override
    {
        // The sink the finder registers is kept as IUPnPServiceCallback so the test can raise
        // service events on it later.
        return callback->QueryInterface(kIidUPnPServiceCallback, reinterpret_cast<void**>(events.GetAddressOf()));
    }
    HRESULT STDMETHODCALLTYPE get_Id(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_LastTransportStatus(LONG*) override { return E_NOTIMPL; }

    const wchar_t* type;
    std::vector<std::wstring> answer;
    HRESULT result;
    std::wstring invoked;
    bool inWasEmptyArray = false;
    ComPtr<IUPnPServiceCallback> events;
};

class FakeDevice : public FakeDispatch<IUPnPDevice, kIidUPnPDevice> {
public:
    explicit FakeDevice(const wchar_t* udn) : udn(udn) {}
    HRESULT STDMETHODCALLTYPE get_IsRootDevice(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RootDevice(IUPnPDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ParentDevice(IUPnPDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_HasChildren(VARIANT_BOOL* value) override
    {
        *value = children->items.empty() ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    // CopyTo adds a reference and hands the collection out as IDispatch.
    HRESULT STDMETHODCALLTYPE get_Children(IDispatch** value) override { return children.CopyTo(value); }
    HRESULT STDMETHODCALLTYPE get_UniqueDeviceName(BSTR* value) override
    {
        *value = Text(udn);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Type(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_PresentationURL(BSTR* value) override
    {
        *value = Text(L"http://192.168.1.1:80/");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ManufacturerName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ManufacturerURL(BSTR*) override { return E_NOTIMPL; }
    // ModelName fails with E_FAIL rather than E_NOTIMPL, so the test also sees a getter that fails
    // outright.
    HRESULT STDMETHODCALLTYPE get_ModelName(BSTR*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_ModelNumber(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Description(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ModelURL(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_UPC(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_SerialNumber(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IconURL(BSTR, LONG, LONG, LONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Services(IDispatch** value) override { return services.CopyTo(value); }

    const wchar_t* udn;
    ComPtr<FakeCollection> children = Make<FakeCollection>();
    ComPtr<FakeCollection> services = Make<FakeCollection>();
};

class FakeFinder : public FakeDispatch<IUPnPDeviceFinder, kIidUPnPDeviceFinder> {
public:
    HRESULT STDMETHODCALLTYPE FindByType(BSTR, DWORD, IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateAsyncFind(BSTR type, DWORD, IUnknown* sink, LONG* handle) override
    {
        target = type;
        *handle = 17;
        // The finder's sink is queried for IUPnPDeviceFinderCallback and kept, so the test can
        // call the system's callbacks directly, even after the finder is gone.
        return sink->QueryInterface(kIidUPnPDeviceFinderCallback, reinterpret_cast<void**>(callback.GetAddressOf()));
    }
    HRESULT STDMETHODCALLTYPE StartAsyncFind(LONG handle) override
    {
        started.push_back(handle);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CancelAsyncFind(LONG handle) override
    {
        cancelled.push_back(handle);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindByUDN(BSTR, IUPnPDevice**) override { return E_NOTIMPL; }

    std::wstring target;
    ComPtr<IUPnPDeviceFinderCallback> callback;
    std::vector<LONG> started, cancelled;
};

// What reaches the program through its own interfaces.
struct Recorder : IQxUPnPDeviceFinderCallback, IQxUPnPServiceCallback {
    // Every finder callback appends its handle, so handles shows how many callbacks arrived and
    // with which handle.
    void DeviceAdded(LONG handle, const std::shared_ptr<IQxUPnPDevice>& device) override
    {
        handles.push_back(handle);
        devices.push_back(device);
    }
    void DeviceRemoved(LONG handle, const std::wstring& udn) override
    {
        handles.push_back(handle);
        removed.push_back(udn);
    }
    void SearchComplete(LONG handle) override { handles.push_back(handle); }
    void StateVariableChanged(IQxUPnPService& service, const std::wstring& name, const std::wstring& value) override
    {
        // Each service event becomes "type name=value", with the type read back through the
        // program's service wrapper.
        changes.push_back(service.ServiceTypeIdentifier() + L" " + name + L"=" + value);
    }
    void ServiceInstanceDied(IQxUPnPService&) override { changes.push_back(L"died"); }

    std::vector<LONG> handles;
    std::vector<std::shared_ptr<IQxUPnPDevice>> devices;
    std::vector<std::wstring> removed, changes;
};

constexpr wchar_t kWanIp[] = L"urn:schemas-upnp-org:service:WANIPConnection:1";

VARIANT TextVariant(const wchar_t* text)
{
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = Text(text);
    return value;
}

}  // namespace

// A router as the system reports it: a root device whose embedded devices
// carry the services. The program sees the same tree through its own
// interfaces, runs the address action with an empty argument list, and
// hears the service's events until the search is cancelled.
TEST(SystemUPnPDeviceFinderTest, ReportsTheSystemsDevicesServicesAndEventsUntilCancelled)
{
    ComPtr<FakeFinder> system = Make<FakeFinder>();
    ComPtr<FakeDevice> root = Make<FakeDevice>(L"uuid:root");
    ComPtr<FakeDevice> lan = Make<FakeDevice>(L"uuid:lan");
    ComPtr<FakeDevice> wan = Make<FakeDevice>(L"uuid:wan");
    ComPtr<FakeService> layer = Make<FakeService>(L"urn:schemas-upnp-org:service:Layer3Forwarding:1", std::vector<std::wstring>{});
    // The second output string checks that all output arguments come back, in order.
    ComPtr<FakeService> address = Make<FakeService>(kWanIp, std::vector<std::wstring>{L"203.0.113.7", L"unused"});
    // Only wan carries services, layer first and address second, so the program's services[1] is
    // the address service.
    root->children->items = {lan, wan};
    wan->services->items = {layer, address};

    Recorder recorder;
    LONG handle = 0;
    {
        // The finder lives only in this block, so the late callbacks below run after its
        // destruction.
        CSystemUPnPDeviceFinder finder(system);
        ASSERT_EQ(finder.CreateAsyncFind(L"urn:schemas-upnp-org:device:InternetGatewayDevice:1", 0, &recorder, handle),
                  S_OK);
        EXPECT_EQ(handle, 17);
        EXPECT_EQ(system->target, L"urn:schemas-upnp-org:device:InternetGatewayDevice:1");
        ASSERT_EQ(finder.StartAsyncFind(handle), S_OK);
        EXPECT_EQ(system->started, std::vector<LONG>{17});

        ASSERT_TRUE(system->callback);
        // The system hands over a raw device pointer; the finder must wrap it and keep its own
        // reference.
        system->callback->DeviceAdded(17, root.Get());
        ASSERT_EQ(recorder.devices.size(), 1u);
        IQxUPnPDevice& device = *recorder.devices[0];
        EXPECT_EQ(device.UniqueDeviceName(), L"uuid:root");
        EXPECT_EQ(device.ModelName(), L"");   // a property the device cannot give is empty
        EXPECT_EQ(device.PresentationURL(), L"http://192.168.1.1:80/");
        ASSERT_TRUE(device.HasChildren());
        // Children and Services walk the collections through DISPID_NEWENUM and the enumerator.
        const auto children = device.Children();
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[0]->UniqueDeviceName(), L"uuid:lan");
        EXPECT_FALSE(children[0]->HasChildren());
        EXPECT_TRUE(children[0]->Services().empty());
        const auto services = children[1]->Services();
        ASSERT_EQ(services.size(), 2u);
        EXPECT_EQ(services[1]->ServiceTypeIdentifier(), kWanIp);

        std::vector<std::wstring> out;
        EXPECT_EQ(services[1]->InvokeAction(L"GetExternalIPAddress", out), S_OK);
        EXPECT_EQ(address->invoked, L"GetExternalIPAddress");
        EXPECT_TRUE(address->inWasEmptyArray);
        EXPECT_EQ(out, (std::vector<std::wstring>{L"203.0.113.7", L"unused"}));
        // An answer without output arguments cannot be read.
        EXPECT_EQ(services[0]->InvokeAction(L"GetExternalIPAddress", out), E_OUTOFMEMORY);
        // out still held two strings from the previous call, so the failed read must also empty
        // it.
        EXPECT_TRUE(out.empty());
        // A failing HRESULT from the service is passed through unchanged.
        address->result = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        EXPECT_EQ(services[1]->InvokeAction(L"GetExternalIPAddress", out), HRESULT_FROM_WIN32(ERROR_TIMEOUT));

        // Registering the recorder through the wrapper makes the finder give the system a sink of
        // its own, now in address->events.
        ASSERT_EQ(services[1]->AddCallback(&recorder), S_OK);
        ASSERT_TRUE(address->events);
        VARIANT changed = TextVariant(L"203.0.113.8");
        address->events->StateVariableChanged(address.Get(), L"ExternalIPAddress", changed);
        // The BSTR is freed as soon as the event returns, so the finder must copy the text it
        // passes on.
        VariantClear(&changed);
        address->events->ServiceInstanceDied(address.Get());
        EXPECT_EQ(recorder.changes,
                  (std::vector<std::wstring>{std::wstring(kWanIp) + L" ExternalIPAddress=203.0.113.8", L"died"}));

        // The UDN is freed right after the call, so the finder must copy it into the std::wstring
        // it forwards.
        BSTR udn = Text(L"uuid:root");
        system->callback->DeviceRemoved(17, udn);
        SysFreeString(udn);
        system->callback->SearchComplete(17);
        EXPECT_EQ(recorder.removed, std::vector<std::wstring>{L"uuid:root"});
        // DeviceAdded, DeviceRemoved and SearchComplete each forwarded handle 17.
        EXPECT_EQ(recorder.handles, (std::vector<LONG>{17, 17, 17}));

        // Cancelling goes to the system with the same handle.
        EXPECT_EQ(finder.CancelAsyncFind(handle), S_OK);
        EXPECT_EQ(system->cancelled, std::vector<LONG>{17});
    }

    // The system may still hold the sinks and call them: nothing reaches
    // the program any more.
    system->callback->DeviceAdded(17, root.Get());
    VARIANT late = TextVariant(L"203.0.113.9");
    address->events->StateVariableChanged(address.Get(), L"ExternalIPAddress", late);
    VariantClear(&late);
    // Neither the late device nor the late event changed the counts from before the block ended.
    EXPECT_EQ(recorder.devices.size(), 1u);
    EXPECT_EQ(recorder.changes.size(), 2u);
}

TEST(SystemUPnPDeviceFinderTest, DestroyingTheFinderCancelsTheSearchesStillRunning)
{
    ComPtr<FakeFinder> system = Make<FakeFinder>();
    Recorder recorder;
    {
        CSystemUPnPDeviceFinder finder(system);
        LONG handle = 0;
        ASSERT_EQ(finder.CreateAsyncFind(L"uuid:chosen", 0, &recorder, handle), S_OK);
        ASSERT_EQ(finder.StartAsyncFind(handle), S_OK);
    }
    // Without CancelAsyncFind, destroying the finder cancels the running search itself.
    EXPECT_EQ(system->cancelled, std::vector<LONG>{17});
    ComPtr<FakeDevice> device = Make<FakeDevice>(L"uuid:chosen");
    // The sink kept by the fake outlives the finder; a call on it must not reach the recorder.
    system->callback->DeviceAdded(17, device.Get());
    EXPECT_TRUE(recorder.devices.empty());
}
