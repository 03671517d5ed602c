/*
 * Opens the system's properties sheet for one network connection by walking the shell namespace.
 * The desktop folder parses the folder's parsing name into an item list, binds to that folder and
 * enumerates its items. Each item's display name is compared with the wanted name, ignoring case.
 * The first match has its list joined to the folder's and gets the "properties" verb. The result
 * is true once enumeration has started, whether or not a match was found, and the outcome of
 * ShellExecuteExW is not checked.
 */
#include "detection/NetworkConnectionsFolder.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <memory>
#include <string>

namespace {

// The folder's parsing name.
constexpr wchar_t kFolder[] = L"::{7007ACC7-3202-11D1-AAD2-00805FC1270E}";

// Deleter for COM pointers held in std::unique_ptr, so each early return releases what was
// obtained so far.
struct Release {
    void operator()(IUnknown* object) const
    {
        if (object)
            object->Release();
    }
};
// Item lists handed out by the shell are freed with the COM task allocator.
struct FreeIdList {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using IdList = std::unique_ptr<ITEMIDLIST, FreeIdList>;

}  // namespace

bool CNetworkConnectionsFolder::ShowProperties(std::wstring_view connectionName)
{
    IShellFolder* desktopObject = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktopObject)) || !desktopObject)
        return false;
    const std::unique_ptr<IShellFolder, Release> desktop(desktopObject);
    ITEMIDLIST* folderList = nullptr;
    // ParseDisplayName takes a non-const string, so the constant is copied into a writable buffer.
    std::wstring parsingName = kFolder;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, parsingName.data(), nullptr, &folderList, nullptr)) ||
        !folderList)
        return false;
    const IdList folderId(folderList);
    IShellFolder* folderObject = nullptr;
    if (FAILED(desktop->BindToObject(folderId.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folderObject))) ||
        !folderObject)
        return false;
    const std::unique_ptr<IShellFolder, Release> folder(folderObject);
    IEnumIDList* itemsObject = nullptr;
    // Compared with S_OK rather than FAILED, since a success code other than S_OK may come with no
    // enumerator.
    if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &itemsObject) != S_OK || !itemsObject)
        return false;
    const std::unique_ptr<IEnumIDList, Release> items(itemsObject);

    const std::wstring wanted(connectionName);
    for (;;) {
        ITEMIDLIST* child = nullptr;
        ULONG fetched = 0;
        // The end of the list, or a failed fetch, ends the search; the folder was listed, so the
        // result is true.
        if (items->Next(1, &child, &fetched) != S_OK || !child)
            return true;
        const IdList childId(child);
        STRRET name{};
        wchar_t text[MAX_PATH] = L"";
        // Items whose display name cannot be read are skipped like non-matching ones.
        if (FAILED(folder->GetDisplayNameOf(childId.get(), SHGDN_NORMAL, &name)) ||
            FAILED(StrRetToBufW(&name, childId.get(), text, MAX_PATH)) || lstrcmpiW(text, wanted.c_str()) != 0)
            continue;
        // The child's list is relative to the folder, so it is joined to the folder's list
        // (relative to the desktop) before being passed in lpIDList.
        const IdList full(ILCombine(folderId.get(), childId.get()));
        SHELLEXECUTEINFOW execute{};
        execute.cbSize = sizeof execute;
        execute.fMask = SEE_MASK_INVOKEIDLIST;
        execute.lpVerb = L"properties";
        execute.lpIDList = full.get();
        execute.nShow = SW_SHOWNORMAL;
        ShellExecuteExW(&execute);
        return true;
    }
}
