#include "detection/GatewaySet.h"

#include <algorithm>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "detection/DetectionRules.h"
#include "detection/Gateway.h"
#include "detection/GatewayFactory.h"
#include "core/resource.h"
#include "util/MessageBoxes.h"

namespace {

constexpr wchar_t kGatewaysKey[] = L"Gateways";
constexpr wchar_t kTypeValue[] = L"Type";

}  // namespace

CGatewaySet::CGatewaySet(CAdapterConnectoid* owner) : m_owner(owner) {}

CGatewaySet::~CGatewaySet()
{
    Close();
}

bool CGatewaySet::Create()
{
    // The built-in web detection arrives with the detection scripts; until
    // then an adapter without gateways finds no external address.
    return true;
}

void CGatewaySet::Close()
{
    m_builtIn.reset();
    m_gateways.clear();
}

void CGatewaySet::Suspend(bool suspend)
{
    for (const auto& gateway : m_gateways)
        if (gateway->IsEnabled())
            gateway->Suspend(suspend);
}

bool CGatewaySet::NeedsPolling() const
{
    if (m_gateways.empty())
        return m_builtIn != nullptr;
    return std::any_of(m_gateways.begin(), m_gateways.end(),
                       [](const auto& gateway) { return gateway->IsEnabled() && gateway->NeedsPolling(); });
}

bool CGatewaySet::AllLocal() const
{
    return !m_gateways.empty() &&
           std::all_of(m_gateways.begin(), m_gateways.end(), [](const auto& gateway) { return gateway->IsLocal(); });
}

bool CGatewaySet::GetAddress(std::wstring& address)
{
    std::wstring found;
    bool have = false;
    if (m_gateways.empty()) {
        have = m_builtIn && m_builtIn->GetAddress(found);
    } else {
        for (const auto& gateway : m_gateways)
            if (gateway->IsEnabled() && gateway->GetAddress(found)) {
                have = true;
                break;
            }
    }
    if (!have || !detection_rules::IsAcceptable(found, m_acceptPrivate, m_exclusions))
        return false;
    address = std::move(found);
    return true;
}

void CGatewaySet::SetParameters(bool acceptPrivate, std::wstring exclusions)
{
    m_acceptPrivate = acceptPrivate;
    m_exclusions = std::move(exclusions);
}

void CGatewaySet::SetPeriodic(bool on, int periodMs)
{
    m_periodic = on;
    m_period = periodMs;
}

void CGatewaySet::Add(std::unique_ptr<CGateway> gateway)
{
    gateway->SetInSet(true);
    m_gateways.push_back(std::move(gateway));
}

void CGatewaySet::SetBuiltIn(std::unique_ptr<CGateway> gateway)
{
    m_builtIn = std::move(gateway);
}

void CGatewaySet::LoadFromRegistry()
{
    m_gateways.clear();
    const std::wstring base = CRegSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    for (int n = 1;; ++n) {
        CRegSection section(base + L'\\' + std::to_wstring(n), true);
        const int type = static_cast<int>(CRegistry::ReadNumber(kTypeValue, static_cast<DWORD>(-1)));
        if (type < 0)
            break;
        std::unique_ptr<CGateway> gateway = CreateGateway(type, m_owner);
        if (!gateway) {
            MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
            break;
        }
        gateway->LoadFromRegistry();
        if (gateway->Initialize())
            Add(std::move(gateway));
    }
}

bool CGatewaySet::SaveToRegistry() const
{
    const std::wstring base = CRegSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    bool ok = true;
    for (size_t i = 0; i < m_gateways.size(); ++i) {
        CRegSection section(base + L'\\' + std::to_wstring(i + 1), true);
        ok = m_gateways[i]->SaveToRegistry() && ok;
    }
    return ok;
}

void CGatewaySet::LoadFromFile(const CIniFile& file)
{
    m_gateways.clear();
    const std::wstring base = CFileSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    for (int n = 1;; ++n) {
        CFileSection section(base + L'\\' + std::to_wstring(n), true);
        const int type = file.GetInteger(kTypeValue, -1);
        if (type < 0)
            break;
        std::unique_ptr<CGateway> gateway = CreateGateway(type, m_owner);
        if (!gateway) {
            MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
            break;
        }
        gateway->LoadFromFile(file);
        Add(std::move(gateway));
    }
}

void CGatewaySet::SaveToFile(CIniFile& file) const
{
    const std::wstring base = CFileSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    for (size_t i = 0; i < m_gateways.size(); ++i) {
        CFileSection section(base + L'\\' + std::to_wstring(i + 1), true);
        m_gateways[i]->SaveToFile(file);
    }
}
