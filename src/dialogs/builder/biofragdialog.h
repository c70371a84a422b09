#ifndef VELORIX_DIALOGS_BUILDER_BIOFRAGDIALOG_H
#define VELORIX_DIALOGS_BUILDER_BIOFRAGDIALOG_H

#include "dialogs/builder/abstractfragdialog.h"

#include <array>

class QComboBox;
class QStackedWidget;

// The biological palette: the fragment follows from combo boxes for the kind
// (amino acid, nucleoside, cap), the residue and its form. It stays up after
// a pick, since a chain is built one residue after another. Made by the
// builder action on first use.
class RBioFragDialog : public CAbstractFragDialog
{
    Q_OBJECT

public:
    // The combo boxes, in selection order.
    enum ComboBoxIndex { CB_TYPE, CB_AA, CB_AA_FORM, CB_NS, CB_NS_FORM, CB_OTHER, CB_OTHER_FORM, CB_COUNT };
    using Selection = std::array<int, CB_COUNT>;

    RBioFragDialog(const QString& tablePath, QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QStringList ItemNames() override;
    void SelectItem(int index) override;
    void BuildPalette() override;

    // The item a selection names: -1 for a type past the three.
    static int ItemIndexOf(const Selection& selection);
    void RestoreSelection(const Selection& selection);
    const Selection& CurrentSelection() const { return m_CurrentSelection; }
    QComboBox* ComboBox(int index) const { return m_ComboBox[size_t(index)]; }

    // Shows the palette as it was left.
    void setVisible(bool visible) override;

public slots:
    void showSlot();
    void typeSlot();
    void closeSlot();
    void helpSlot();
    void LiveChgSlot();
    void LoadIconsSlot();

private:
    void SyncCurrentItem();
    // Raises the type's page, synchronises and signals a changed item.
    void ApplySelection();

    QStackedWidget* m_Pages = nullptr;
    std::array<QComboBox*, CB_COUNT> m_ComboBox{};
    Selection m_InitialSelection{};
    Selection m_CurrentSelection{};
    int m_Spacing = 5;
};

#endif
