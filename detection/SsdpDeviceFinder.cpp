/*
 * Hands out numbered searches and keeps them in a handle map guarded by a mutex. CreateAsyncFind
 * builds a search, StartAsyncFind launches its thread, and CancelAsyncFind removes and stops it.
 * Stopping a search waits for its thread, so every Stop call here runs after the lock is released.
 * A search cancelled from its own thread is parked in the retired list until a later cancel or the
 * destructor can join it.
 */
#include "detection/SsdpDeviceFinder.h"

#include <atomic>

#include "detection/SsdpSearch.h"
#include "util/Utf.h"

namespace {

// Unique across finders, so that a callback shared by two searches can tell them apart.
std::atomic<LONG> g_nextHandle{1};

}  // namespace

CSsdpDeviceFinder::~CSsdpDeviceFinder()
{
    std::map<LONG, std::shared_ptr<CSsdpSearch>> searches;
    std::vector<std::shared_ptr<CSsdpSearch>> retired;
    {
        std::lock_guard guard(m_lock);
        // Both containers are swapped out under the lock, so the joins in Stop happen without
        // holding it.
        searches.swap(m_searches);
        retired.swap(m_retired);
    }
    for (auto& [handle, search] : searches)
        search->Stop();
    for (auto& search : retired)
        search->Stop();
}

HRESULT CSsdpDeviceFinder::CreateAsyncFind(const std::wstring& target, DWORD /*flags*/,
                                           IQxUPnPDeviceFinderCallback* callback, LONG& findHandle)
{
    if (!callback || target.empty())
        return E_INVALIDARG;
    // Taken before the lock; the atomic counter alone keeps handles distinct across finders.
    findHandle = g_nextHandle++;
    auto search = std::make_shared<CSsdpSearch>(findHandle, utf::ToUtf8(target), callback);
    std::lock_guard guard(m_lock);
    m_searches.emplace(findHandle, std::move(search));
    return S_OK;
}

HRESULT CSsdpDeviceFinder::StartAsyncFind(LONG findHandle)
{
    std::shared_ptr<CSsdpSearch> search;
    {
        std::lock_guard guard(m_lock);
        const auto it = m_searches.find(findHandle);
        if (it == m_searches.end())
            return E_INVALIDARG;
        search = it->second;
    }
    return search->Start();
}

HRESULT CSsdpDeviceFinder::CancelAsyncFind(LONG findHandle)
{
    std::shared_ptr<CSsdpSearch> search;
    std::vector<std::shared_ptr<CSsdpSearch>> done;  // waited for outside the lock
    {
        std::lock_guard guard(m_lock);
        const auto it = m_searches.find(findHandle);
        if (it == m_searches.end())
            return E_INVALIDARG;
        search = std::move(it->second);
        m_searches.erase(it);
        // A search cancelled from its own callback is kept until its
        // thread can be waited for.
        for (auto& retired : m_retired) {
            // A retired search whose thread is not the current one can now be joined, so it moves
            // to the list that is stopped outside the lock.
            if (!retired->IsOwnThread())
                done.push_back(std::move(retired));
        }
        // The entries moved out above are left null, so this compacts the list down to searches
        // that still cannot be joined from here.
        std::erase(m_retired, nullptr);
        // Stop would not join when called on the search's own thread, so that search is kept so
        // that a later call can wait for it.
        if (search->IsOwnThread())
            m_retired.push_back(search);
    }
    search->Stop();
    for (const auto& retired : done)
        retired->Stop();
    return S_OK;
}
