#include "mainwindow/FirmwareResetDlg.h"

#include "toolkit/LanguageText.h"

CFirmwareResetDlg::CFirmwareResetDlg(QWidget* pOwner) : CConfirmDlg(Text(7), Text(140), pOwner) {}
