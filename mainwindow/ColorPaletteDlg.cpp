#include "mainwindow/ColorPaletteDlg.h"

#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int DesignWidth = 500;
constexpr int DesignHeight = 291;
constexpr SkinColour PaletteBackground = 0x0F0F0F;
// The two picture areas a press picks from.
constexpr SkinRect PickAreas[] = {{18, 26, 222, 270}, {244, 26, 473, 190}};

} // namespace

CColorPaletteDlg::CColorPaletteDlg(Profile& profile, ColorPaletteMode mode, int nGroup, int nIndex,
                                   QWidget* pOwner)
    : CSecondaryDlg(DesignWidth, DesignHeight, QString(), Text(122), pOwner), m_profile(profile),
      m_mode(mode), m_nGroup(nGroup), m_nIndex(nIndex), m_crChosen(0) {
    m_crChosen = Edited();
    LoadBitmapResource(287, m_palette);
}

uint32_t& CColorPaletteDlg::Edited() {
    if (m_mode == ColorPaletteMode::DpiLevelColour)
        return m_profile.DPILevelIndicationValue[static_cast<size_t>(
            m_nGroup >= 0 && m_nGroup < DPI_LEVEL_COUNT ? m_nGroup : 0)];
    const int nEffect = m_nGroup >= 0 && m_nGroup < LIGHTING_EFFECT_COUNT ? m_nGroup : 0;
    const int nSlot = m_nIndex >= 0 && m_nIndex < LIGHTING_COLOUR_SLOTS ? m_nIndex : 0;
    return m_profile.Lighting1FixedColor[static_cast<size_t>(nEffect)][static_cast<size_t>(nSlot)];
}

void CColorPaletteDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(480, 6, 495, 21));
    AddText(2020, ScaledRect(18, 4, 240, 24), Text(122), 0xFE9252, TF_LEFT | TF_VCENTER); // the title
    AddButton(2010, ScaledRect(391, 250, 460, 270), Text(4), [this] { Confirm(); });
    const int Tops[] = {212, 235, 258};
    const char* const Channels[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        // Each value with its channel's letter before it.
        AddText(static_cast<unsigned>(2016 + i), ScaledRect(308, Tops[i], 324, Tops[i] + 18),
                QString::fromLatin1(Channels[i]), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
        auto channel = std::make_unique<CStaticText>(this, static_cast<unsigned>(2011 + i),
                                                     ScaledRect(324, Tops[i], 373, Tops[i] + 18), QString(),
                                                     true, true, COLOUR_TEXT_GREY, TF_CENTER | TF_VCENTER);
        channel->CreateFont(Scaled(16), QStringLiteral("Tahoma"));
        AddControl(0, std::move(channel));
    }
    // The colour as hex, to read or to type.
    m_pHex = new QLineEdit(this);
    m_pHex->setAccessibleName(QStringLiteral("Hex"));
    m_pHex->setGeometry(ScaledRect(391, 212, 460, 232).ToQRect());
    m_pHex->setAlignment(Qt::AlignCenter);
    m_pHex->setMaxLength(7);
    m_pHex->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    connect(m_pHex, &QLineEdit::textEdited, this, [this](const QString& strText) { TakeHex(strText); });
    ShowChannels();
}

bool CColorPaletteDlg::TakeHex(const QString& strHex) {
    const QString strDigits = strHex.startsWith(QLatin1Char('#')) ? strHex.mid(1) : strHex;
    bool bOk = false;
    const uint32_t nRgb = strDigits.size() == 6 ? strDigits.toUInt(&bOk, 16) : 0;
    if (!bOk) return false;
    // 0xRRGGBB as typed, 0x00BBGGRR as kept.
    m_crChosen = ((nRgb >> 16) & 0xFF) | (nRgb & 0xFF00) | ((nRgb & 0xFF) << 16);
    ShowChannels(false); // the field keeps what is being typed
    update();
    return true;
}

void CColorPaletteDlg::ShowChannels(bool bHex) {
    for (int i = 0; i < 3; ++i) // 0x00BBGGRR: red, green, blue
        if (auto* pText = static_cast<CStaticText*>(FindControlById(static_cast<unsigned>(2011 + i))))
            pText->SetLabel(QString::number((m_crChosen >> (8 * i)) & 0xFF));
    if (bHex && m_pHex != nullptr)
        m_pHex->setText(QStringLiteral("#%1%2%3")
                            .arg(m_crChosen & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((m_crChosen >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((m_crChosen >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                            .toUpper());
}

void CColorPaletteDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    painter.fillRect(client.ToQRect(), ToQColor(m_crBackground));
    painter.drawImage(QRect(0, 0, Scaled(DesignWidth), Scaled(DesignHeight)), m_palette,
                      QRect(0, 0, DesignWidth, DesignHeight));
    DrawControls(painter, client);
    painter.fillRect(ScaledRect(245, 212, 303, 270).ToQRect(), ToQColor(m_crChosen));
}

bool CColorPaletteDlg::PickAt(int x, int y) {
    bool bInside = false;
    for (const SkinRect& area : PickAreas)
        bInside = bInside || ScaledRect(area.left, area.top, area.right, area.bottom).Contains(x, y);
    if (!bInside) return false;
    const QImage shown = Render();
    if (!shown.valid(x, y)) return false;
    const SkinColour colour = FromQColor(shown.pixelColor(x, y));
    if (colour == PaletteBackground) return false; // the space between the swatches
    m_crChosen = colour;
    ShowChannels();
    update();
    return true;
}

void CColorPaletteDlg::Confirm() {
    Edited() = m_crChosen;
    Finish(QDialog::Accepted);
}

void CColorPaletteDlg::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        const QPoint pt = pEvent->position().toPoint();
        PickAt(pt.x(), pt.y());
    }
    CDlgBase::mousePressEvent(pEvent); // a press outside the pictures moves the window
}

