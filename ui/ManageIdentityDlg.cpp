#include "ui/ManageIdentityDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <new>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "core/Messages.h"
#include "ui/IdentityPage.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

namespace {

constexpr int kImageWidth = 16;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Resumes the engine however the command ends.
class CSuspension {
public:
    explicit CSuspension(CQuorvex& engine) : m_engine(engine) { m_engine.Suspend(); }
    ~CSuspension() { m_engine.Resume(); }
    CSuspension(const CSuspension&) = delete;
    CSuspension& operator=(const CSuspension&) = delete;

private:
    CQuorvex& m_engine;
};

}  // namespace

void CManageIdentityDlg::Manage(CQuorvex& engine, HWND owner, bool adding)
{
    Change(engine, owner, [owner, adding](CProfile& profile) {
        CManageIdentityDlg dialog(profile, adding);
        return dialog.DoModal(owner) == IDOK;
    });
}

void CManageIdentityDlg::MakeCurrent(CQuorvex& engine, HWND owner, std::size_t index)
{
    if (index >= engine.GetProfile().GetIdentityCount())
        return;
    Change(engine, owner, [index](CProfile& profile) {
        profile.GetIdentity(index)->MakeCurrent();
        return true;
    });
}

void CManageIdentityDlg::Change(CQuorvex& engine, HWND owner, const std::function<bool(CProfile&)>& edit)
{
    {
        CSuspension suspension(engine);
        // The status rows point into the identities, which the change may
        // delete: the list stays empty until they are loaded again.
        engine.GetStatusView().ClearItems();
        CProfile& profile = engine.GetProfile();
        if (edit(profile)) {
            if (!profile.SaveIdentities())
                MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_SAVE_PROFILE_FAILED);
            try {
                profile.GetCurrentIdentity();
            } catch (const std::bad_alloc&) {
                MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_DEFAULT_IDENTITY_FAILED);
            }
        }
        // Kept changes come back as saved; dropped ones are gone. Either
        // way the status window shows the current identity and its rows
        // again.
        engine.LoadProfile();
    }
    PostMessageW(engine.GetMainWindow(), kMsgUpdateAll, 0, 0);
}

CManageIdentityDlg::CManageIdentityDlg(CProfile& profile, bool adding)
    : CQxDialog(IDD_MANAGE_IDENTITIES), m_profile(profile), m_adding(adding)
{
}

std::wstring CManageIdentityDlg::MakeNewName(const CProfile& profile)
{
    const std::wstring format = LoadResourceString(IDS_NEW_IDENTITY_NAME);
    for (size_t number = profile.GetIdentityCount() + 1;; ++number) {
        std::wstring name = FormatText(format.c_str(), static_cast<int>(number));
        if (!profile.FindIdentity(name))
            return name;
    }
}

HWND CManageIdentityDlg::List() const
{
    return Item(IDC_IDENTITY_LIST);
}

bool CManageIdentityDlg::OnInitDialog()
{
    const HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);

    RECT client{};
    GetClientRect(list, &client);
    const std::wstring title = LoadResourceString(IDS_IDENTITIES_COLUMN);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(title.c_str());
    column.cx = client.right - client.left - 5;
    ListView_InsertColumn(list, 0, &column);

    m_images.reset(ImageList_LoadImageW(GetResourceModule(), MAKEINTRESOURCEW(IDB_IDENTITIES), kImageWidth, 0,
                                        kTransparent, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    if (m_images)
        ListView_SetImageList(list, m_images.get(), LVSIL_SMALL);

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_boldFont.reset(CreateFontIndirectW(&font));

    for (size_t i = 0; i < m_profile.GetIdentityCount(); ++i)
        InsertRow(static_cast<int>(i), m_profile.GetIdentity(i));
    UpdateButtons();

    if (m_adding) {
        // Shown first: a modal dialog shows itself only once its queue is
        // empty, and Add runs a dialog of its own.
        ShowWindow(GetHwnd(), SW_SHOW);
        PostMessageW(GetHwnd(), WM_COMMAND, IDC_IDENTITY_ADD, 0);
    }
    return true;
}

bool CManageIdentityDlg::OnCommand(UINT id, UINT code, HWND control)
{
    switch (id) {
    case IDC_IDENTITY_ADD:
        Add();
        return true;
    case IDC_IDENTITY_REMOVE:
        Remove();
        return true;
    case IDC_IDENTITY_DUPLICATE:
        Duplicate();
        return true;
    case IDC_IDENTITY_PROPERTIES:
        Properties();
        return true;
    case IDC_IDENTITY_SET_DEFAULT:
        SetAsDefault();
        return true;
    default:
        return CQxDialog::OnCommand(id, code, control);
    }
}

std::optional<LRESULT> CManageIdentityDlg::OnNotify(NMHDR& header)
{
    if (header.idFrom != IDC_IDENTITY_LIST)
        return std::nullopt;
    switch (header.code) {
    case LVN_ITEMCHANGED:
        UpdateButtons();
        return 0;
    case NM_DBLCLK:
        SetAsDefault();
        return 0;
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    default:
        return std::nullopt;
    }
}

LRESULT CManageIdentityDlg::OnCustomDraw(NMLVCUSTOMDRAW& draw) const
{
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && m_boldFont) {
        const auto* identity = reinterpret_cast<const CIdentity*>(draw.nmcd.lItemlParam);
        if (identity && identity == m_profile.GetCurrent()) {
            SelectObject(draw.nmcd.hdc, m_boldFont.get());
            return CDRF_NEWFONT;
        }
    }
    return CDRF_DODEFAULT;
}

