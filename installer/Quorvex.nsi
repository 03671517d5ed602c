; The setup program of Quorvex: a 64-bit, Unicode installer.
;
; scripts/installer builds it; it passes the folders below as defines:
;   STAGE      the files to install (program, language library, help,
;              tools, data files, service plug-ins)
;   PLUGINS    the folder of QxHelper.dll
;   OUTFILE    the setup program to write
;   VERSION    the program's version (a.b.c.d)
;   HAVE_PLUGINS  defined when STAGE holds service plug-ins ("*.dns")
;
; Command line (besides the installer's own /S and /D=folder):
;   /RUN       with /S: also start Quorvex with Windows (off by default)
; The uninstaller keeps the user's settings; /PURGE (or "Yes" to its
; question) removes them too.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!addplugindir /amd64-unicode "${PLUGINS}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define PRODUCT "Quorvex"
!define COMPANY "Brenmoor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvex"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_KEY "Software\${COMPANY}\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${COMPANY}"

!define MUI_ICON "${STAGE}\Quorvex.ico"
!define MUI_UNICON "${STAGE}\Quorvex.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The language of the user's Windows picks one.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString StillRunning ${LANG_ENGLISH} "Quorvex is still running and cannot be replaced.$\r$\nClose it, then choose Retry."
LangString StillRunning ${LANG_GERMAN} "Quorvex läuft noch und kann nicht ersetzt werden.$\r$\nBeenden Sie es und wählen Sie dann Wiederholen."
LangString RemoveSettings ${LANG_ENGLISH} "Do you also want to remove your Quorvex settings?"
LangString RemoveSettings ${LANG_GERMAN} "Möchten Sie auch Ihre Quorvex-Einstellungen entfernen?"
LangString RunSection ${LANG_ENGLISH} "Start Quorvex with Windows"
LangString RunSection ${LANG_GERMAN} "Quorvex mit Windows starten"

; Asks every running Quorvex to end (QxHelper's broadcast) and waits for
; its main windows to go and then for the installed program file to be
; free (the process ends a moment after its windows); the old file is
; removed then. A program that does not end is the user's to close; the
; silent setup gives up.
!macro CloseQuorvex un
Function ${un}CloseQuorvex
  Push $0
  Push $1
  retry:
  QxHelper::Close
  StrCpy $1 0
  ${Do}
    FindWindow $0 "#32770" "${PRODUCT}"
    ${If} $0 == 0
      Delete "$INSTDIR\Quorvex.exe"
      ${IfNot} ${FileExists} "$INSTDIR\Quorvex.exe"
        Pop $1
        Pop $0
        Return
      ${EndIf}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 150
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
  Pop $1
  Pop $0
  Abort "$(StillRunning)"
FunctionEnd
!macroend
!insertmacro CloseQuorvex ""
!insertmacro CloseQuorvex "un."

Section "Quorvex" SecProgram
  SectionIn RO
  Call CloseQuorvex
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\Quorvex.exe"
  File "${STAGE}\QxUAC.exe"
  File "${STAGE}\QxResDeu.dll"
  File "${STAGE}\Quorvex.chm"
  File "${STAGE}\scripts.cfg"
  File "${STAGE}\routers.cfg"
  !if /FileExists "${STAGE}\mac.cfg"
    File "${STAGE}\mac.cfg"
  !endif
  !if /FileExists "${STAGE}\plugins.ver"
    File "${STAGE}\plugins.ver"
  !endif
  !ifdef HAVE_PLUGINS
    File "${STAGE}\*.dns"
  !endif

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Quorvex.exe"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quorvex.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The program's own "start with Windows" option and the value it keeps
; in the Run key; the program sets the value from the option whenever it
; starts.
Section /o "$(RunSection)" SecRun
  WriteRegDWORD HKCU "${SETTINGS_KEY}\Options" "Startup" 1
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\Quorvex.exe"'
SectionEnd

; Not chosen on a first installation: the option goes off, so that the
; program does not add the start itself. An upgrade keeps the user's choice.
Section "-StartupOff"
  ${IfNot} ${SectionIsSelected} ${SecRun}
    ClearErrors
    ReadRegDWORD $0 HKCU "${SETTINGS_KEY}\Options" "Startup"
    ${If} ${Errors}
      WriteRegDWORD HKCU "${SETTINGS_KEY}\Options" "Startup" 0
    ${EndIf}
  ${EndIf}
SectionEnd

; Chosen by default when the user sees the choice; the silent setup only
; with /RUN.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RUN" $1
  ${If} ${Errors}
  ${AndIf} ${Silent}
    Return
  ${EndIf}
  !insertmacro SelectSection ${SecRun}
FunctionEnd

Section "Uninstall"
  Call un.CloseQuorvex
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\Quorvex.exe"
  Delete "$INSTDIR\QxUAC.exe"
  Delete "$INSTDIR\QxResDeu.dll"
  Delete "$INSTDIR\Quorvex.chm"
  Delete "$INSTDIR\scripts.cfg"
  Delete "$INSTDIR\routers.cfg"
  Delete "$INSTDIR\mac.cfg"
  Delete "$INSTDIR\plugins.ver"
  Delete "$INSTDIR\*.dns"
  Delete "$INSTDIR\Uninstall.exe"
  ; Files the program made there itself stay, and with them the folder.
  RMDir "$INSTDIR"

  ; The start with Windows, wherever it was set to this program.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${PRODUCT}"
  ${If} $0 == '"$INSTDIR\Quorvex.exe"'
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
  ReadRegStr $0 HKLM "${RUN_KEY}" "${PRODUCT}"
  ${If} $0 == '"$INSTDIR\Quorvex.exe"'
    DeleteRegValue HKLM "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION "$(RemoveSettings)" /SD IDNO IDNO done
  ${EndIf}
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\${COMPANY}"
  done:
SectionEnd
