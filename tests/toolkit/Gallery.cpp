// Renders the toolkit's controls in their states, and its popups, with the
// real skin, to PNG files, so anyone can look at them:
//   tavrin_gallery OUTPUT_FOLDER
#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/TextFile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/DlgBase.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"
#include "toolkit/WndPopup.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

QString Skin(const char* pName) {
    return SkinPath(QStringLiteral("skins/") + pName);
}

class CGalleryDialog : public CDlgBase {
protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override {
        // The main window's background, stretched to the window.
        QImage background;
        LoadBitmapResource(364, background);
        painter.drawImage(client.ToQRect(), background);
        DrawControls(painter, client);
    }
    void CreateControls(int, int, int, int) override {
        int y = 60;
        // Check buttons (headers) in each state.
        for (int nState = 0; nState < 3; ++nState) {
            auto p =
                std::make_unique<CCheckButton>(this, 3001 + nState, ScaledRect(40, y, 302, y + 25),
                                               QStringLiteral("Section header"), true, true, false, TF_LEFT);
            p->m_pictures.LoadState(0, Skin("header_nr.png"));
            p->m_pictures.LoadState(1, Skin("header_nr.png"));
            p->m_pictures.LoadState(2, Skin("header_ov.png"));
            p->m_nLeftInset = Scaled(10);
            p->m_nState = nState == 2 ? MS_NORMAL : nState;
            p->m_bChecked = nState == 2;
            AddControl(0, std::move(p));
            y += 32;
        }
        for (int nState = 0; nState < 3; ++nState) {
            auto p = std::make_unique<CImageButton>(
                this, 2045 + nState, ScaledRect(40 + 80 * nState, y, 109 + 80 * nState, y + 20),
                QStringLiteral("Reset"), true, true, false, TF_CENTER);
            p->m_pictures.LoadState(0, Skin("button2_nr.png"));
            p->m_pictures.LoadState(1, Skin("button2_ov.png"));
            p->m_nState = nState;
            AddControl(0, std::move(p));
        }
        y += 32;
        for (int nState = 0; nState < 2; ++nState) {
            auto p = std::make_unique<CComboButton>(1028, this, 2013 + nState, ScaledRect(40, y, 202, y + 21),
                                                    QStringLiteral("Left Click"), true, true, false, TF_LEFT,
                                                    "Disable");
            p->m_pictures.LoadState(0, Skin("combo2_nr.png"));
            p->m_pictures.LoadState(1, Skin("combo2_ov.png"));
            p->m_nLeftInset = Scaled(8);
            p->m_nState = nState;
            AddControl(0, std::move(p));
            y += 30;
        }
        for (int k = 0; k < 3; ++k) {
            auto p = std::make_unique<CCheckButton>(this, 3260 + k,
                                                    ScaledRect(40 + 24 * k, y, 51 + 24 * k, y + 11), "", true,
                                                    true, false, TF_LEFT);
            p->m_pictures.LoadState(0, Skin("check_button_dpi_nr.png"));
            p->m_pictures.LoadState(1, Skin("check_button_dpi_ov.png"));
            p->m_pictures.LoadState(2, Skin("check_button_dpi_dn.png"));
            p->m_nState = k == 1 ? MS_HOVER : MS_NORMAL;
            p->m_bChecked = k == 2;
            AddControl(0, std::move(p));
        }
        for (int k = 0; k < 4; ++k) {
            static const char* const Rates[] = {"125hz", "250hz", "500hz", "1000hz"};
            auto p = std::make_unique<CRadioButton>(this, 3030 + k,
                                                    ScaledRect(120 + 76 * k, y, 192 + 76 * k, y + 72), "",
                                                    true, true, false, TF_LEFT);
            p->m_pictures.LoadState(0, Skin((std::string(Rates[k]) + "_nr.png").c_str()));
            p->m_pictures.LoadState(1, Skin((std::string(Rates[k]) + "_dn.png").c_str()));
            p->m_pictures.LoadState(2, Skin((std::string(Rates[k]) + "_dn.png").c_str()));
            AddControl(0, std::move(p));
        }
        m_nRadioMask = RadioMaskBit(3033);
        y += 90;
        auto dial = std::make_unique<CPowerManageButton>(this, 3500, ScaledRect(40, y, 180, y + 84), "", true,
                                                         true, false, TF_CENTER);
        for (int n = 3; n <= 10; ++n)
            dial->LoadMinutes(n, Skin(qPrintable(QStringLiteral("power_manage_%1min.png").arg(n))));
        dial->m_nSelectedMinutes = 7;
        AddControl(0, std::move(dial));
        for (int nMode = 0; nMode < 3; ++nMode) {
            auto battery = std::make_unique<CBattery>(
                this, 0, ScaledRect(200 + 40 * nMode, y, 230 + 40 * nMode, y + 61), true, true);
            LoadSkinImage(Skin("battery_full.png"), battery->m_full);
            LoadSkinImage(Skin("battery_empty.png"), battery->m_empty);
            LoadSkinImage(Skin("battery_charging.png"), battery->m_charging);
            LoadSkinImage(Skin("battery_lighting.png"), battery->m_lightning);
            battery->m_nMode = nMode;
            battery->m_nLevel = 35;
            battery->m_nChargeLevel = 75;
            AddControl(0, std::move(battery));
        }
        auto mouse = std::make_unique<CStaticImage>(this, 3400, ScaledRect(457, 171, 672, 569), true, true);
        mouse->LoadPicture(Skin("mouse/mouse_nr.png"));
        AddControl(0, std::move(mouse));
        for (int k = 0; k < 6; ++k) {
            auto bar = std::make_unique<CDPIValueShowControl>(this, 3300 + k,
                                                              ScaledRect(883 + 36 * k, 75, 890 + 36 * k, 207),
                                                              true, true, 6, Scaled(12), Scaled(12));
            LoadSkinImage(Skin("mouse/dpi_bar_2.png"), bar->m_fill);
            LoadSkinImage(Skin("mouse/dpi_bar_1.png"), bar->m_background);
            bar->m_nValue = k;
            AddControl(0, std::move(bar));
            auto value = std::make_unique<CDPIRadioButton>(
                this, 3290 + k, ScaledRect(874 + 36 * k, 212, 900 + 36 * k, 223), true, true);
            for (int nState = 0; nState < 3; ++nState)
                value->m_pictures.LoadState(nState, Skin("dpi_value.png"));
            value->m_nValue = 8 * (k + 1);
            value->CreateFont(Scaled(11), "Tahoma");
            AddControl(0, std::move(value));
        }
        m_nDpiLevelMask = 0x4;
        auto slider = std::make_unique<CSliderControl>(this, 3220, ScaledRect(760, 300, 905, 313), true, true,
                                                       4, Scaled(6), Scaled(7));
        LoadSkinImage(Skin("Slider_Circle.png"), slider->m_thumb);
        slider->SetPos(2);
        auto track = std::make_unique<CStaticImage>(this, 3191, ScaledRect(760, 305, 905, 308), true, true);
        track->LoadPicture(Skin("Slider_bar.png"));
        AddControl(0, std::move(track));
        AddControl(0, std::move(slider));
        auto scroll = std::make_unique<CVScrollBar>(this, 2040, ScaledRect(1060, 300, 1075, 500), true, true);
        scroll->LoadArrows();
        scroll->SetScrollInfo(30, 20, 100);
        AddControl(0, std::move(scroll));
        auto label = std::make_unique<CStaticText>(this, 3402, ScaledRect(760, 330, 1000, 348),
                                                   QStringLiteral("Static text in grey"), true, true,
                                                   COLOUR_TEXT_GREY, TF_LEFT);
        AddControl(0, std::move(label));
    }
};

