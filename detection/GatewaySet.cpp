#include "detection/GatewaySet.h"

#include <algorithm>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "detection/DetectionRules.h"
#include "detection/Gateway.h"
#include "detection/GatewayFactory.h"

namespace {

constexpr wchar_t kGatewaysKey[] = L"Gateways";
constexpr wchar_t kTypeValue[] = L"Type";

// "...\Gateways\3": the key or section of the list's entry number n.
std::wstring NumberedKey(const std::wstring& list, int n)
{
    return list + L'\\' + std::to_wstring(n);
}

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
    Clear();
}

void CGatewaySet::Clear()
{
    m_gateways.clear();
    m_kept.Clear();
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

void CGatewaySet::SetPeriodic(bool on, std::chrono::milliseconds period)
{
    m_periodic = on;
    m_period = period;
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
    Clear();
    const std::wstring base = CRegSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    for (int n = 1;; ++n) {
        CRegSection section(NumberedKey(base, n), true);
        const int type = static_cast<int>(CRegistry::ReadNumber(kTypeValue, static_cast<DWORD>(-1)));
        if (type < 0)
            break;
        std::unique_ptr<CGateway> gateway = CreateGateway(type, m_owner);
        if (gateway) {
            gateway->LoadFromRegistry();
            if (gateway->Initialize()) {
                Add(std::move(gateway));
                continue;
            }
        }
        m_kept.Add(m_gateways.size(), CKeptEntry::FromRegistry(section.GetPath()));
    }
}

bool CGatewaySet::SaveToRegistry() const
{
    const std::wstring base = CRegSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    return m_kept.Save(
        m_gateways.size(),
        [&](int number, size_t index) {
            CRegSection section(NumberedKey(base, number), true);
            return m_gateways[index]->SaveToRegistry();
        },
        [&](int number, const CKeptEntry& kept) { return kept.SaveToRegistry(NumberedKey(base, number)); });
}

void CGatewaySet::LoadFromFile(const CIniFile& file)
{
    Clear();
    const std::wstring base = CFileSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    for (int n = 1;; ++n) {
        CFileSection section(NumberedKey(base, n), true);
        const int type = file.GetInteger(kTypeValue, -1);
        if (type < 0)
            break;
        if (std::unique_ptr<CGateway> gateway = CreateGateway(type, m_owner)) {
            gateway->LoadFromFile(file);
            Add(std::move(gateway));
        } else {
            m_kept.Add(m_gateways.size(), CKeptEntry::FromFile(file, section.GetPath()));
        }
    }
}

void CGatewaySet::SaveToFile(CIniFile& file) const
{
    const std::wstring base = CFileSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    m_kept.Save(
        m_gateways.size(),
        [&](int number, size_t index) {
            CFileSection section(NumberedKey(base, number), true);
            m_gateways[index]->SaveToFile(file);
            return true;
        },
        [&](int number, const CKeptEntry& kept) {
            kept.SaveToFile(file, NumberedKey(base, number));
            return true;
        });
}
