#include "mainwindow/ProfileLibraryDlg.h"

#include "app/Log.h"
#include "device/MouseSession.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/ConfirmDlg.h"
#include "mainwindow/ProfileNameDlg.h"
#include "mainwindow/ProfileSection.h"
#include "model/Profile.h"
#include "model/ProfileLibrary.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/TextShowList.h"

#include <QFileDialog>

namespace {

constexpr SkinColour COLOUR_TITLE = 0xFE9252;
constexpr SkinColour COLOUR_FRAME = 0x949494;

enum : unsigned {
    CloseButton = 2004,
    OkButton = 2010,
    TitleText = 2012,
    Heading = 4201,
    LibraryList,
    LoadButton,
    RenameButton,
    DeleteButton,
    ImportButton,
    ExportButton,
};

const QString ProfileFilter = QStringLiteral("psf file(*.psf)");

// What the library refused, said in the user's language where it is an
// everyday refusal, else as the core says it (with the file and reason).
void TellRefusal(LibraryResult nResult, const std::string& strName, QWidget* pOwner) {
    switch (nResult) {
    case LibraryResult::Done:
        return;
    case LibraryResult::NameTaken:
        ShowAttention(Text(150), Text(377), pOwner);
        return;
    case LibraryResult::BadName:
        ShowAttention(Text(150), Text(378), pOwner);
        return;
    case LibraryResult::BadFile:
        RunAttention(150, 300, pOwner);
        return;
    default:
        ShowAttention(Text(150), QString::fromStdString(LibraryResultText(nResult, strName)), pOwner);
        return;
    }
}

// The file dialog's suggestion for a profile called `strName`.
QString SuggestedFile(const QString& strName) {
    QString strFile = strName;
    strFile.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (strFile.trimmed().isEmpty() || strFile.startsWith(QLatin1Char('.'))) strFile.prepend(QStringLiteral("profile"));
    return strFile + QStringLiteral(".psf");
}

} // namespace

bool SaveProfileToLibrary(int nProfile, CDlgBase* pOwner) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return false;
    CProfileNameDlgBase dlg(Text(376), ProfileShownName(ProfileTable[static_cast<size_t>(nProfile)]), pOwner);
    while (dlg.DoModal() == QDialog::Accepted) {
        const std::string strName = dlg.Name().toStdString();
        const LibraryResult nResult = SaveToLibrary(nProfile, strName, false);
        if (nResult == LibraryResult::Done) return true;
        TellRefusal(nResult, strName, pOwner);
        if (nResult != LibraryResult::NameTaken && nResult != LibraryResult::BadName) return false;
    }
    return false;
}

CProfileLibraryDlg::CProfileLibraryDlg(CMouseSession& session, int nProfile, CDlgBase* pOwner)
    : CSecondaryDlg(528, 300, QStringLiteral("skins/Frame_Macro_Manager.bmp"), Text(369), pOwner),
      m_session(session), m_nProfile(nProfile) {}

void CProfileLibraryDlg::CreateControls(int, int, int, int) {
    AddCloseButton(CloseButton, ScaledRect(505, 3, 520, 18));
    AddText(TitleText, ScaledRect(21, 11, 400, 31), Text(369), COLOUR_TITLE, TF_LEFT | TF_VCENTER);
    const QString strSlot = m_nProfile >= 0 && m_nProfile < PROFILE_COUNT
                                ? ProfileShownName(ProfileTable[static_cast<size_t>(m_nProfile)])
                                : QString();
    AddText(Heading, ScaledRect(24, 40, 505, 60), Text(370).arg(strSlot), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    auto list = std::make_unique<CTextShowList>(this, LibraryList, ScaledRect(25, 63, 419, 253));
    list->m_nLabelId = Heading;
    m_pList = AddControl(0, std::move(list));
    AddButton(LoadButton, ScaledRect(432, 63, 505, 85), Text(372), [this] { Load(); });
    AddButton(RenameButton, ScaledRect(432, 91, 505, 113), Text(92), [this] { Rename(); });
    AddButton(DeleteButton, ScaledRect(432, 119, 505, 141), Text(373), [this] { Delete(); });
    AddButton(ImportButton, ScaledRect(432, 175, 505, 197), Text(90), [this] { Import(); });
    AddButton(ExportButton, ScaledRect(432, 203, 505, 225), Text(91), [this] { Export(); });
    AddButton(OkButton, ScaledRect(232, 268, 297, 291), Text(4), [this] { Finish(QDialog::Accepted); });
    ShowLibrary();
    if (m_pList != nullptr && m_pList->RowCount() > 0) m_pList->Select(0);
}

void CProfileLibraryDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    CSecondaryDlg::DrawBackground(painter, client);
    painter.setPen(ToQColor(COLOUR_FRAME));
    painter.drawRect(ScaledRect(24, 62, 420, 254).ToQRect().adjusted(0, 0, -1, -1));
}

