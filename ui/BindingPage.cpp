/*
 * Edits an item's binding with two combo boxes (primary and secondary) and a switch-mode combo.
 * Each binding combo lists the fixed choices from the resource, then the watched connections, then
 * a stored binding that matches none of them. Each Combo records its connection names and the
 * index it first showed. OnApply rewrites a pattern, and clears its bound connection, only when
 * that index changed. The connections come from the constructor or, failing that, from the item's
 * services when those are a CQuorvex.
 */
#include "ui/BindingPage.h"

#include "app/Quorvex.h"
#include "config/Data.h"
#include "detection/Connections.h"
#include "detection/Connectoid.h"
#include "ui/ConnectionRules.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

CConnections* ConnectionsOf(const CData& item)
{
    // Null when the services are not a CQuorvex. The combos then list only the fixed choices and
    // the stored binding.
    auto* engine = dynamic_cast<CQuorvex*>(item.GetServices());
    return engine ? engine->GetCycle().GetConnections() : nullptr;
}

void AddRow(HWND combo, const std::wstring& text, int image)
{
    COMBOBOXEXITEMW row{};
    row.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    // iItem -1 appends, so rows follow the order of the calls: fixed choices, connections, then an
    // unmatched binding.
    row.iItem = -1;
    row.pszText = const_cast<wchar_t*>(text.c_str());
    row.iImage = image;
    row.iSelectedImage = image;
    SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

int Chosen(HWND combo)
{
    return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

}  // namespace

CBindingPage::CBindingPage(CData& item, CConnections* connections)
    : CQxPropertyPage(IDD_BINDING_PAGE),
      m_item(item),
      m_connections(connections ? connections : ConnectionsOf(item)),
      m_primary{IDC_BINDING_PRIMARY, IDC_BINDING_PROPERTIES, {}},
      m_secondary{IDC_BINDING_SECONDARY, IDC_BINDING_PROPERTIES2, {}}
{
}

bool CBindingPage::OnInitDialog()
{
    const auto& binding = m_item.GetBinding();
    Fill(m_primary, binding.pattern1);
    Fill(m_secondary, binding.pattern2);

    const HWND switchCombo = Item(IDC_BINDING_SWITCH);
    for (const std::wstring& choice : connection_rules::SplitChoices(LoadResourceString(IDS_SWITCH_CHOICES)))
        SendMessageW(switchCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
    // A stored mode outside 0 to 2 is shown as the first choice.
    const int mode = binding.switchMode >= 0 && binding.switchMode <= 2 ? binding.switchMode : 0;
    SendMessageW(switchCombo, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
    return true;
}

void CBindingPage::Fill(Combo& combo, const std::wstring& binding)
{
    const HWND control = Item(combo.comboId);
    SendMessageW(control, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.Get()));
    for (const std::wstring& choice : connection_rules::SplitChoices(LoadResourceString(IDS_BINDING_CHOICES)))
        AddRow(control, choice, I_IMAGENONE);

    combo.names.clear();
    if (m_connections) {
        for (std::size_t i = 0; i < m_connections->GetCount(); ++i) {
            const CConnectoid* connection = m_connections->GetAt(i);
            combo.names.push_back(connection->GetName());
            // The image is chosen from the connection's image index and whether the connection is
            // present.
            AddRow(control, connection->GetName(),
                   m_images.IndexOf(connection->GetImageIndex(), connection->IsPresent()));
        }
    }
    // Maps the stored text to a combo index using the names; nullopt when nothing matches.
    std::optional<int> choice = connection_rules::ChoiceOfBinding(binding, combo.names);
    if (!choice) {
        // A connection no longer watched stays chosen, greyed, until the
        // user picks another.
        combo.names.push_back(binding);
        AddRow(control, binding, m_images.IndexOf(0, false));
        // Computed again after the append so the index points at the new row. If there is still no
        // match, index 0 is used.
        choice = connection_rules::ChoiceOfBinding(binding, combo.names);
    }
    // The index shown is kept so OnApply can tell whether the user changed the choice.
    combo.shown = choice.value_or(0);
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(combo.shown), 0);
    UpdateButton(combo);
}

CConnectoid* CBindingPage::ChosenConnection(const Combo& combo) const
{
    const int choice = Chosen(Item(combo.comboId));
    // Indices below kFixedChoices are fixed choices with no connection, so they never enable the
    // Properties button.
    if (!m_connections || choice < connection_rules::kFixedChoices)
        return nullptr;
    return m_connections->FindByName(connection_rules::BindingOfChoice(choice, combo.names));
}

void CBindingPage::UpdateButton(const Combo& combo)
{
    const CConnectoid* connection = ChosenConnection(combo);
    // Properties needs a chosen connection that is present and has properties.
    EnableWindow(Item(combo.buttonId), connection && connection->IsPresent() && connection->HasProperties());
}

bool CBindingPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    // Both combos are handled alike, each matched by its own combo and button ids.
    for (Combo* combo : {&m_primary, &m_secondary}) {
        if (static_cast<int>(id) == combo->comboId && code == CBN_SELCHANGE) {
            UpdateButton(*combo);
            return true;
        }
        if (static_cast<int>(id) == combo->buttonId && code == BN_CLICKED) {
            if (CConnectoid* connection = ChosenConnection(*combo); connection && connection->IsPresent())
                connection->EditProperties(GetSheetHwnd());
            return true;
        }
    }
    return false;
}

void CBindingPage::OnApply()
{
    auto& binding = m_item.GetBinding();
    // An untouched choice keeps the stored text as it was; a changed one no
    // longer holds the item to the connection the old one had bound it to.
    const auto store = [this](const Combo& combo, std::wstring& pattern, std::wstring& bound) {
        const int choice = Chosen(Item(combo.comboId));
        if (choice == combo.shown)
            return;
        pattern = connection_rules::BindingOfChoice(choice, combo.names);
        bound.clear();
    };
    store(m_primary, binding.pattern1, binding.bound1);
    store(m_secondary, binding.pattern2, binding.bound2);
    const int mode = Chosen(Item(IDC_BINDING_SWITCH));
    // No selection (CB_ERR) is stored as mode 0.
    binding.switchMode = mode >= 0 ? mode : 0;
}
