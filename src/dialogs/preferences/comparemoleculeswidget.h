#ifndef VELORIX_DIALOGS_PREFERENCES_COMPAREMOLECULESWIDGET_H
#define VELORIX_DIALOGS_PREFERENCES_COMPAREMOLECULESWIDGET_H

#include "utils/core/uniqueid.h"

#include <QPointer>
#include <QWidget>

class CGraphicView;
class CMolGroup;
class QSpinBox;
class TComboBox;

// A small tool window of a view window that overlays one molecule of the
// window's group, picked by its number, on the shown molecule. The view
// window owns it, creates it on first request and keeps it bound to its
// group.
class CCompareMoleculesWidget : public QWidget
{
    Q_OBJECT

public:
    CCompareMoleculesWidget(CGraphicView* view, QWidget* parent = nullptr);

    static Qt::WindowFlags DefaultFlags();
    // The spin box's range follows the group's molecule count; none gives 0
    // to 0.
    void SetMolGroup(CMolGroup* group);
    CMolGroup* MolGroup() const;
    QSpinBox* ReferenceSpinBox() const { return m_Reference; }
    TComboBox* DisplayFormatBox() const { return m_Format; }

    // The first showing takes the minimum size; later ones keep the user's.
    void setVisible(bool visible) override;

public slots:
    // The caption is the prefix followed by "Compare Molecules".
    void setCaption(const QString& prefix);
    void HelpSlot();
    void OkaySlot();
    void ReferenceMoleculeSwitchedSlot(int n);
    void ReferenceDisplaySlot(int index);

private:
    void BuildControls();

    BRUtil_UniqueID m_ID;
    QPointer<CMolGroup> m_Group;
    bool m_ShownBefore = false;
    QPointer<CGraphicView> m_View;
    QSpinBox* m_Reference = nullptr;
    TComboBox* m_Format = nullptr;
};

#endif
