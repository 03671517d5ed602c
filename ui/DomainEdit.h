#pragma once
// An edit box for host and domain names: typed characters that cannot be
// part of a name are dropped. The down-arrow key can be handed to a
// function (the domain box laid over a domain list selects the next entry).

#include <windows.h>

#include <functional>

class CDomainEdit {
public:
    CDomainEdit() = default;
    CDomainEdit(const CDomainEdit&) = delete;
    CDomainEdit& operator=(const CDomainEdit&) = delete;
    ~CDomainEdit();

    bool Attach(HWND edit);
    void Detach();
    HWND GetHwnd() const { return m_window; }
    void SetOnDownKey(std::function<void()> onDown) { m_onDown = std::move(onDown); }

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

    HWND m_window = nullptr;
    std::function<void()> m_onDown;
};
