; SPDX-License-Identifier: MIT
; SPDX-FileCopyrightText: Morvelle developers

; Morvelle's setup program: a 64-bit, Unicode NSIS installer for one user.
; It needs no administrator: everything goes into the user's profile and
; HKCU. makensis reads it as UTF-8 (-INPUTCHARSET UTF8) with GENERATED set to
; the folder of the two includes the build writes:
;   identity.nsh  name, version, publisher, app id, icon, output file
;   payload.nsh   the distributable folder's files, to install and to remove,
;                 and their size
;   welcome.bmp   the welcome and finish pages' picture
;   LICENSE.txt   the program's licence, for its page
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
; No file dates in the setup program: the same files make the same bytes.
SetDateSave off
SetCompressor /SOLID lzma
; A dictionary larger than the whole payload (about 13 MB), where the default
; 8 MB would keep the DLLs from compressing against each other: 22 kB less.
SetCompressorDictSize 32

!include "${GENERATED}/identity.nsh"
!include "${GENERATED}/payload.nsh"
!include MUI2.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define UNINSTALLER "uninstall.exe"
!define PROGRAM "morvelle.exe"
; A silent run waits this long for a running Morvelle to end, then gives up.
!define SILENT_WAIT_SECONDS 10

Name "${PRODUCT_NAME} ${VERSION_TEXT}"
OutFile "${OUTPUT_FILE}"
BrandingText "${PRODUCT_NAME} ${VERSION_TEXT}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"
; Over an earlier install, in the folder the user chose then.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
; A file that cannot be written stops the install rather than leaving an old one behind.
AllowSkipFiles off

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${GENERATED}/welcome.bmp"
!define MUI_ABORTWARNING
; The welcome page says what this setup does, rather than NSIS's general words on system files.
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"

; The licence asks nothing of the user: a page to read, passed with Next
; rather than "I Agree". Below it, where the other parts' licences are.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceBottom)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${GENERATED}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; No language dialog: NSIS takes the system's UI language when it has it,
; otherwise the first one here.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString WelcomeText ${LANG_ENGLISH} "Setup will install $(^NameDA) for you alone, in your own user folder: no administrator is needed.$\r$\n$\r$\nIf ${PRODUCT_NAME} is running, close it first.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_JAPANESE} "$(^NameDA) をあなたのユーザー フォルダにインストールします。管理者の権限は必要ありません。$\r$\n$\r$\n${PRODUCT_NAME} を起動している場合は、先に終了してください。$\r$\n$\r$\n$_CLICK"
LangString LicenceBottom ${LANG_ENGLISH} "${PRODUCT_NAME} is yours to use, share and change under this licence. Qt, the MinGW-w64 runtime and the font that come with it are under their own: see THIRD-PARTY-NOTICES.txt in the install folder."
LangString LicenceBottom ${LANG_JAPANESE} "${PRODUCT_NAME} はこのライセンスの下で自由に使用、再配布、改変できます。同梱の Qt、MinGW-w64 ランタイム、フォントはそれぞれのライセンスに従います。インストール先の THIRD-PARTY-NOTICES.txt をご覧ください。"
LangString ProgramRunning ${LANG_ENGLISH} "${PRODUCT_NAME} is running. Close ${PRODUCT_NAME}, then choose Retry. Choose Cancel to stop."
LangString ProgramRunning ${LANG_JAPANESE} "${PRODUCT_NAME} が起動しています。${PRODUCT_NAME} を終了してから「再試行」を押してください。中止するには「キャンセル」を押してください。"
LangString WaitingForProgram ${LANG_ENGLISH} "Waiting for ${PRODUCT_NAME} to close..."
LangString WaitingForProgram ${LANG_JAPANESE} "${PRODUCT_NAME} の終了を待っています..."
LangString EarlierInstallStays ${LANG_ENGLISH} "The earlier install of ${PRODUCT_NAME} in $R0 could not be removed (status $R1)."
LangString EarlierInstallStays ${LANG_JAPANESE} "$R0 にある以前の ${PRODUCT_NAME} を削除できませんでした (状態 $R1)。"

; The setup program's own version information, in both languages; like the
; program's own, it names no copyright holder (makensis warns of that).
!pragma warning disable 9100
VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
!macro VERSION_STRINGS language setup_description
    VIAddVersionKey /LANG=${language} "ProductName" "${PRODUCT_NAME}"
    VIAddVersionKey /LANG=${language} "CompanyName" "${PUBLISHER}"
    VIAddVersionKey /LANG=${language} "FileDescription" "${setup_description}"
    VIAddVersionKey /LANG=${language} "FileVersion" "${VERSION_TEXT}"
    VIAddVersionKey /LANG=${language} "ProductVersion" "${VERSION_TEXT}"
    VIAddVersionKey /LANG=${language} "Comments" "${DESCRIPTION}"
!macroend
!insertmacro VERSION_STRINGS ${LANG_ENGLISH} "${PRODUCT_NAME} ${VERSION_TEXT} Setup"
!insertmacro VERSION_STRINGS ${LANG_JAPANESE} "${PRODUCT_NAME} ${VERSION_TEXT} セットアップ"

; Nothing in $INSTDIR is replaced or removed while Morvelle runs from there.
; Windows keeps a running program's file from being opened for writing, so
; while morvelle.exe cannot be, it runs. Interactively the user is asked to
; close it (Retry/Cancel); a silent run waits a while, then aborts with
; status 2 before it has touched anything.
!macro WAIT_FOR_PROGRAM_TO_CLOSE prefix
Function ${prefix}WaitForProgramToClose
    StrCpy $1 0
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\${PROGRAM}"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\${PROGRAM}" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        ${If} ${Silent}
            ${If} $1 >= ${SILENT_WAIT_SECONDS}
                Abort
            ${EndIf}
            ${If} $1 = 0
                DetailPrint "$(WaitingForProgram)"
            ${EndIf}
            Sleep 1000
            IntOp $1 $1 + 1
        ${Else}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" IDRETRY retry
            Abort
            retry:
        ${EndIf}
    ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAM_TO_CLOSE ""
!insertmacro WAIT_FOR_PROGRAM_TO_CLOSE "un."

; An earlier install goes first, by its own uninstaller, run in place and
; waited for: it removes exactly what it put there, including files this
; version no longer has.
Function RemoveEarlierInstall
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 == ""
    ${OrIfNot} ${FileExists} "$R0\${UNINSTALLER}"
        Return
    ${EndIf}
    ClearErrors
    ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0' $R1
    ${If} ${Errors}
    ${OrIf} $R1 <> 0
        MessageBox MB_OK|MB_ICONSTOP "$(EarlierInstallStays)" /SD IDOK
        Abort
    ${EndIf}
    ; Run in place, it could not remove itself.
    Delete "$R0\${UNINSTALLER}"
    RMDir "$R0"
FunctionEnd

Section
    SetShellVarContext current
    Call WaitForProgramToClose
    Call RemoveEarlierInstall
    !insertmacro INSTALL_PAYLOAD
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT_NAME}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0 \
        SW_SHOWNORMAL "" "${COMMENT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the files by name, then the folders if they are empty: whatever else
; someone put in the install folder stays, and so does the folder around it.
Section "Uninstall"
    SetShellVarContext current
    Call un.WaitForProgramToClose
    !insertmacro REMOVE_PAYLOAD
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ; The shortcut and the entry belong to the install the entry names; an
    ; uninstaller left in another folder does not take them from it.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        Delete "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
