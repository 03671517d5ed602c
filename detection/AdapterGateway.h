#pragma once
// The adapter's own address is the external address (no router between).
// Its result is read live from the adapter.

#include "detection/Gateway.h"

class CAdapterConnectoid;

class CAdapterGateway : public CGateway {
public:
    explicit CAdapterGateway(CAdapterConnectoid* owner);

    bool IsComplete() const override { return true; }
    bool IsLocal() const override { return true; }
    std::wstring GetDescription() const override;
    std::wstring GetAddressText() const override { return L"localhost"; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool GetAddress(std::wstring& address) override;

private:
    CAdapterConnectoid* m_adapter;
};
