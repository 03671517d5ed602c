#pragma once
// The dialog in which the user adds, renames, duplicates and deletes
// identities and chooses the current one.
//
// Its edits act on the profile in memory at once. Manage saves them on OK;
// on Cancel it loads the identities again from the registry, so that they
// are as they were before the dialog.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/QxDialog.h"
#include "util/UniqueHandle.h"

class CIdentity;
class CProfile;
class CQuorvex;

class CManageIdentityDlg : public CQxDialog {
public:
    // The whole command: suspends the engine, runs the dialog (on adding it
    // starts with a new identity), saves on OK, loads the identities again,
    // resumes and asks for an update of everything.
    static void Manage(CQuorvex& engine, HWND owner, bool adding);
    // Makes identity number `index` of the profile current as "Set as
    // Default" and OK of the dialog do, without the dialog.
    static void MakeCurrent(CQuorvex& engine, HWND owner, std::size_t index);

    // The dialog alone, on the profile's identities in memory.
    CManageIdentityDlg(CProfile& profile, bool adding);

    // "Identity 2", "Identity 3", ...: the first such name (counted from
    // the number of identities plus one) that no identity has.
    static std::wstring MakeNewName(const CProfile& profile);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnNotify(NMHDR& header) override;

private:
    // A change of the identities in memory (edit answers whether to keep
    // it) with the engine suspended around it; kept changes are saved.
    // Then the identities are loaded again and everything updated.
    static void Change(CQuorvex& engine, HWND owner, const std::function<bool(CProfile&)>& edit);

    void Add();
    void Remove();
    void Duplicate();
    void Properties();
    void SetAsDefault();

    // The identity's property sheet; true when confirmed.
    bool Edit(CIdentity& identity);
    void InsertRow(int row, CIdentity* identity);
    CIdentity* RowIdentity(int row) const;
    std::vector<int> SelectedRows() const;
    void RedrawRows() const;
    void UpdateButtons() const;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw) const;
    HWND List() const;

    CProfile& m_profile;
    bool m_adding;
    UniqueImageList m_images;
    UniqueGdiObject m_boldFont;
};
