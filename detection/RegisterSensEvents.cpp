/*
 * Registers a COM+ event-system subscription that delivers logon notifications to the owned
 * CLogonEvents object. Subscribe creates the event system once and keeps it. It then builds a
 * subscription with a fixed ID, name and event class, with the member object as subscriber, and
 * stores it. Unsubscribe removes the subscription by a query on the same fixed ID and drops the
 * event system. Unsubscribe does nothing unless Subscribe at least created the event system.
 */
#include "detection/RegisterSensEvents.h"

#include "util/Ansi.h"
#include "detection/BstrText.h"

using Microsoft::WRL::ComPtr;

namespace {

// {4E14FBA2-2E22-11D1-9964-00C04FBBB345}
constexpr CLSID kClsidEventSystem = {0x4E14FBA2, 0x2E22, 0x11D1, {0x99, 0x64, 0x00, 0xC0, 0x4F, 0xBB, 0xB3, 0x45}};
// {4E14FB9F-2E22-11D1-9964-00C04FBBB345}
constexpr IID kIidEventSystem = {0x4E14FB9F, 0x2E22, 0x11D1, {0x99, 0x64, 0x00, 0xC0, 0x4F, 0xBB, 0xB3, 0x45}};
// {7542E960-79C7-11D1-88F9-0080C7D771BF}
constexpr CLSID kClsidEventSubscription = {
    0x7542E960, 0x79C7, 0x11D1, {0x88, 0xF9, 0x00, 0x80, 0xC7, 0xD7, 0x71, 0xBF}};
// {4A6B0E15-2E38-11D1-9965-00C04FBBB345}
constexpr IID kIidEventSubscription = {0x4A6B0E15, 0x2E38, 0x11D1, {0x99, 0x65, 0x00, 0xC0, 0x4F, 0xBB, 0xB3, 0x45}};

// The same ID is stored by Subscribe and matched by Unsubscribe's removal query.
constexpr wchar_t kSubscriptionId[] = L"{CEB8B221-89C5-41a8-98CE-79B413BF150B}";
constexpr char kSubscriptionName[] = "SENS Logon Subscription";
constexpr wchar_t kLogonEventClass[] = L"{D5978630-5B9F-11D1-8DD2-00AA004ABD5E}";
constexpr wchar_t kProgId[] = L"EventSystem.EventSubscription";

}  // namespace

CRegisterSensEvents::CRegisterSensEvents(std::function<void(const std::wstring&)> log,
                                         std::function<void()> renewTrayIcon)
    : m_logonEvents(std::move(log), std::move(renewTrayIcon))
{
}

HRESULT CRegisterSensEvents::Subscribe()
{
    HRESULT result = S_OK;
    // An event system left by an earlier call is reused. It also stays set when a later step
    // fails, so Unsubscribe still attempts removal.
    if (!m_eventSystem) {
        result = CoCreateInstance(kClsidEventSystem, nullptr, CLSCTX_SERVER, kIidEventSystem,
                                  reinterpret_cast<void**>(m_eventSystem.GetAddressOf()));
        if (FAILED(result))
            return result;
    }
    ComPtr<IEventSubscription> subscription;
    result = CoCreateInstance(kClsidEventSubscription, nullptr, CLSCTX_SERVER, kIidEventSubscription,
                              reinterpret_cast<void**>(subscription.GetAddressOf()));
    if (FAILED(result))
        return result;

    const UniqueBstr id = MakeBstr(kSubscriptionId);
    const UniqueBstr name = MakeBstr(FromAnsi(kSubscriptionName));
    const UniqueBstr eventClass = MakeBstr(kLogonEventClass);
    // A BSTR that could not be allocated is reported as out of memory.
    if (!id || !name || !eventClass)
        return E_OUTOFMEMORY;
    // Stops at the first failing property; result then holds that status.
    if (FAILED(result = subscription->put_SubscriptionID(id.get())) ||
        FAILED(result = subscription->put_SubscriptionName(name.get())) ||
        FAILED(result = subscription->put_EventClassID(eventClass.get())) ||
        FAILED(result = subscription->put_SubscriberInterface(static_cast<ISensLogon*>(&m_logonEvents))))
        return result;
    const UniqueBstr progId = MakeBstr(kProgId);
    return progId ? m_eventSystem->Store(progId.get(), subscription.Get()) : E_OUTOFMEMORY;
}

HRESULT CRegisterSensEvents::Unsubscribe()
{
    if (!m_eventSystem)
        return S_OK;
    const UniqueBstr progId = MakeBstr(kProgId);
    const UniqueBstr query = MakeBstr(std::wstring(L"SubscriptionID == ") + kSubscriptionId);
    int errorIndex = 0;
    const HRESULT result =
        progId && query ? m_eventSystem->Remove(progId.get(), query.get(), &errorIndex) : E_OUTOFMEMORY;
    // Dropped whatever the removal's result, so a later Unsubscribe returns S_OK and a later
    // Subscribe creates a new event system.
    m_eventSystem.Reset();
    return result;
}
