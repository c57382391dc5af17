; Tovik's per-user installer. Built on Linux by tools/package.sh:
;   makensis -DSTAGE=<folder with the files> -DOUTFILE=<installer> packaging/tovik.nsi
;
; The program goes to C:\Tovik, the folder its "Tovik Directory" setting names by default, so the
; API reference files are found without any setting. A standard user may create a folder in the
; root of C: (and owns what it creates there), so no administrator rights are asked for. Another
; folder can be chosen (or given with /D=); the installer then records it as "Tovik Directory" in
; the user's settings, and a later install offers the folder of the last one. The uninstaller
; removes exactly the files it installed: the time log, "Codelog.Lst" and its data files,
; "Revision.Hst" and the settings stay. A failure to write the settings aborts the install with
; a message (exit code 2 when silent).

!ifndef STAGE
  !error "STAGE (the folder holding the files to install) is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "tovik-setup.exe"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

Name "Tovik"
OutFile "${OUTFILE}"
InstallDir "C:\Tovik"
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovik"
; A later install goes, unless told otherwise, where the last one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define SETTINGS "$APPDATA\Tovik\Tovik.INI"

; The settings folder made when it is missing; a failure aborts the install.
Function MakeSettingsFolder
  ClearErrors
  CreateDirectory "$APPDATA\Tovik"
  IfErrors 0 made
    SetErrorLevel 2
    MessageBox MB_OK|MB_ICONSTOP "Tovik's settings could not be written to ${SETTINGS}." /SD IDOK
    Abort "Tovik's settings could not be written to ${SETTINGS}."
  made:
FunctionEnd

; The installed files, each given to the macro DO: one list for installing and removing.
!macro TovikFiles DO
  !insertmacro ${DO} "tovik.exe"
  !insertmacro ${DO} "BELVANE.DLL"
  !insertmacro ${DO} "TOVIKKEY.DLL"
  !insertmacro ${DO} "Const.dat"
  !insertmacro ${DO} "decs.Dat"
  !insertmacro ${DO} "ApiDecs.Txt"
  !insertmacro ${DO} "ReadMe.txt"
!macroend
!macro InstallOne NAME
  File "${STAGE}\${NAME}"
!macroend
!macro RemoveOne NAME
  Delete "$INSTDIR\${NAME}"
!macroend

Section "Tovik"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro TovikFiles InstallOne
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The shortcut starts the program in its own folder: "ApiDecs.Txt" is read from the current
  ; directory. (The working directory of a shortcut is the output path when it is made.)
  CreateDirectory "$SMPROGRAMS\Tovik"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Tovik\Tovik.lnk" "$INSTDIR\tovik.exe"
  CreateShortcut "$SMPROGRAMS\Tovik\Uninstall Tovik.lnk" "$INSTDIR\Uninstall.exe"

  ; The settings as the program finds them: the per-user file, or, before there is one, an
  ; older Tovik.INI in the Windows folder, which the program would copy over at its start.
  ; Copied here first, so that what the installer writes does not block that carry-over.
  IfFileExists "${SETTINGS}" settings_found
    IfFileExists "$WINDIR\Tovik.INI" 0 settings_found
      Call MakeSettingsFolder
      ClearErrors
      CopyFiles /SILENT "$WINDIR\Tovik.INI" "${SETTINGS}"
      IfErrors settings_failed
  settings_found:
  ReadINIStr $0 "${SETTINGS}" "Settings" "Log File"
  ReadINIStr $3 "${SETTINGS}" "Settings" "Tovik Directory"

  ; Another folder than the default: the program must be told where its files are, and, unless
  ; the user chose a log file already, that its time log goes there too. In the default folder a
  ; "Tovik Directory" left by an earlier install elsewhere is set to it.
  StrCmp "$INSTDIR" "C:\Tovik" 0 write_folder
    StrCmp $3 "" folder_written
  write_folder:
    Call MakeSettingsFolder
    ; A new settings file is begun as the program begins one, in UTF-16 (a byte order mark
    ; alone), which the INI writes then keep, so that every character of a folder's name stays.
    ClearErrors
    IfFileExists "${SETTINGS}" settings_begun
      FileOpen $1 "${SETTINGS}" w
      IfErrors settings_failed
      FileWriteByte $1 255
      FileWriteByte $1 254
      FileClose $1
    settings_begun:
    WriteINIStr "${SETTINGS}" "Settings" "Tovik Directory" "$INSTDIR"
    IfErrors settings_failed
    StrCmp "$INSTDIR" "C:\Tovik" folder_written
    StrCmp $0 "" 0 folder_written
      ClearErrors
      WriteINIStr "${SETTINGS}" "Settings" "Log File" "$INSTDIR\tovik.log"
      IfErrors settings_failed
  folder_written:
  Goto default_folder
  settings_failed:
    SetErrorLevel 2
    MessageBox MB_OK|MB_ICONSTOP "Tovik's settings could not be written to ${SETTINGS}." /SD IDOK
    Abort "Tovik's settings could not be written to ${SETTINGS}."
  default_folder:
  ; An empty time log where none is yet, so that "Time Reports" opens on the first run (it
  ; refuses a missing log). The uninstaller removes it only while it is still empty.
  StrCmp $0 "" 0 log_done
    IfFileExists "$INSTDIR\tovik.log" log_done
      FileOpen $1 "$INSTDIR\tovik.log" w
      FileClose $1
  log_done:

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tovik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro TovikFiles RemoveOne
  ; The uninstaller runs from a copy of itself; the original may still be ending, and its file
  ; can be deleted only once it has: tried again for up to ten seconds.
  StrCpy $2 0
  delete_uninstaller:
    ClearErrors
    Delete "$INSTDIR\Uninstall.exe"
    IfErrors 0 uninstaller_deleted
    IntOp $2 $2 + 1
    IntCmp $2 100 uninstaller_deleted
    Sleep 100
    Goto delete_uninstaller
  uninstaller_deleted:
  ; The empty time log the installer made goes; one with entries is the user's and stays.
  ClearErrors
  FileOpen $0 "$INSTDIR\tovik.log" r
  IfErrors log_kept
    FileSeek $0 0 END $1
    FileClose $0
    StrCmp $1 "0" 0 log_kept
      Delete "$INSTDIR\tovik.log"
  log_kept:
  ; Removed only when empty: the user's files in it stay, and so does the folder then.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Tovik\Tovik.lnk"
  Delete "$SMPROGRAMS\Tovik\Uninstall Tovik.lnk"
  RMDir "$SMPROGRAMS\Tovik"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
