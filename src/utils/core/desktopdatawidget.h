#ifndef VELORIX_UTILS_CORE_DESKTOPDATAWIDGET_H
#define VELORIX_UTILS_CORE_DESKTOPDATAWIDGET_H

#include "utils/core/desktopdata.h"

#include <QFrame>
#include <QPointer>

class QCheckBox;
class QTabWidget;
class TComboBox;

// The preferences' "Desktop" page: one check box per file kind for the scope
// chosen above them, written at once (without signals) into the desktop
// associations the dialog attaches. The page changes nothing on the desktop.
class CDesktopDataWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int KindCount = 17;
    // Kinds 0 to 6 on the first tab, the rest on the second.
    static constexpr int FirstTabKinds = 7;

    explicit CDesktopDataWidget(
        QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetData(CDesktopData* data);
    CDesktopData* Data() const { return m_Data.data(); }
    int Scope() const { return m_Scope; }

    QCheckBox* KindBox(int kind) const { return m_Boxes[kind]; }
    TComboBox* ScopeBox() const { return m_ScopeBox; }
    QFrame* FirstPage() const { return m_FirstPage; }
    QFrame* SecondPage() const { return m_SecondPage; }

    QSize sizeHint() const override { return QFrame::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

public slots:
    void DataChangedSlot();
    void DataDestroyedSlot();
    void UpdateDataSlot();
    void HelpSlot();
    void ScopeSlot(int index);

private:
    void BuildControls();
    void ShowData();
    void EnablePages();

    QTabWidget* m_Tabs = nullptr;
    QCheckBox* m_Boxes[KindCount] = {};
    TComboBox* m_ScopeBox = nullptr;
    int m_Scope = 0;
    QPointer<CDesktopData> m_Data;
    QFrame* m_FirstPage = nullptr;
    QFrame* m_SecondPage = nullptr;
};

#endif
