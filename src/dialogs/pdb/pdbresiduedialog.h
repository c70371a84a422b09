#ifndef VELORIX_DIALOGS_PDB_PDBRESIDUEDIALOG_H
#define VELORIX_DIALOGS_PDB_PDBRESIDUEDIALOG_H

#include <QDialog>
#include <QList>
#include <QStringList>

class CSelectDialog;
class QLabel;
class QPushButton;
class RInputField;

// The "PDB Residue Selection" dialog of the layer selection tool: residue
// symbols, chain IDs and residue numbers, each a wildcard or a list, whose
// combinations the tool selects. A modal child of the tool, kept for later
// runs, so its fields show the entries of the last OK again.
class CPDBResidueDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPDBResidueDialog(CSelectDialog* tool);

    // Empties the parsed lists and puts the committed texts back.
    void RestoreEntries();
    // Parses the three fields; a residue number entry that does not read is
    // refused with a warning.
    bool ValidateEntries();
    // Selects every combination of the parsed lists in the tool's molecule.
    void SelectAtoms();
    bool HasCriteria() const;
    // Entry i of a parsed list: empty (or -1 for numbers) out of range.
    QString ResidueSymbol(int i) const;
    QString ChainID(int i) const;
    int ResidueNumber(int i) const;

    // Every show path of the toolkit, the modal run among them.
    void setVisible(bool visible) override;

    QPushButton* HelpButton() const { return m_HelpButton; }

public slots:
    // The caption becomes the prefix followed by "PDB Residue Selection".
    void setCaption(const QString& prefix);
    void reject() override;
    void CancelSlot();
    // Return in a field only confirms that field's text.
    void ChainIDEditSlot();
    // The help page, in a help window of the dialog's own.
    void HelpSlot();
    void OkaySlot();
    void ResSymEditSlot();
    void ResNumEditSlot();

private:
    QPushButton* m_CancelButton = nullptr;
    RInputField* m_ChainIDField = nullptr;
    QLabel* m_ChainIDLabel = nullptr;
    QPushButton* m_HelpButton = nullptr;
    QPushButton* m_OkButton = nullptr;
    CSelectDialog* m_Tool = nullptr;
    RInputField* m_ResidueSymbolField = nullptr;
    QLabel* m_ResidueSymbolLabel = nullptr;
    RInputField* m_ResidueNumberField = nullptr;
    QLabel* m_ResidueNumberLabel = nullptr;
    QStringList m_ChainIDList;
    QString m_ChainIDText;
    QString m_CommittedChainIDText;
    QString m_CommittedResidueSymbolText;
    QString m_CommittedResidueNumberText = QStringLiteral("1");
    QStringList m_ResidueSymbolList;
    QString m_ResidueSymbolText;
    QList<int> m_ResidueNumberList;
    QString m_ResidueNumberText = QStringLiteral("1");
};

#endif
