// The toolkit's costs: painting a full 1127 x 740 window with 100 controls
// at scale 1 and 2 (off screen), opening and laying out the function menu,
// and the heap the skin pictures take once loaded.
#include "app/Language.h"
#include "bench/CountingAllocator.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/DlgBase.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/WndPopup.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

QString Skin(const QString& strName) {
    return SkinPath("skins/" + strName);
}

class CBenchDialog : public CDlgBase {
protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override {
        painter.drawImage(client.ToQRect(), m_background);
        DrawControls(painter, client);
    }
    void CreateControls(int, int, int, int) override {
        LoadBitmapResource(364, m_background);
        // 100 controls: buttons, check boxes and combos over the window.
        for (int i = 0; i < 100; ++i) {
            const int x = 20 + (i % 5) * 215;
            const int y = 40 + (i / 5) * 34;
            if (i % 3 == 0) {
                auto p = std::make_unique<CComboButton>(
                    1028, this, 2100 + i, ScaledRect(x, y, x + 162, y + 21), QStringLiteral("Left Click"),
                    true, true, false, TF_LEFT, "Disable");
                p->m_pictures.LoadState(0, Skin("combo2_nr.png"));
                p->m_pictures.LoadState(1, Skin("combo2_ov.png"));
                AddControl(0, std::move(p));
            } else {
                auto p = std::make_unique<CCheckButton>(this, 2100 + i, ScaledRect(x, y, x + 200, y + 25),
                                                        QStringLiteral("Header"), true, true, false, TF_LEFT);
                p->m_pictures.LoadState(0, Skin("header_nr.png"));
                p->m_pictures.LoadState(1, Skin("header_nr.png"));
                p->m_pictures.LoadState(2, Skin("header_ov.png"));
                p->m_bChecked = i % 2 == 0;
                AddControl(0, std::move(p));
            }
        }
    }
    QImage m_background;
};

void BM_PaintWindow(benchmark::State& state) {
    g_fUiScale = static_cast<float>(state.range(0));
    ChooseFont(g_fUiScale);
    CBenchDialog dialog;
    dialog.m_nWidth = Scaled(1127);
    dialog.m_nHeight = Scaled(740);
    dialog.InitDialog();
    for (auto _ : state) benchmark::DoNotOptimize(dialog.Render());
    state.SetLabel(state.range(0) == 1 ? "scale 1" : "scale 2");
    g_fUiScale = 1.0F;
}
BENCHMARK(BM_PaintWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OpenFunctionMenu(benchmark::State& state) {
    CBenchDialog owner;
    owner.m_nWidth = 400;
    owner.m_nHeight = 400;
    owner.InitDialog();
    for (auto _ : state) {
        auto* pMenu = new CComboPopup();
        pMenu->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), Skin("menusub_nr.png"),
                            Skin("menusub_ov.png"));
        pMenu->Create(&owner, QRect(0, 0, 300, 300), pMenu->SelectMessage(), 2013);
        benchmark::DoNotOptimize(pMenu->Render());
        delete pMenu;
    }
}
BENCHMARK(BM_OpenFunctionMenu)->Unit(benchmark::kMicrosecond);

// Every picture of the skin folder loaded as the controls load them.
void BM_SkinSetMemory(benchmark::State& state) {
    const QString strFolder = SkinPath("skins/");
    QStringList files;
    for (const QString& strName : QDir(strFolder).entryList({"*.png", "*.bmp"}, QDir::Files))
        files << strFolder + strName;
    for (const QString& strName : QDir(strFolder + "mouse/").entryList({"*.png"}, QDir::Files))
        files << strFolder + "mouse/" + strName;
    size_t nHeld = 0;
    for (auto _ : state) {
        const size_t nBefore = heap_count::Current();
        std::vector<SkinImage> images(static_cast<size_t>(files.size()));
        for (qsizetype i = 0; i < files.size(); ++i) LoadSkinImage(files[i], images[static_cast<size_t>(i)]);
        size_t nPixels = 0;
        for (const SkinImage& image : images) nPixels += static_cast<size_t>(image.image.sizeInBytes());
        nHeld =
            heap_count::Current() - nBefore + nPixels; // QImage pixel buffers are malloc'd by Qt, not counted
    }
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["held_KiB"] = static_cast<double>(nHeld) / 1024.0;
}
BENCHMARK(BM_SkinSetMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
