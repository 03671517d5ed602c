/*
 * Fills the About dialog when it opens and lets the user remove the customisation line.
 * OnInitDialog takes its values from the engine (program and plug-in set versions), from the
 * current language resource (name, file version, translator) and from an "About" value read by
 * CRegistry::ReadMachineString. OnCommand passes a Ctrl + double-click on that line to
 * RemoveCustomisation. RemoveCustomisation empties the line, hands the work to
 * CCustomisationRemover, and puts the text back when the removal is declined or fails.
 */
#include "ui/AboutDlg.h"

#include "app/Quorvex.h"
#include "config/Registry.h"
#include "ui/CustomisationRemover.h"
#include "ui/Localization.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"
#include "util/UserRights.h"

CAboutDlg::CAboutDlg(CQuorvex& engine, const CLocalization& localization)
    : CQxDialog(IDD_ABOUT), m_engine(engine), m_localization(localization)
{
}

bool CAboutDlg::OnInitDialog()
{
    // The icon is the program's own; a language library has none.
    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_QUORVEX), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    SendMessageW(Item(IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // The product line uses the dialog's own font made bold. m_productFont owns that font, because
    // WM_SETFONT does not give the font to the control, so the font must outlive the control.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetHwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_productFont.reset(CreateFontIndirectW(&font));
    SendMessageW(Item(IDC_ABOUT_PRODUCT), WM_SETFONT, reinterpret_cast<WPARAM>(m_productFont.get()), FALSE);

    SetItemText(IDC_ABOUT_VERSION, m_engine.GetVersionText(true));

    const CLanguageResource& language = m_localization.GetCurrent();
    const FileVersion& v = language.version;
    SetItemText(IDC_ABOUT_LANGUAGE, language.name);
    // The language-version resource string is filled with the four parts of the language library's
    // file version, v[0] to v[3].
    SetItemText(IDC_ABOUT_LANGUAGE_VERSION,
                FormatText(LoadResourceString(IDS_LANGUAGE_VERSION).c_str(), v[0], v[1], v[2], v[3]));
    SetItemText(IDC_ABOUT_TRANSLATOR, language.translator);

    SetItemText(IDC_ABOUT_PLUGIN_TIME_STAMP, m_engine.GetPluginSetTimeStamp());
    SetItemText(IDC_ABOUT_PLUGIN_VERSION, FormatFileVersion(m_engine.GetPluginSetVersion()));

    const std::wstring customisation = CRegistry::ReadMachineString(L"", L"About");
    SetItemText(IDC_ABOUT_CUSTOMISATION, customisation);
    // An empty value hides the line, and RemoveCustomisation then returns at once because it reads
    // this same empty text.
    ShowWindow(Item(IDC_ABOUT_CUSTOMISATION), customisation.empty() ? SW_HIDE : SW_SHOW);

    m_link.Attach(Item(IDC_ABOUT_LINK), LoadResourceString(IDS_ABOUT_URL));
    return true;
}

bool CAboutDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_ABOUT_CUSTOMISATION && code == STN_DBLCLK) {
        // GetKeyState is negative while Ctrl is down. A plain double-click is still consumed here,
        // so the base class never sees it.
        if (GetKeyState(VK_CONTROL) < 0)
            RemoveCustomisation();
        return true;
    }
    return CQxDialog::OnCommand(id, code, control);
}

void CAboutDlg::RemoveCustomisation()
{
    // The text is taken from the control, so the exact text that was shown is what gets put back
    // if the removal does not go through.
    const std::wstring customisation = GetItemText(IDC_ABOUT_CUSTOMISATION);
    if (customisation.empty())
        return;
    if (MessageBoxFmt(GetHwnd(), MB_ICONQUESTION | MB_YESNO, IDS_REMOVE_CUSTOMISATION) != IDYES)
        return;
    // The line is emptied before the remover runs. Removed and ToolStarted leave it empty;
    // Declined and Failed restore the saved text.
    SetItemText(IDC_ABOUT_CUSTOMISATION, L"");
    // The remover is told whether the user is an administrator and where QxUAC.exe sits in the
    // program directory.
    CCustomisationRemover remover(IsUserAdmin(), m_engine.GetProgramDirectory() + L"QxUAC.exe");
    switch (remover.Remove(GetHwnd())) {
    case CCustomisationRemover::Outcome::Removed:
    case CCustomisationRemover::Outcome::ToolStarted:
        break;
    case CCustomisationRemover::Outcome::Declined:
        SetItemText(IDC_ABOUT_CUSTOMISATION, customisation);
        break;
    case CCustomisationRemover::Outcome::Failed:
        SetItemText(IDC_ABOUT_CUSTOMISATION, customisation);
        // The remover's Win32 error code is turned into an HRESULT for the error box.
        MessageBoxError(GetHwnd(), HRESULT_FROM_WIN32(remover.GetError()), MB_OK, IDS_CUSTOMISATION_NOT_REMOVED);
        break;
    }
}
