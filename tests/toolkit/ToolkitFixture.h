// The toolkit tests' window and fixtures: a dialog whose controls a test
// creates, real Qt input events, and popups opened over it.
#pragma once

#include "tests/TestSupport.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/DlgBase.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"
#include "toolkit/WndPopup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>


struct Notification {
    unsigned nMessage;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Notification&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Notification& n) {
        return out << "(" << n.nMessage << ", " << n.wParam << ", " << n.lParam << ")";
    }
};

class CTestDialog : public CDlgBase {
public:
    std::function<void(CTestDialog&)> create;
    std::vector<Notification> notifications;
    int nMovesStarted = 0;

    void Listen(unsigned nMessage) {
        OnMessage(nMessage, [this, nMessage](uintptr_t w, intptr_t l) {
            notifications.push_back({nMessage, w, l});
            return intptr_t{0};
        });
    }

protected:
    void StartWindowMove() override { ++nMovesStarted; }
    void DrawBackground(QPainter& painter, const SkinRect& client) override {
        painter.fillRect(client.ToQRect(), Qt::black);
        DrawControls(painter, client);
    }
    void CreateControls(int, int, int, int) override {
        if (create) create(*this);
    }
};

// A solid picture, written to the scratch skins folder.
inline QString SolidPicture(const std::string& strFolder, const QString& strName, QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QString strPath = QString::fromStdString(strFolder) + strName;
    image.save(strPath);
    return strPath;
}

class ToolkitTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_fUiScale = 1.0F;
        dialog = std::make_unique<CTestDialog>();
        dialog->m_nWidth = 300;
        dialog->m_nHeight = 200;
    }
    void TearDown() override {
        dialog.reset();
        CoreTest::TearDown();
    }
    // A check button at a rectangle with three solid pictures.
    CCheckButton* AddCheck(unsigned nId, SkinRect rect, int nGroup = 0) {
        auto p =
            std::make_unique<CCheckButton>(dialog.get(), nId, rect, "Caption", true, true, false, TF_LEFT);
        p->m_pictures.LoadState(0, SolidPicture(DataFolder(), "nr.png", {10, 10}, Qt::red));
        p->m_pictures.LoadState(1, SolidPicture(DataFolder(), "ov.png", {10, 10}, Qt::green));
        p->m_pictures.LoadState(2, SolidPicture(DataFolder(), "dn.png", {10, 10}, Qt::blue));
        dialog->Listen(nId);
        return dialog->AddControl(nGroup, std::move(p));
    }
    void Show(std::function<void(CTestDialog&)> create) {
        dialog->create = std::move(create);
        dialog->InitDialog();
        dialog->show();
        // On a real X server the window is mapped some time after show();
        // until then repaint() paints nothing, and what a paint tells screen
        // readers would not be told.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::processEvents();
    }
    // A real move event, delivered as the window system would (QTest's own
    // moves may be folded together).
    void Move(int x, int y) {
        const QPointF pt(x, y);
        QMouseEvent event(QEvent::MouseMove, pt, dialog->mapToGlobal(pt), Qt::NoButton, m_buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.get(), &event);
    }
    void Press(int x, int y) {
        m_buttons = Qt::LeftButton;
        QTest::mousePress(dialog.get(), Qt::LeftButton, {}, {x, y});
    }
    void Release(int x, int y) {
        m_buttons = Qt::NoButton;
        QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, {x, y});
    }
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QColor PixelAt(int x, int y) { return dialog->Render().pixelColor(x, y); }

    std::unique_ptr<CTestDialog> dialog;
};

class PopupTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadEnglishTexts();
        Show([](CTestDialog&) {});
        for (unsigned n : {1025u, 1027u, 1029u, 1033u, 1040u, 1041u, 1043u, 1155u, 1156u, 1145u, 1125u})
            dialog->Listen(n);
    }
    template <typename T> T* Open(std::unique_ptr<T> pPopup, int nOwnerParam = 2014) {
        T* p = pPopup.release();
        p->Create(dialog.get(), QRect(10, 10, 300, 300), p->SelectMessage(), nOwnerParam);
        return p;
    }
    void PopupMove(QWidget* pPopup, int x, int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), pPopup->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPopup, &event);
    }
    QPoint RowCentre(const CWndPopup& popup, int nIndex) {
        const SkinRect& r = popup.Items()[static_cast<size_t>(nIndex)].rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

