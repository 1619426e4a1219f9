#include "toolkit/ControlAccessible.h"

#include "toolkit/ControlBase.h"
#include "toolkit/DlgBase.h"
#include "toolkit/WndPopup.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

QRect ScreenRect(const QWidget* pWidget, const SkinRect& rect) {
    if (pWidget == nullptr || rect.Width() <= 0 || rect.Height() <= 0) return {};
    return {pWidget->mapToGlobal(QPoint(rect.left, rect.top)), QSize(rect.Width(), rect.Height())};
}

// A list or a popup whose rows are children of its interface.
class CRowOwner {
public:
    virtual ~CRowOwner();
    virtual QAccessibleInterface* OwnerInterface() = 0;
    virtual int Rows() const = 0;
    virtual QString RowName(int nRow) const = 0;
    virtual QRect RowScreenRect(int nRow) const = 0;
    virtual QAccessible::State RowState(int nRow) const = 0;
    virtual void PressRow(int nRow) = 0;
    virtual QAccessible::Role RowRole() const = 0;
    virtual QWindow* RowWindow() const = 0;
    virtual bool OwnerValid() const = 0;

    QAccessibleInterface* Row(int nRow);
    int IndexOfRow(const QAccessibleInterface* pRow) const;

protected:
    void DeleteRows();

private:
    std::vector<QAccessible::Id> m_rowIds;
};

class CRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CRowAccessible(CRowOwner& owner, int nRow) : m_owner(owner), m_nRow(nRow) {}
    bool isValid() const override { return m_owner.OwnerValid() && m_nRow < m_owner.Rows(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner.RowWindow(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_owner.OwnerInterface(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? m_owner.RowName(m_nRow) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? m_owner.RowScreenRect(m_nRow) : QRect(); }
    QAccessible::Role role() const override { return m_owner.RowRole(); }
    QAccessible::State state() const override {
        if (!isValid()) return {};
        return m_owner.RowState(m_nRow);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& strAction) override {
        if (strAction == pressAction() && isValid()) m_owner.PressRow(m_nRow);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CRowOwner& m_owner;
    int m_nRow;
};

CRowOwner::~CRowOwner() = default;

QAccessibleInterface* CRowOwner::Row(int nRow) {
    if (nRow < 0 || nRow >= Rows()) return nullptr;
    while (static_cast<int>(m_rowIds.size()) <= nRow)
        m_rowIds.push_back(QAccessible::registerAccessibleInterface(
            new CRowAccessible(*this, static_cast<int>(m_rowIds.size()))));
    return QAccessible::accessibleInterface(m_rowIds[static_cast<size_t>(nRow)]);
}

int CRowOwner::IndexOfRow(const QAccessibleInterface* pRow) const {
    for (size_t i = 0; i < m_rowIds.size(); ++i)
        if (QAccessible::accessibleInterface(m_rowIds[i]) == pRow) return static_cast<int>(i);
    return -1;
}

void CRowOwner::DeleteRows() {
    for (const QAccessible::Id id : m_rowIds) QAccessible::deleteAccessibleInterface(id);
    m_rowIds.clear();
}

QStringList ActionsOf(const CControlBase& control) {
    if (!control.TakesFocus()) return {};
    switch (control.Role()) {
    case QAccessible::CheckBox:
        return {QAccessibleActionInterface::toggleAction()};
    case QAccessible::ComboBox:
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    case QAccessible::Slider:
    case QAccessible::Dial:
        return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    case QAccessible::List:
        return {QAccessibleActionInterface::showMenuAction()};
    default:
        return {QAccessibleActionInterface::pressAction()};
    }
}

class CControlAccessible : public QAccessibleInterface,
                           public QAccessibleActionInterface,
                           public QAccessibleValueInterface,
                           public CRowOwner {
public:
    CControlAccessible(CDlgBase& dialog, CControlBase& control) : m_pDialog(&dialog), m_pControl(&control) {}
    ~CControlAccessible() override { DeleteRows(); }
    CControlAccessible(const CControlAccessible&) = delete;
    CControlAccessible& operator=(const CControlAccessible&) = delete;

    bool isValid() const override { return m_pDialog != nullptr && m_pControl != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pDialog != nullptr ? m_pDialog->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < Rows(); ++i)
            if (RowScreenRect(i).contains(x, y)) return const_cast<CControlAccessible*>(this)->Row(i);
        return nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pDialog); }
    QAccessibleInterface* child(int nIndex) const override {
        return const_cast<CControlAccessible*>(this)->Row(nIndex);
    }
    int childCount() const override { return Rows(); }
    int indexOfChild(const QAccessibleInterface* pChild) const override { return IndexOfRow(pChild); }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name:
            return m_pControl->AccessibleName();
        case QAccessible::Description: {
            const QString strTip = m_pControl->ToolTip();
            return strTip != m_pControl->AccessibleName() ? strTip : QString();
        }
        case QAccessible::Value:
            if (const std::optional<ControlValue> value = m_pControl->Value()) return QString::number(value->nValue);
            return {};
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? ScreenRect(m_pDialog, m_pControl->m_rect) : QRect(); }
    QAccessible::Role role() const override { return isValid() ? m_pControl->Role() : QAccessible::NoRole; }
    QAccessible::State state() const override {
        if (!isValid()) return {};
        QAccessible::State state = m_pControl->AccessibleState();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::ValueInterface && isValid() && m_pControl->Value().has_value())
            return static_cast<QAccessibleValueInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return isValid() ? ActionsOf(*m_pControl) : QStringList(); }
    void doAction(const QString& strAction) override {
        if (!isValid() || !m_pControl->CanFocus() || !actionNames().contains(strAction)) return;
        QPointer<CDlgBase> pDialog(m_pDialog);
        if (strAction == increaseAction())
            m_pControl->OnKey(Qt::Key_Right, Qt::NoModifier);
        else if (strAction == decreaseAction())
            m_pControl->OnKey(Qt::Key_Left, Qt::NoModifier);
        else if (strAction == showMenuAction() && m_pControl->Role() == QAccessible::List)
            m_pControl->OpenContextMenu();
        else
            m_pControl->Activate();
        if (pDialog != nullptr) pDialog->update();
    }
    QStringList keyBindingsForAction(const QString& strAction) const override {
        if (strAction == pressAction() || strAction == toggleAction()) return {QStringLiteral("Space")};
        if (strAction == showMenuAction())
            return {m_pControl != nullptr && m_pControl->Role() == QAccessible::List ? QStringLiteral("Menu")
                                                                                      : QStringLiteral("Alt+Down")};
        if (strAction == increaseAction()) return {QStringLiteral("Right")};
        if (strAction == decreaseAction()) return {QStringLiteral("Left")};
        return {};
    }

    QVariant currentValue() const override { return ValuePart(&ControlValue::nValue); }
    void setCurrentValue(const QVariant& value) override {
        if (!isValid() || !m_pControl->CanFocus()) return;
        QPointer<CDlgBase> pDialog(m_pDialog);
        if (m_pControl->SetValueByUser(value.toInt()) && pDialog != nullptr) pDialog->update();
    }
    QVariant maximumValue() const override { return ValuePart(&ControlValue::nMaximum); }
    QVariant minimumValue() const override { return ValuePart(&ControlValue::nMinimum); }
    QVariant minimumStepSize() const override { return ValuePart(&ControlValue::nStep); }

    // Rows of a list.
    QAccessibleInterface* OwnerInterface() override { return this; }
    int Rows() const override { return isValid() ? m_pControl->RowCount() : 0; }
    QString RowName(int nRow) const override { return m_pControl->RowText(nRow); }
    QRect RowScreenRect(int nRow) const override { return ScreenRect(m_pDialog, m_pControl->RowRect(nRow)); }
    QAccessible::State RowState(int nRow) const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = m_pControl->IsRowSelected(nRow);
        state.focusable = true;
        state.focused = state.selected && m_pControl->AccessibleState().focused;
        state.invisible = m_pControl->RowRect(nRow).Width() <= 0;
        state.offscreen = state.invisible;
        return state;
    }
    void PressRow(int nRow) override {
        if (m_pControl->CanFocus()) m_pControl->SelectRow(nRow);
    }
    QAccessible::Role RowRole() const override { return QAccessible::ListItem; }
    QWindow* RowWindow() const override { return window(); }
    bool OwnerValid() const override { return isValid(); }

    void Forget() {
        m_pDialog = nullptr;
        m_pControl = nullptr;
    }

private:
    QVariant ValuePart(int ControlValue::* pPart) const {
        if (!isValid()) return {};
        const std::optional<ControlValue> value = m_pControl->Value();
        return value ? QVariant((*value).*pPart) : QVariant();
    }

    CDlgBase* m_pDialog;
    CControlBase* m_pControl;
};