void CProfileLibraryDlg::ShowLibrary() {
    m_entries = ListProfileLibrary();
    if (m_pList == nullptr) return;
    std::vector<QString> rows;
    for (const LibraryEntry& entry : m_entries)
        rows.push_back(QString::fromStdString(entry.strName) + (entry.bReadable ? QString() : Text(371)));
    m_pList->SetRows(std::move(rows));
    update();
}

std::string CProfileLibraryDlg::SelectedName() const {
    const int nRow = m_pList != nullptr ? m_pList->SelectedRow() : -1;
    return nRow >= 0 && nRow < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(nRow)].strName
                                                                   : std::string();
}

void CProfileLibraryDlg::Select(const std::string& strName) {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].strName == strName && m_pList != nullptr) m_pList->Select(static_cast<int>(i));
    update();
}

std::string CProfileLibraryDlg::ChosenName() {
    std::string strName = SelectedName();
    if (strName.empty()) RunAttention(150, 379, this);
    return strName;
}

void CProfileLibraryDlg::Load() {
    const std::string strName = ChosenName();
    if (strName.empty()) return;
    for (const LibraryEntry& entry : m_entries)
        if (entry.strName == strName && !entry.bReadable) {
            TellRefusal(LibraryResult::Unreadable, strName, this);
            return;
        }
    // Through the session: the current profile replaced goes to the mouse.
    switch (m_session.ImportProfile(m_nProfile, ProfileLibraryPath(strName))) {
    case ProfileCommandResult::Done:
        Finish(QDialog::Accepted);
        return;
    case ProfileCommandResult::RefusedBadFile: // not a whole profile, or gone meanwhile
        TellRefusal(LibraryResult::BadFile, strName, this);
        break;
    default: // in use, not yet in the slot's file
        ShowAttention(Text(150), Text(362) + QString::fromStdString(LastLoggedError()), this);
        break;
    }
    ShowLibrary();
}

void CProfileLibraryDlg::Rename() {
    const std::string strName = ChosenName();
    if (strName.empty()) return;
    CEditProfileDlg dlg(QString::fromStdString(strName), this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    const std::string strNew = dlg.Name().toStdString();
    const LibraryResult nResult = RenameInLibrary(strName, strNew);
    TellRefusal(nResult, strName, this);
    ShowLibrary();
    Select(nResult == LibraryResult::Done ? strNew : strName);
}

void CProfileLibraryDlg::Delete() {
    const std::string strName = ChosenName();
    if (strName.empty()) return;
    CConfirmDlg confirm(Text(369), Text(380).arg(QString::fromStdString(strName)), this);
    if (confirm.DoModal() != QDialog::Accepted) return;
    TellRefusal(DeleteFromLibrary(strName), strName, this);
    ShowLibrary();
}

void CProfileLibraryDlg::Import() {
    const QString strPath = QFileDialog::getOpenFileName(this, Text(142), {}, ProfileFilter);
    if (strPath.isEmpty()) return;
    const LibraryResult nResult = ImportToLibrary(strPath.toStdString(), {}, false);
    TellRefusal(nResult, strPath.toStdString(), this);
    ShowLibrary();
}

void CProfileLibraryDlg::Export() {
    const std::string strName = ChosenName();
    if (strName.empty()) return;
    QString strPath =
        QFileDialog::getSaveFileName(this, Text(143), SuggestedFile(QString::fromStdString(strName)), ProfileFilter);
    if (strPath.isEmpty()) return;
    if (!strPath.endsWith(QStringLiteral(".psf"))) strPath += QStringLiteral(".psf");
    TellRefusal(ExportFromLibrary(strName, strPath.toStdString()), strName, this);
}
