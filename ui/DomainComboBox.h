#pragma once
// The domain list of a host page: a drop-down list of the service's
// domains, sorted, with the entry of the user's own domain first. While
// that entry is selected, a domain box laid over the list's text takes the
// domain the user types (it keeps its text while another entry is chosen).

#include <windows.h>

#include <string>
#include <vector>

#include "ddns/Domain.h"
#include "ui/DomainEdit.h"

class CDomainComboBox {
public:
    // Fills the list of the dialog's combo box; the own-domain entry shows
    // ownText. The overlay box gets editId (its changes reach the dialog as
    // EN_CHANGE of that id).
    void Attach(HWND dialog, int comboId, int editId, const std::vector<CDomain>& domains, const std::wstring& ownText);

    // The first entry whose text begins with the text (letter case
    // ignored); when none does, the text becomes the typed domain and the
    // first entry is selected.
    void SelectDomain(const std::wstring& text);
    // The entry selected, or null.
    const CDomain* GetSelected() const;
    bool IsOwnSelected() const;
    // The typed domain while the own-domain entry is selected, else the
    // selected entry's name.
    std::wstring GetText() const;
    std::wstring GetTypedText() const;
    HWND GetEditHwnd() const { return m_edit.GetHwnd(); }
    // Shows or hides the domain box after the selection changed.
    void OnSelectionChanged();

private:
    void SelectNext();
    void PlaceEdit();

    HWND m_dialog = nullptr;
    HWND m_combo = nullptr;
    int m_comboId = 0;
    std::vector<CDomain> m_domains;
    bool m_hasOwn = false;
    CDomainEdit m_edit;
};