void Save(const QImage& image, const QString& strPath) {
    if (!image.save(strPath)) {
        std::fprintf(stderr, "tavrin_gallery: cannot write %s\n", qPrintable(strPath));
        std::exit(2);
    }
    std::printf("%s\n", qPrintable(strPath));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrin_gallery OUTPUT_FOLDER\n");
        return 1;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strOut);
    const std::string strConfig = ExecutableFolder() + "config/";
    g_strFontFace = u"DejaVu Sans";
    CTextFileReader english; // the packaged English texts beside the binary
    if (english.Open(strConfig + "Lan_EN.txt")) ReadLanguageTexts(english);
    for (float fScale : {1.0F, 2.0F}) {
        g_fUiScale = fScale;
        ChooseFont(fScale);
        CGalleryDialog dialog;
        dialog.m_nWidth = Scaled(1127);
        dialog.m_nHeight = Scaled(740);
        dialog.InitDialog();
        Save(dialog.Render(), strOut + QStringLiteral("/controls_x%1.png").arg(static_cast<int>(fScale)));
    }
    g_fUiScale = 1.0F;
    CGalleryDialog owner;
    owner.m_nWidth = 400;
    owner.m_nHeight = 400;
    owner.InitDialog();
    auto render = [&](CWndPopup* pPopup, const char* pName, int nHover) {
        pPopup->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), Skin("menusub_nr.png"),
                             Skin("menusub_ov.png"));
        pPopup->Create(&owner, QRect(0, 0, 300, 300), pPopup->SelectMessage(), 2014);
        const auto& items = pPopup->Items();
        if (nHover >= 0 && static_cast<size_t>(nHover) < items.size()) {
            const SkinRect& r = items[static_cast<size_t>(nHover)].rect;
            pPopup->OnPopupMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        Save(pPopup->Render(), strOut + "/popup_" + pName + ".png");
        pPopup->close();
    };
    render(new CComboPopup(), "function_menu", 5);
    render(new CDPILockPopup(), "dpi_lock", 10);
    render(new CMultimediaPopup(), "multimedia", 2);
    render(new COfficePopup(), "office", 0);
    render(new CWindowsManagePopup(), "windows", 1);
    render(new CDPIPopup(), "dpi_functions", 0);
    render(new CComboLightingPopup(), "lighting", 1);
    auto* pProfiles = new CComboProfilePopup();
    pProfiles->Create(&owner, QRect(0, 0, 300, 300), pProfiles->SelectMessage(), 0);
    pProfiles->SetProfileNames({"Profile 1", "Games", "Work", "", ""}, 3);
    Save(pProfiles->Render(), strOut + "/popup_profiles.png");
    pProfiles->close();
    return 0;
}
