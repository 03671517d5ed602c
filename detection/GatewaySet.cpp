/*
 * Owns an adapter's gateways and its built-in web detection, runs the periodic detection thread
 * and saves the list. StartThread runs ThreadLoop, which calls DetectOnce, then waits for the
 * period or for m_stop. Every change to what that thread reads goes through WhilePaused, which
 * joins the thread first, so the thread reads these fields without a lock. Saved entries are
 * numbered from 1 under "Gateways"; entries that cannot be loaded go to m_kept with their
 * position, so saving writes them back in the same place.
 */
#include "detection/GatewaySet.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "detection/DetectionRules.h"
#include "detection/Gateway.h"
#include "detection/GatewayFactory.h"
#include "detection/WebDetection.h"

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
    // The thread is joined before any gateway is destroyed, because ThreadLoop uses them through
    // this.
    StopThread();
    Close();
}

bool CGatewaySet::Create()
{
    // Calling Create again keeps the existing built-in gateway.
    if (!m_builtIn) {
        try {
            m_builtIn = CreateGateway(CGateway::kWeb, m_owner);
        } catch (const std::bad_alloc&) {
            // An allocation failure becomes false instead of an exception.
            return false;
        }
    }
    return m_builtIn != nullptr;
}

void CGatewaySet::Close()
{
    StopThread();
    // Without the built-in gateway, an empty list has nothing to poll or answer until Create runs
    // again.
    m_builtIn.reset();
    Clear();
}

void CGatewaySet::Clear()
{
    StopThread();
    m_gateways.clear();
    // Kept entries are forgotten too, so a reload starts from nothing.
    m_kept.Clear();
}

void CGatewaySet::Suspend(bool suspend)
{
    // Only enabled listed gateways are told below; the built-in gateway is not.
    if (suspend)
        StopThread();
    else
        StartThread();
    for (const auto& gateway : m_gateways)
        if (gateway->IsEnabled())
            gateway->Suspend(suspend);
}

