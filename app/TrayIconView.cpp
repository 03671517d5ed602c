/*
 * Provides a base tray icon that keeps the tooltip, the frames and whether the icon is allowed,
 * logging what a real icon would show. Update allows balloons and Remove forbids them. Sounds are
 * played for real through PlaySoundW.
 */
#include "app/TrayIconView.h"

#include "app/QxLogFile.h"

#include <mmsystem.h>

using Severity = CQxLogFile::Severity;

void CTrayIconView::SetTooltip(const std::wstring& tooltip)
{
    m_tooltip = tooltip;
}

void CTrayIconView::SetIcons(const std::vector<unsigned>& iconIds)
{
    m_icons = iconIds;
}

bool CTrayIconView::Update()
{
    // Update allows the icon even though nothing is drawn here, so balloons after the first Update
    // reach the log.
    m_allowed = true;
    // An empty frame list is logged as icon 0.
    QxLog().Write(Severity::Debug, L"Tray icon %u: %s", m_icons.empty() ? 0u : m_icons.front(),
                  m_tooltip.c_str());
    return true;
}

void CTrayIconView::Remove()
{
    m_allowed = false;
    QxLog().Write(Severity::Debug, L"Tray icon removed");
}

void CTrayIconView::ShowBalloon(const std::wstring& title, const std::wstring& text)
{
    if (!m_allowed)
        return;
    QxLog().Write(Severity::Debug, L"Balloon %s: %s", title.c_str(), text.c_str());
}

void CTrayIconView::ShowErrorBalloon(const std::wstring& title, const std::wstring& text, int helpAnchor, unsigned)
{
    if (!m_allowed)
        return;
    QxLog().Write(Severity::Debug, L"Error balloon %s: %s (#%d)", title.c_str(), text.c_str(), helpAnchor);
}

void CTrayIconView::PlaySoundEvent(const wchar_t* name, bool repeat)
{
    QxLog().Write(Severity::Debug, L"Sound %s", name);
    // SND_APPLICATION | SND_ALIAS resolves the names registered by CSoundEvents; SND_NODEFAULT
    // plays nothing when the user gave the event no sound; SND_ASYNC returns at once, and a later
    // sound stops a looping one.
    DWORD flags = SND_APPLICATION | SND_ALIAS | SND_ASYNC | SND_NODEFAULT;
    if (repeat)
        flags |= SND_LOOP;
    PlaySoundW(name, nullptr, flags);
}