class CDialogAccessible : public QAccessibleWidget {
public:
    explicit CDialogAccessible(CDlgBase* pDialog) : QAccessibleWidget(pDialog, pDialog->WindowRole()) {}
    CDlgBase* Dialog() const { return static_cast<CDlgBase*>(widget()); }
    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(Dialog()->ControlsInOrder().size());
    }
    QAccessibleInterface* child(int nIndex) const override {
        const int nWidgets = QAccessibleWidget::childCount();
        if (nIndex < nWidgets) return QAccessibleWidget::child(nIndex);
        const std::vector<CControlBase*> controls = Dialog()->ControlsInOrder();
        const auto i = static_cast<size_t>(nIndex - nWidgets);
        return i < controls.size() ? Dialog()->Accessibles().Of(*controls[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        if (dynamic_cast<const CControlAccessible*>(pChild) == nullptr) return QAccessibleWidget::indexOfChild(pChild);
        const std::vector<CControlBase*> controls = Dialog()->ControlsInOrder();
        for (size_t i = 0; i < controls.size(); ++i)
            if (Dialog()->Accessibles().Of(*controls[i]) == pChild)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* pWidget = QAccessibleWidget::childAt(x, y)) return pWidget;
        const QPoint local = Dialog()->mapFromGlobal(QPoint(x, y));
        CControlBase* pUnder = nullptr;
        for (CControlBase* pControl : Dialog()->ControlsInOrder())
            if (pControl->IsDrawn() && pControl->m_rect.Contains(local.x(), local.y())) pUnder = pControl;
        return pUnder != nullptr ? Dialog()->Accessibles().Of(*pUnder) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        CControlBase* pFocus = Dialog()->KeyFocus();
        const QWidget* pFocusWidget = Dialog()->focusWidget();
        if (pFocus != nullptr && (pFocusWidget == nullptr || pFocusWidget == Dialog()))
            return Dialog()->Accessibles().Of(*pFocus);
        return QAccessibleWidget::focusChild();
    }
};

class CPopupAccessible : public QAccessibleWidget, public CRowOwner {
public:
    explicit CPopupAccessible(CWndPopup* pPopup) : QAccessibleWidget(pPopup, QAccessible::PopupMenu) {}
    ~CPopupAccessible() override { DeleteRows(); }
    CPopupAccessible(const CPopupAccessible&) = delete;
    CPopupAccessible& operator=(const CPopupAccessible&) = delete;
    CWndPopup* Popup() const { return static_cast<CWndPopup*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && isValid() && !Popup()->Name().isEmpty()) return Popup()->Name();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return Rows(); }
    QAccessibleInterface* child(int nIndex) const override { return const_cast<CPopupAccessible*>(this)->Row(nIndex); }
    int indexOfChild(const QAccessibleInterface* pChild) const override { return IndexOfRow(pChild); }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < Rows(); ++i)
            if (RowScreenRect(i).contains(x, y)) return const_cast<CPopupAccessible*>(this)->Row(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int nRow = RowOfItem(Popup()->HoverIndex());
        return nRow >= 0 ? const_cast<CPopupAccessible*>(this)->Row(nRow) : nullptr;
    }

    // The rows are the items that are not separators.
    std::vector<int> Items() const {
        std::vector<int> items;
        const auto& all = Popup()->Items();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].separator == 0) items.push_back(static_cast<int>(i));
        return items;
    }
    int RowOfItem(int nItem) const {
        const std::vector<int> items = Items();
        const auto it = std::find(items.begin(), items.end(), nItem);
        return it != items.end() ? static_cast<int>(it - items.begin()) : -1;
    }
    int ItemOfRow(int nRow) const {
        const std::vector<int> items = Items();
        return nRow >= 0 && nRow < static_cast<int>(items.size()) ? items[static_cast<size_t>(nRow)] : -1;
    }

    QAccessibleInterface* OwnerInterface() override { return this; }
    int Rows() const override { return isValid() ? static_cast<int>(Items().size()) : 0; }
    QString RowName(int nRow) const override { return Popup()->RowName(ItemOfRow(nRow)); }
    QRect RowScreenRect(int nRow) const override {
        return ScreenRect(Popup(), Popup()->Items()[static_cast<size_t>(ItemOfRow(nRow))].rect);
    }
    QAccessible::State RowState(int nRow) const override {
        const int nItem = ItemOfRow(nRow);
        QAccessible::State state;
        state.focusable = Popup()->IsRowSelectable(nItem);
        state.disabled = !state.focusable;
        state.focused = nItem == Popup()->HoverIndex();
        // A row that opens a sub-menu is told as expandable (collapsed until
        // its sub-menu shows).
        state.hasPopup = Popup()->Items()[static_cast<size_t>(nItem)].submenu != 0;
        state.expandable = state.hasPopup;
        return state;
    }
    void PressRow(int nRow) override { Popup()->PressRow(ItemOfRow(nRow)); }
    QAccessible::Role RowRole() const override { return QAccessible::MenuItem; }
    QWindow* RowWindow() const override { return Popup()->windowHandle(); }
    bool OwnerValid() const override { return isValid(); }
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* pObject) {
    if (auto* pDialog = dynamic_cast<CDlgBase*>(pObject)) return new CDialogAccessible(pDialog);
    if (auto* pPopup = dynamic_cast<CWndPopup*>(pObject)) return new CPopupAccessible(pPopup);
    return nullptr;
}

} // namespace