bool CGatewaySet::StartThread()
{
    if (!m_periodic || !m_owner)
        return false;
    if (!NeedsPolling() || m_thread.joinable())
        return true;
    // The event may still be set by the last StopThread; without a reset the new loop would end
    // after its first pass.
    m_stop.Reset();
    try {
        m_thread = std::thread([this] { ThreadLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CGatewaySet::StopThread()
{
    if (!m_thread.joinable())
        return;
    m_stop.Set();
    m_thread.join();
}

void CGatewaySet::ThreadLoop()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    // The period is at most a DWORD of milliseconds; a negative one (not
    // set yet) waits until stopped.
    const DWORD wait =
        m_period.count() < 0 ? INFINITE : static_cast<DWORD>(std::min<long long>(m_period.count(), INFINITE - 1));
    // Detection runs once at once, then after each wait; a set stop event ends the loop. Example:
    // a period of 30000 ms waits 30000 ms; a negative period detects once and then waits only for
    // stop; a huge period is cut to INFINITE - 1 so it never means forever.
    do {
        DetectOnce();
    } while (!m_stop.IsCancelled() && WaitForSingleObject(m_stop.Handle(), wait) == WAIT_TIMEOUT);
}

void CGatewaySet::DetectOnce()
{
    // The built-in gateway is used only for an empty list; a list whose gateways are all disabled
    // detects nothing.
    if (m_gateways.empty()) {
        if (m_builtIn)
            m_builtIn->Detect(m_acceptPrivate, m_exclusions);
        return;
    }
    for (const auto& gateway : m_gateways)
        if (gateway->IsEnabled() && gateway->NeedsPolling())
            gateway->Detect(m_acceptPrivate, m_exclusions);
}

bool CGatewaySet::NeedsPolling() const
{
    // Matches DetectOnce, so a thread is started only when a pass would do something.
    if (m_gateways.empty())
        return m_builtIn != nullptr;
    return std::any_of(m_gateways.begin(), m_gateways.end(),
                       [](const auto& gateway) { return gateway->IsEnabled() && gateway->NeedsPolling(); });
}

bool CGatewaySet::AllLocal() const
{
    std::vector<CGateway*> gateways;
    for (const auto& gateway : m_gateways)
        gateways.push_back(gateway.get());
    return AllLocal(gateways);
}

bool CGatewaySet::AllLocal(const std::vector<CGateway*>& gateways)
{
    // An empty list is not "all local".
    return !gateways.empty() &&
           std::all_of(gateways.begin(), gateways.end(), [](const CGateway* gateway) { return gateway->IsLocal(); });
}

bool CGatewaySet::GetAddress(std::wstring& address)
{
    std::wstring found;
    bool have = false;
    if (m_gateways.empty()) {
        have = m_builtIn && m_builtIn->GetAddress(found);
    } else {
        // The first enabled gateway with a valid result decides, in list order; if IsAcceptable
        // then rejects its address, later gateways are not tried.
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

template <typename Change>
void CGatewaySet::WhilePaused(Change change)
{
    // StopThread joins, so the change below runs with no thread reading; the thread restarts only
    // if it ran, and StartThread may still decline under the new settings.
    const bool running = m_thread.joinable();
    StopThread();
    change();
    if (running)
        StartThread();
}

void CGatewaySet::SetParameters(bool acceptPrivate, std::wstring exclusions)
{
    WhilePaused([&] {
        m_acceptPrivate = acceptPrivate;
        m_exclusions = std::move(exclusions);
    });
}

void CGatewaySet::SetPeriodic(bool on, std::chrono::milliseconds period)
{
    WhilePaused([&] {
        m_periodic = on;
        m_period = period;
    });
}

void CGatewaySet::Add(std::unique_ptr<CGateway> gateway)
{
    WhilePaused([&] {
        gateway->SetInSet(true);
        m_gateways.push_back(std::move(gateway));
    });
}

std::vector<std::unique_ptr<CGateway>> CGatewaySet::Replace(std::vector<std::unique_ptr<CGateway>> gateways)
{
    WhilePaused([&] {
        for (const auto& gateway : gateways)
            gateway->SetInSet(true);
        // After the swap, gateways holds the former list, which goes back to the caller.
        m_gateways.swap(gateways);
    });
    return gateways;
}

std::vector<std::unique_ptr<CGateway>> CGatewaySet::Replace(const std::vector<CGateway*>& rows,
                                                            std::vector<std::unique_ptr<CGateway>> added)
{
    WhilePaused([&] {
        // The current gateways join added so a row may name either; each row then moves its
        // gateway out in row order. A row naming neither, or a gateway already taken by an earlier
        // row, is skipped.
        for (auto& gateway : m_gateways)
            added.push_back(std::move(gateway));
        m_gateways.clear();
        for (CGateway* row : rows) {
            const auto found = std::find_if(added.begin(), added.end(),
                                            [row](const auto& gateway) { return gateway.get() == row; });
            if (found == added.end())
                continue;
            (*found)->SetInSet(true);
            m_gateways.push_back(std::move(*found));
            added.erase(found);
        }
    });
    // Leftovers leave the set and belong to the caller.
    for (const auto& gateway : added)
        gateway->SetInSet(false);
    return added;
}

bool CGatewaySet::TestDetection(const std::vector<CGateway*>& listed, bool acceptPrivate, std::wstring exclusions,
                                const std::function<void(const std::function<void()>&)>& runPass,
                                const std::function<bool()>& haveLocalAddress, std::wstring& address)
{
    // With no owner, StartThread refuses, so the only detection is the pass given to runPass;
    // Create supplies a built-in gateway for an empty listing.
    CGatewaySet test(nullptr);
    test.SetParameters(acceptPrivate, std::move(exclusions));
    if (!test.Create())
        return false;
    // The set borrows the listed gateways: it hands them back, as they
    // were, however the test ends.
    std::vector<bool> inSet;
    for (CGateway* gateway : listed) {
        inSet.push_back(gateway->IsInSet());
        // The unique_ptrs adopt gateways they do not own; release is declared after test, so its
        // destructor runs first and releases them before test's destructor could delete them.
        test.m_gateways.emplace_back(gateway);
    }
    struct Release {
        CGatewaySet& set;
        const std::vector<CGateway*>& listed;
        const std::vector<bool>& inSet;
        ~Release()
        {
            for (auto& gateway : set.m_gateways)
                gateway.release();
            set.m_gateways.clear();
            for (size_t i = 0; i < listed.size(); ++i)
                listed[i]->SetInSet(inSet[i]);
        }
    } release{test, listed, inSet};

    // Clears a cancel left on the shared web detection so it does not stop this pass at once.
    CWebDetection::Get().SetCancelled(false);
    if (test.NeedsPolling())
        runPass([&test] { test.DetectOnce(); });
    // Without a local address the answer is false, and no address is read.
    return haveLocalAddress() && test.GetAddress(address);
}

void CGatewaySet::SetBuiltIn(std::unique_ptr<CGateway> gateway)
{
    // Goes through WhilePaused because the thread reads m_builtIn when the list is empty.
    WhilePaused([&] { m_builtIn = std::move(gateway); });
}

void CGatewaySet::LoadFromRegistry()
{
    Clear();
    const std::wstring base = CRegSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    // The first number with no Type (read as -1) ends the list, so a gap hides any later entries.
    for (int n = 1;; ++n) {
        // The reads that follow name no key, so they depend on the section opened here for this
        // entry.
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
        // Position is the count of gateways loaded so far. Example: entry 1 loads, 2 has an
        // unknown type, 3 loads: the kept entry sits at position 1 and is saved again as number 2.
        m_kept.Add(m_gateways.size(), CKeptEntry::FromRegistry(section.GetPath()));
    }
}

bool CGatewaySet::SaveToRegistry() const
{
    const std::wstring base = CRegSection::GetCurrentPath() + L'\\' + kGatewaysKey;
    // m_kept merges the live gateways with the kept entries by their recorded positions and
    // numbers them; the first callback writes the live gateway at index, the second a kept entry.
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
        // Unlike the registry load, no Initialize is called here, and every known type is added.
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
            // SaveToFile reports nothing, so a file write always counts as success.
            m_gateways[index]->SaveToFile(file);
            return true;
        },
        [&](int number, const CKeptEntry& kept) {
            kept.SaveToFile(file, NumberedKey(base, number));
            return true;
        });
}
