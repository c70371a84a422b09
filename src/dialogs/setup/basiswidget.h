#ifndef VELORIX_DIALOGS_SETUP_BASISWIDGET_H
#define VELORIX_DIALOGS_SETUP_BASISWIDGET_H

#include "dialogs/setup/basisdata.h"

#include <QWidget>

class QFrame;
class QLabel;
class TComboBox;

// A one-line chooser of a calculation's basis set: combo boxes that compose
// a standard name (augmentation, base set, diffuse, polarisation), a custom
// basis from the program-wide list, and a density-fitting set. Only the parts
// that the base set takes are shown. It edits its own copy of the basis data;
// the setup dialog and the orbital editor each own one per layer.
class CBasisWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBasisWidget(QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows the data and keeps a copy of it; announces basis_changed().
    void SetData(const CBasisData& data);
    // Writes the choices into destination (nothing before the controls exist).
    CBasisData& GetData(CBasisData& destination) const;
    // The member data, read from the controls first.
    CBasisData& Data();
    // Shows or hides every item of the eight combo boxes' popups.
    void SetItemsVisible(bool visible);

    // The density-fitting part, which the owner shows when the method takes it.
    QFrame* FittingSetFrame() const { return m_auxiliaryFrame; }

public slots:
    // Enables or disables the combo boxes; the labels keep their look.
    void setEnabled(bool enable);
    void baseSlot();
    void CustomBasisActivatedSlot();
    void CustomBasisListChangedSlot(const QStringList& list);
    void UpdateCustomBasisSlot();

signals:
    void basis_changed();

private:
    void BuildWidgets();
    void BuildPolarizationFrame(QFrame* frame);
    void BuildFittingSetFrame(QFrame* frame);
    QList<TComboBox*> Combos() const;

    bool m_built = false;
    int m_spacing = 5;
    int m_baseSlotDepth = 0;
    CBasisData m_data;
    QLabel* m_label = nullptr;
    TComboBox* m_aug = nullptr;
    TComboBox* m_base = nullptr;
    TComboBox* m_diffuse = nullptr;
    TComboBox* m_star = nullptr;
    QFrame* m_polarizationFrame = nullptr;
    TComboBox* m_heavy = nullptr;
    TComboBox* m_lite = nullptr;
    TComboBox* m_custom = nullptr;
    QFrame* m_auxiliaryFrame = nullptr;
    TComboBox* m_auxbasis = nullptr;
};

#endif
