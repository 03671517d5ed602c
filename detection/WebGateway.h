#pragma once
// The built-in detection of every adapter connection whose gateway list is
// empty: the public detection pages of "scripts.cfg", asked in turn.

#include "detection/Gateway.h"

class CWebGateway : public CGateway {
public:
    explicit CWebGateway(CConnectoid* owner) : CGateway(kWeb, owner) {}

    bool IsLocal() const override { return true; }
    bool NeedsPolling() const override { return true; }
    void Detect(bool acceptPrivate, const std::wstring& exclusions) override;
    std::wstring GetDescription() const override { return L"Web"; }
    std::wstring GetAddressText() const override { return L"localhost"; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    std::wstring GetName() const override { return L"Web"; }
};
