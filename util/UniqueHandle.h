#pragma once
// One owning type per Win32 handle kind. Business code never closes a handle
// itself: it holds one of these, and the destructor does it.

#include <winsock2.h>  // before <windows.h>
#include <windows.h>
#include <wininet.h>
#include <commctrl.h>

#include <utility>

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : m_handle(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != Traits::Invalid(); }

    // For functions that return a handle through an out parameter.
    Handle* put() noexcept
    {
        reset();
        return &m_handle;
    }

    Handle release() noexcept { return std::exchange(m_handle, Traits::Invalid()); }

    void reset(Handle handle = Traits::Invalid()) noexcept
    {
        Handle old = std::exchange(m_handle, handle);
        if (old != Traits::Invalid())
            Traits::Close(old);
    }

private:
    Handle m_handle = Traits::Invalid();
};

namespace handle_traits {

struct Kernel {  // events, mutexes, threads, processes, tokens, mappings
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CloseHandle(h); }
};

struct File {  // CreateFile and the other functions that fail with INVALID_HANDLE_VALUE
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::CloseHandle(h); }
};

struct FindFile {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::FindClose(h); }
};

struct ChangeNotification {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::FindCloseChangeNotification(h); }
};

struct RegKey {
    using Handle = HKEY;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::RegCloseKey(h); }
};

struct Socket {
    using Handle = SOCKET;
    static Handle Invalid() noexcept { return INVALID_SOCKET; }
    static void Close(Handle h) noexcept { ::closesocket(h); }
};

struct WsaEvent {
    using Handle = WSAEVENT;
    static Handle Invalid() noexcept { return WSA_INVALID_EVENT; }
    static void Close(Handle h) noexcept { ::WSACloseEvent(h); }
};

struct Internet {
    using Handle = HINTERNET;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept
    {
        // A status callback must not run for a handle that is going away.
        ::InternetSetStatusCallbackW(h, nullptr);
        ::InternetCloseHandle(h);
    }
};

struct Window {
    using Handle = HWND;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DestroyWindow(h); }
};

struct Module {
    using Handle = HMODULE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::FreeLibrary(h); }
};

struct Icon {
    using Handle = HICON;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DestroyIcon(h); }
};

struct GdiObject {
    using Handle = HGDIOBJ;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DeleteObject(h); }
};

struct Menu {
    using Handle = HMENU;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DestroyMenu(h); }
};

struct Hook {
    using Handle = HHOOK;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::UnhookWindowsHookEx(h); }
};

struct Service {  // OpenSCManager and OpenService handles
    using Handle = SC_HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CloseServiceHandle(h); }
};

struct LocalMemory {
    using Handle = HLOCAL;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::LocalFree(h); }
};

struct ImageList {
    using Handle = HIMAGELIST;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::ImageList_Destroy(h); }
};

}  // namespace handle_traits

using UniqueKernelHandle = UniqueHandle<handle_traits::Kernel>;
using UniqueFile = UniqueHandle<handle_traits::File>;
using UniqueFindFile = UniqueHandle<handle_traits::FindFile>;
using UniqueChangeNotification = UniqueHandle<handle_traits::ChangeNotification>;
using UniqueRegKey = UniqueHandle<handle_traits::RegKey>;
using UniqueSocket = UniqueHandle<handle_traits::Socket>;
using UniqueWsaEvent = UniqueHandle<handle_traits::WsaEvent>;
using UniqueInternet = UniqueHandle<handle_traits::Internet>;
using UniqueWindow = UniqueHandle<handle_traits::Window>;
using UniqueModule = UniqueHandle<handle_traits::Module>;
using UniqueIcon = UniqueHandle<handle_traits::Icon>;
using UniqueGdiObject = UniqueHandle<handle_traits::GdiObject>;
using UniqueMenu = UniqueHandle<handle_traits::Menu>;
using UniqueHook = UniqueHandle<handle_traits::Hook>;
using UniqueServiceHandle = UniqueHandle<handle_traits::Service>;
using UniqueLocalMemory = UniqueHandle<handle_traits::LocalMemory>;
using UniqueImageList = UniqueHandle<handle_traits::ImageList>;
