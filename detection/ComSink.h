/*
 * Base for COM callback objects. QueryInterface answers only IUnknown and the one given interface.
 * An atomic count that starts at one deletes the object when Release brings it to zero.
 */
#pragma once
// A reference-counted COM object implementing one callback interface that
// the system calls (IUnknown and that interface only).

#include <windows.h>

#include <atomic>

template <typename Interface, const IID& kInterfaceId>
class CComSink : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInterfaceId)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Protected, so the object is destroyed only through Release.
    virtual ~CComSink() = default;

private:
    // Starts at one: the creator holds the first reference and must release it.
    std::atomic<ULONG> m_references{1};
};