void CManageIdentityDlg::Add()
{
    try {
        auto identity = std::make_unique<CIdentity>(&m_profile, MakeNewName(m_profile));
        identity->CreateLists();
        if (!Edit(*identity))
            return;
        CIdentity* added = static_cast<CIdentity*>(m_profile.AppendChild(std::move(identity)));
        InsertRow(static_cast<int>(m_profile.GetIdentityCount()) - 1, added);
        if (!m_profile.GetCurrent())
            m_profile.GetIdentity(0)->MakeCurrent();
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
    }
    RedrawRows();
}

void CManageIdentityDlg::Remove()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() ||
        MessageBoxFmt(GetHwnd(), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_DELETE_IDENTITIES) != IDYES)
        return;

    // The identities in row order before, to find the one above the
    // current identity's former row.
    const int count = ListView_GetItemCount(List());
    std::vector<CIdentity*> before;
    for (int row = 0; row < count; ++row)
        before.push_back(RowIdentity(row));
    const CIdentity* current = m_profile.GetCurrent();
    int currentRow = -1;

    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        CIdentity* identity = before[static_cast<size_t>(*row)];
        if (identity == current)
            currentRow = *row;
        ListView_DeleteItem(List(), *row);
        identity->OnDelete();
        m_profile.RemoveChild(identity);   // deleted here
        before[static_cast<size_t>(*row)] = nullptr;
    }

    if (currentRow >= 0 && m_profile.GetIdentityCount() > 0) {
        CIdentity* next = nullptr;
        for (int row = currentRow - 1; row >= 0 && !next; --row)
            next = before[static_cast<size_t>(row)];
        if (!next)
            next = RowIdentity(0);
        next->MakeCurrent();
    }
    RedrawRows();
    UpdateButtons();
}

void CManageIdentityDlg::Duplicate()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    try {
        CIdentity* copy = m_profile.DuplicateIdentity(*RowIdentity(rows.front()));
        InsertRow(static_cast<int>(m_profile.GetIdentityCount()) - 1, copy);
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
    }
}

void CManageIdentityDlg::Properties()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const int row = rows.front();
    CIdentity* identity = RowIdentity(row);
    if (!Edit(*identity))
        return;
    const std::wstring name = identity->GetName();
    ListView_SetItemText(List(), row, 0, const_cast<wchar_t*>(name.c_str()));
}

void CManageIdentityDlg::SetAsDefault()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    RowIdentity(rows.front())->MakeCurrent();
    RedrawRows();
}

bool CManageIdentityDlg::Edit(CIdentity& identity)
{
    return CIdentityPage::Edit(identity, GetHwnd());
}

void CManageIdentityDlg::InsertRow(int row, CIdentity* identity)
{
    const std::wstring name = identity->GetName();
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(name.c_str());
    item.iImage = identity->GetImage();
    item.lParam = reinterpret_cast<LPARAM>(identity);
    ListView_InsertItem(List(), &item);
}

CIdentity* CManageIdentityDlg::RowIdentity(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ListView_GetItem(List(), &item);
    return reinterpret_cast<CIdentity*>(item.lParam);
}

std::vector<int> CManageIdentityDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = ListView_GetNextItem(List(), -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(List(), row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CManageIdentityDlg::RedrawRows() const
{
    InvalidateRect(List(), nullptr, TRUE);
}

void CManageIdentityDlg::UpdateButtons() const
{
    const BOOL selected = ListView_GetSelectedCount(List()) > 0;
    for (int id : {IDC_IDENTITY_REMOVE, IDC_IDENTITY_DUPLICATE, IDC_IDENTITY_PROPERTIES, IDC_IDENTITY_SET_DEFAULT})
        EnableWindow(Item(id), selected);
    // A button that lost its enabling must not keep the keyboard.
    const HWND focus = GetFocus();
    if (focus && GetParent(focus) == GetHwnd() && !IsWindowEnabled(focus))
        SendMessageW(GetHwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(List()), TRUE);
}
