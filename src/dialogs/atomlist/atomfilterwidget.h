#ifndef VELORIX_DIALOGS_ATOMLIST_ATOMFILTERWIDGET_H
#define VELORIX_DIALOGS_ATOMLIST_ATOMFILTERWIDGET_H

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

class CAtomFilterData;
class CAtomTagEditor;
class CMolecule;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidgetItem;
class TCheckListItem;
class TComboBox;
class TListView;

// The atom list editor's " - Sublist Filters" window: the filters under edit
// live in its tree (a check row per filter, a child row per descriptor text)
// until Apply or Ok writes them to the editor's filter data; Cancel puts back
// what the filter data held when the window was bound to it. The editor owns
// the window and keeps it between showings.
//
// The implementation: atomfilterwidget.cpp (binding, rows, transfers,
// buttons) and atomfilterwidgetbuild.cpp (the controls).
class CAtomFilterWidget : public QWidget
{
    Q_OBJECT

public:
    CAtomFilterWidget(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~CAtomFilterWidget() override;

    void SetMolecule(CMolecule* molecule);
    void SetFilterData(CAtomFilterData* filterData);

    TComboBox* CriterionBox() const { return m_CriterionBox; }
    QStackedWidget* DescriptorStack() const { return m_Stack; }
    QListWidget* DescriptorList() const { return m_DescriptorList; }
    CAtomTagEditor* TagEditor() const { return m_TagEditor; }
    TListView* FilterList() const { return m_FilterList; }
    TCheckListItem* CurrentFilter() const { return m_CurrentFilter; }
    QLabel* ActiveLabel() const { return m_ActiveLabel; }
    QPushButton* AddButton() const { return m_AddButton; }
    QPushButton* AddAllButton() const { return m_AddAllButton; }
    QPushButton* RemoveButton() const { return m_RemoveButton; }
    QPushButton* RemoveAllButton() const { return m_RemoveAllButton; }
    QPushButton* NewFilterButton() const { return m_NewFilterButton; }
    QPushButton* RemoveFilterButton() const { return m_RemoveFilterButton; }

public slots:
    // The title is the prefix followed by " - Sublist Filters".
    void setCaption(const QString& prefix);

protected slots:
    void DescriptorGroupSlot(int index);
    void DescriptorsTagInputSlot(const std::vector<int>& tags);
    void DescriptorsListSelectionChangedSlot();
    void FilterSelectionChangedSlot();
    void FilterSlot(QTreeWidgetItem* item);
    void FilterToggledSlot();
    void AddToFilterSlot();
    void AddAllToFilterSlot();
    void RemoveFromFilterSlot();
    void RemoveAllFromFilterSlot();
    void NewFilterSlot();
    void RemoveFilterSlot();
    void ApplySlot();
    void OkaySlot();
    void CancelSlot();
    void HelpSlot();
    void MoleculeUpdatedSlot();
    void MoleculeDestroyedSlot();

private:
    void BuildControls();
    void ConnectControls();
    int Criterion() const;
    bool IsTagListCriterion() const;
    QString TagListCandidate() const;
    TCheckListItem* FilterRow(int index) const;
    int FilterRowCount() const;
    TCheckListItem* AddFilterRow(const QString& name, bool enabled);
    void AddFilterItem(const QString& name, bool enabled, const QStringList& descriptors);
    void SetCurrentFilter(TCheckListItem* filter, bool makeCurrentItem);
    void FillDescriptors(int criterion);
    void AddTextsToFilter(const QStringList& texts);
    void RemoveDescriptorRows(bool all);
    void FocusAfterAdding();
    void FocusAfterRemoving();
    void UpdateButtons();
    void Refresh();
    void UpdateActiveLabel();
    void WriteFilters(CAtomFilterData* target);
    void DisconnectMolecule();

    QPointer<CAtomFilterData> m_Target;
    CAtomFilterData* m_Backup = nullptr;
    QPointer<CMolecule> m_Molecule;
    TComboBox* m_CriterionBox = nullptr;
    QStackedWidget* m_Stack = nullptr;
    QListWidget* m_DescriptorList = nullptr;
    CAtomTagEditor* m_TagEditor = nullptr;
    TListView* m_FilterList = nullptr;
    // One of the filter list's rows, or none; cleared whenever rows go.
    TCheckListItem* m_CurrentFilter = nullptr;
    QLabel* m_ActiveLabel = nullptr;
    QPushButton* m_AddButton = nullptr;
    QPushButton* m_AddAllButton = nullptr;
    QPushButton* m_RemoveButton = nullptr;
    QPushButton* m_RemoveAllButton = nullptr;
    QPushButton* m_NewFilterButton = nullptr;
    QPushButton* m_RemoveFilterButton = nullptr;
    QPushButton* m_OkayButton = nullptr;
    QPushButton* m_ApplyButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_HelpButton = nullptr;
};

#endif
