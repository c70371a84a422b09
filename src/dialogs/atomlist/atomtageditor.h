#ifndef VELORIX_DIALOGS_ATOMLIST_ATOMTAGEDITOR_H
#define VELORIX_DIALOGS_ATOMLIST_ATOMTAGEDITOR_H

#include <QFrame>
#include <QPointer>

#include <vector>

class CMolecule;
class QLabel;
class RInputField;

// An input row for a list of atom tags (with ranges and element symbols) or
// of normal-mode numbers. It checks a completed edit against the bound
// molecule, rewrites it in a compact sorted form ("1-3,5") and announces the
// list. The molecule is only watched; its owner may delete it at any time.
class CAtomTagEditor : public QFrame
{
    Q_OBJECT

public:
    enum ListKind { AtomList = 0, ModeList = 1 };

    explicit CAtomTagEditor(int kind, QWidget* parent = nullptr);

    void SetMolecule(CMolecule* molecule);
    // Shows the list in its order, consecutive ascending runs as "first-last";
    // the list is not checked against the molecule.
    void SetTags(const std::vector<int>& tags);
    // The numbers of the text in its order, ranges expanded; empty when any
    // entry is not a number or range.
    std::vector<int> GetTags() const;
    QString Text() const;
    void ShowFullRange();
    void Clear();
    void SetLabelShown(bool shown);
    // Keeps the numbers within 1..N (element symbols stand for their atoms),
    // sorted once each, and shows them in the compact form.
    void CheckTags(bool announce);

    int Kind() const { return m_kind; }
    RInputField* Field() const { return m_field; }

public slots:
    void AtomTagsEditedSlot();
    void AtomListChangedSlot();

signals:
    void TagsEditedSignal(const std::vector<int>& tags);

private:
    // The largest number the list may hold; below 1 when it can hold none.
    int Bound() const;

    int m_kind = AtomList;
    QPointer<CMolecule> m_molecule;
    QMetaObject::Connection m_atomListConnection;
    QLabel* m_label = nullptr;
    RInputField* m_field = nullptr;
    bool m_built = false;
};

#endif
