/*
 * Declares by hand the class and interface identifiers and the COM interfaces of the system's UPnP
 * control point, as used by the finder, device and service wrappers. Each interface derives from
 * IUnknown or IDispatch and lists pure virtual methods in the order of the system's virtual
 * tables. A call therefore goes to the slot at its position, and the names serve only the program.
 * The identifiers are passed to CoCreateInstance, QueryInterface and the sink templates to obtain
 * or offer these interfaces, so each must match the system's exactly.
 */
#pragma once
// The COM interfaces of the system's UPnP control point (upnp.dll), which
// the MinGW headers do not declare. Only the members the program calls are
// named; the others keep their places in the virtual tables.

#include <oaidl.h>
#include <windows.h>

// Forward declaration needed because the finder and the finder callback refer to devices before
// IUPnPDevice is defined.
class IUPnPDevice;
class IUPnPService;

// {E2085F28-FEB7-404A-B8E7-E659BDEAAA02}
inline constexpr CLSID kClsidUPnPDeviceFinder = {
    0xE2085F28, 0xFEB7, 0x404A, {0xB8, 0xE7, 0xE6, 0x59, 0xBD, 0xEA, 0xAA, 0x02}};
// {ADDA3D55-6F72-4319-BFF9-18600A539B10}
inline constexpr IID kIidUPnPDeviceFinder = {
    0xADDA3D55, 0x6F72, 0x4319, {0xBF, 0xF9, 0x18, 0x60, 0x0A, 0x53, 0x9B, 0x10}};
// {415A984A-88B3-49F3-92AF-0508BEDF0D6C}
inline constexpr IID kIidUPnPDeviceFinderCallback = {
    0x415A984A, 0x88B3, 0x49F3, {0x92, 0xAF, 0x05, 0x08, 0xBE, 0xDF, 0x0D, 0x6C}};
// {3D44D0D1-98C9-4889-ACD1-F9D674BF2221}
inline constexpr IID kIidUPnPDevice = {
    0x3D44D0D1, 0x98C9, 0x4889, {0xAC, 0xD1, 0xF9, 0xD6, 0x74, 0xBF, 0x22, 0x21}};
// {A295019C-DC65-47DD-90DC-7FE918A1AB44}
inline constexpr IID kIidUPnPService = {
    0xA295019C, 0xDC65, 0x47DD, {0x90, 0xDC, 0x7F, 0xE9, 0x18, 0xA1, 0xAB, 0x44}};
// {31FADCA9-AB73-464B-B67D-5C1D0F83C8B8}
inline constexpr IID kIidUPnPServiceCallback = {
    0x31FADCA9, 0xAB73, 0x464B, {0xB6, 0x7D, 0x5C, 0x1D, 0x0F, 0x83, 0xC8, 0xB8}};

// The five methods must keep this order. Removing one that looks unused would shift
// CreateAsyncFind and the rest onto the wrong slots.
class IUPnPDeviceFinder : public IDispatch {
public:
    virtual HRESULT STDMETHODCALLTYPE FindByType(BSTR typeUri, DWORD flags, IDispatch** devices) = 0;
    // The callback is passed as IUnknown. The system asks it for the finder callback interface;
    // the sink offers it under kIidUPnPDeviceFinderCallback.
    virtual HRESULT STDMETHODCALLTYPE CreateAsyncFind(BSTR typeUri, DWORD flags, IUnknown* callback,
                                                      LONG* findData) = 0;
    // Takes the handle CreateAsyncFind wrote to findData.
    virtual HRESULT STDMETHODCALLTYPE StartAsyncFind(LONG findData) = 0;
    virtual HRESULT STDMETHODCALLTYPE CancelAsyncFind(LONG findData) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindByUDN(BSTR udn, IUPnPDevice** device) = 0;
};

// Implemented by the program's sink, not by the system. findData in each call is the handle
// CreateAsyncFind returned.
class IUPnPDeviceFinderCallback : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE DeviceAdded(LONG findData, IUPnPDevice* device) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeviceRemoved(LONG findData, BSTR udn) = 0;
    virtual HRESULT STDMETHODCALLTYPE SearchComplete(LONG findData) = 0;
};

// Children and Services answer collections (IDispatch) walked through
// their enumerator (DISPID_NEWENUM).
class IUPnPDevice : public IDispatch {
public:
    // Every getter keeps its position even when unused here. Reordering or dropping one moves
    // get_HasChildren, get_Children and the later members to the wrong slots.
    virtual HRESULT STDMETHODCALLTYPE get_IsRootDevice(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RootDevice(IUPnPDevice** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ParentDevice(IUPnPDevice** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HasChildren(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Children(IDispatch** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UniqueDeviceName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Type(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PresentationURL(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ManufacturerName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ManufacturerURL(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ModelName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ModelNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Description(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ModelURL(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UPC(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SerialNumber(BSTR* value) = 0;
    // Unlike its neighbours, IconURL takes arguments, yet it must stay between the getters so that
    // get_Services keeps its slot.
    virtual HRESULT STDMETHODCALLTYPE IconURL(BSTR encodingFormat, LONG sizeX, LONG sizeY, LONG bitDepth,
                                              BSTR* url) = 0;
    // Returns a collection walked the same way as get_Children.
    virtual HRESULT STDMETHODCALLTYPE get_Services(IDispatch** value) = 0;
};

class IUPnPService : public IDispatch {
public:
    virtual HRESULT STDMETHODCALLTYPE QueryStateVariable(BSTR name, VARIANT* value) = 0;
    // inArguments holds an array of input values. outArguments receives an array of outputs, and
    // returnValue the action's own return value.
    virtual HRESULT STDMETHODCALLTYPE InvokeAction(BSTR action, VARIANT inArguments, VARIANT* outArguments,
                                                   VARIANT* returnValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ServiceTypeIdentifier(BSTR* value) = 0;
    // The callback is given as IUnknown; the service sink offers the callback interface under
    // kIidUPnPServiceCallback.
    virtual HRESULT STDMETHODCALLTYPE AddCallback(IUnknown* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Id(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LastTransportStatus(LONG* value) = 0;
};

// Implemented by the program's sink. StateVariableChanged carries the variable's name and new
// value; ServiceInstanceDied reports that the service instance is gone.
class IUPnPServiceCallback : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE StateVariableChanged(IUPnPService* service, LPCWSTR name, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE ServiceInstanceDied(IUPnPService* service) = 0;
};