namespace {
AccessibleAnnouncer g_announcer = nullptr;
} // namespace

void SetAccessibleAnnouncer(AccessibleAnnouncer announcer) {
    g_announcer = announcer;
}

void Announce(QAccessibleEvent& event) {
    if (g_announcer != nullptr)
        g_announcer(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void InstallAccessibleFactory() {
    static const bool bInstalled = [] {
        QAccessible::installFactory(AccessibleFactory);
        return true;
    }();
    (void)bInstalled;
}

CControlAccessibles::~CControlAccessibles() {
    for (const auto& [pControl, id] : m_ids) {
        if (auto* pInterface = dynamic_cast<CControlAccessible*>(QAccessible::accessibleInterface(id)))
            pInterface->Forget();
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* CControlAccessibles::Of(CControlBase& control) {
    const auto it = m_ids.find(&control);
    if (it != m_ids.end()) return QAccessible::accessibleInterface(it->second);
    auto* pInterface = new CControlAccessible(m_dialog, control);
    m_ids[&control] = QAccessible::registerAccessibleInterface(pInterface);
    m_told[&control] = Snapshot(control);
    return pInterface;
}

CControlAccessibles::Told CControlAccessibles::Snapshot(CControlBase& control) const {
    Told told;
    told.strName = control.AccessibleName();
    told.state = control.AccessibleState();
    if (const std::optional<ControlValue> value = control.Value()) told.nValue = value->nValue;
    for (int i = 0; i < control.RowCount(); ++i)
        if (control.IsRowSelected(i)) told.nSelectedRow = i;
    return told;
}

void CControlAccessibles::AnnounceChanges(const QRect& area) {
    for (const auto& [pControl, id] : m_ids) {
        if (!area.isEmpty() && !pControl->m_rect.ToQRect().intersects(area)) continue;
        Told& told = m_told[pControl];
        const Told now = Snapshot(*pControl);
        QAccessibleInterface* pInterface = QAccessible::accessibleInterface(id);
        if (pInterface == nullptr) continue;
        if (now.strName != told.strName) {
            QAccessibleEvent event(pInterface, QAccessible::NameChanged);
            Announce(event);
        }
        QAccessible::State changed;
        changed.checked = now.state.checked != told.state.checked;
        changed.invisible = now.state.invisible != told.state.invisible;
        changed.disabled = now.state.disabled != told.state.disabled;
        changed.expanded = now.state.expanded != told.state.expanded;
        changed.selected = now.state.selected != told.state.selected;
        if (changed.checked || changed.invisible || changed.disabled || changed.expanded || changed.selected) {
            QAccessibleStateChangeEvent event(pInterface, changed);
            Announce(event);
        }
        if (pControl->Value().has_value() && now.nValue != told.nValue) {
            QAccessibleValueChangeEvent event(pInterface, now.nValue);
            Announce(event);
        }
        if (now.nSelectedRow != told.nSelectedRow && now.nSelectedRow >= 0)
            if (QAccessibleInterface* pRow = pInterface->child(now.nSelectedRow)) {
                QAccessibleEvent event(pRow, now.state.focused ? QAccessible::Focus : QAccessible::Selection);
                Announce(event);
            }
        told = now;
    }
}

void CControlAccessibles::AnnounceFocus(CControlBase& control) {
    QAccessibleEvent event(Of(control), QAccessible::Focus);
    Announce(event);
}

void AnnouncePopupRow(CWndPopup& popup, int nItem) {
    auto* pPopup = dynamic_cast<CPopupAccessible*>(QAccessible::queryAccessibleInterface(&popup));
    if (pPopup == nullptr) return;
    if (QAccessibleInterface* pRow = pPopup->Row(pPopup->RowOfItem(nItem))) {
        QAccessibleEvent event(pRow, QAccessible::Focus);
        Announce(event);
    }
}
