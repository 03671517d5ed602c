/*
 * Gateway whose external address is its adapter's own local address, read live on every request
 * and recorded through SetStored. Without an owning adapter it describes itself by the device text
 * taken at construction and never yields an address.
 */
#include "detection/AdapterGateway.h"

#include "detection/AdapterConnectoid.h"

CAdapterGateway::CAdapterGateway(CAdapterConnectoid* owner) : CGateway(kAdapter, owner), m_adapter(owner)
{
    if (owner)
        SetDevice(owner->GetDescriptionText());
}

std::wstring CAdapterGateway::GetDescription() const
{
    return m_adapter ? m_adapter->GetDescription() : GetDevice();
}

bool CAdapterGateway::GetAddress(std::wstring& address)
{
    std::wstring local;
    if (m_adapter && m_adapter->GetLocalAddress(local)) {
        SetStored(true, local);
        address = std::move(local);
        return true;
    }
    SetStored(false, {});
    return false;
}
