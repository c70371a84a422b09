/*
 * Collects residue symbols, chain IDs and residue numbers and selects the atoms of every
 * combination in the tool's molecule. Each entry exists as the text in its field, as the parsed
 * list that SelectAtoms loops over, and as the committed text left by the last OK. OkaySlot parses
 * the fields and then commits their texts, but selects nothing itself. Showing, cancelling or
 * closing the dialog puts the committed texts back and empties the lists. The lists therefore hold
 * the user's choice only from an accepted OK until the next show, and SelectAtoms and HasCriteria
 * have to be called in that span.
 */
#include "dialogs/pdb/pdbresiduedialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/pdb/selectdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/core/messagebox.h"
#include "utils/text/textlist.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each residue number is a search of the whole molecule; far more than any
// structure holds is a typing slip (and, expanded, could exhaust memory).
constexpr long long MaxResidueNumbers = 100000;

// Blanks trimmed, upper case, "*" read as the empty wildcard.
QString PreparedEntry(const RInputField* field)
{
    // The star counts only when it is the whole entry: " * " becomes the empty string, while "a,*"
    // becomes "A,*" and keeps its star.
    const QString text = field->text().trimmed().toUpper();
    return text == QLatin1String("*") ? QString() : text;
}

QFrame* PDBResidueLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

} // namespace

CPDBResidueDialog::CPDBResidueDialog(CSelectDialog* tool)
    : QDialog(tool, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint),
      m_Tool(tool)
{
    setModal(true);
    if (tool)
        setWindowIcon(tool->windowIcon());
    // The first run offers the residue of the molecule's first atom.
    const CMolecule* molecule = tool ? tool->Molecule() : nullptr;
    // Without a first atom that carries PDB data the committed texts keep their initial values:
    // blank symbol and chain, which are wildcards, and residue number 1.
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    if (atoms && atoms->HasPDBData() && atoms->FirstAtom()) {
        const CPDBAtomData& first = atoms->FirstAtom()->GetPDBData();
        m_CommittedChainIDText = first.ChainIDText();
        m_CommittedResidueSymbolText = first.m_ResidueName;
        m_CommittedResidueNumberText = QString::asprintf("%d", first.m_ResidueNumber);
    }
    // The working texts have to be set before the fields are built, because the fields take them
    // as their first contents.
    m_ChainIDText = m_CommittedChainIDText;
    m_ResidueSymbolText = m_CommittedResidueSymbolText;
    m_ResidueNumberText = m_CommittedResidueNumberText;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* heading = new QLabel(tr("Select PDB atoms belonging to:"), this);
    QFont bold = heading->font();
    bold.setWeight(75);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    layout->addWidget(PDBResidueLine(this));

    // Qt's default tab order follows the order of creation, so Tab goes from symbol to chain to
    // number, the same order as the rows below.
    m_ResidueSymbolField = new RInputField(m_ResidueSymbolText, this, 5, "Residue Symbol(s)");
    m_ChainIDField = new RInputField(m_ChainIDText, this, 5, "Chain ID(s)");
    m_ResidueNumberField = new RInputField(m_ResidueNumberText, this, 5, "Residue Number(s)");
    m_ResidueSymbolLabel = new QLabel(tr("Residue Symbol(s):  "), this);
    m_ChainIDLabel = new QLabel(tr("Chain ID(s):  "), this);
    m_ResidueNumberLabel = new QLabel(tr("Residue Number(s):  "), this);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    // The fields and the "and" rows take the width beside the labels alike,
    // so each "and" stays centred under the fields.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Collects every widget of the label column, the blank ones of the "and" rows included, so
    // that all get the same minimum width further down.
    QList<QWidget*> labels{m_ResidueSymbolLabel};
    form->addRow(m_ResidueSymbolLabel, m_ResidueSymbolField);
    // Each pass adds an "and" row and then its field, which gives symbol, and, chain, and, number.
    for (RInputField* field : {m_ChainIDField, m_ResidueNumberField}) {
        // "and" between two rows, centred under the fields.
        auto* blank = new QLabel(QStringLiteral(" "), this);
        auto* andRow = new QHBoxLayout;
        andRow->addStretch(1);
        andRow->addWidget(new QLabel(tr("and"), this));
        andRow->addStretch(1);
        form->addRow(blank, andRow);
        QLabel* label = field == m_ChainIDField ? m_ChainIDLabel : m_ResidueNumberLabel;
        form->addRow(label, field);
        labels << blank << label;
    }
    EqualizeMinimumWidths(labels, true);
    layout->addLayout(form);
    layout->addWidget(PDBResidueLine(this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_OkButton = new QPushButton(tr("&Ok"), this);
    m_CancelButton = new QPushButton(tr("&Cancel"), this);
    m_HelpButton = new QPushButton(tr("&Help"), this);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    buttons->addWidget(m_HelpButton);
    buttons->addStretch();
    buttons->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(buttons);

    connect(m_OkButton, &QPushButton::clicked, this, &CPDBResidueDialog::OkaySlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &CPDBResidueDialog::CancelSlot);
    connect(m_HelpButton, &QPushButton::clicked, this, &CPDBResidueDialog::HelpSlot);
    connect(m_ChainIDField, &QLineEdit::returnPressed, this, &CPDBResidueDialog::ChainIDEditSlot);
    connect(m_ResidueSymbolField, &QLineEdit::returnPressed, this, &CPDBResidueDialog::ResSymEditSlot);
    connect(m_ResidueNumberField, &QLineEdit::returnPressed, this, &CPDBResidueDialog::ResNumEditSlot);
}

void CPDBResidueDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + QStringLiteral("PDB Residue Selection"));
}

void CPDBResidueDialog::setVisible(bool visible)
{
    // Only showing restores. Accepting hides the dialog through this same method, and a restore at
    // that point would empty the lists before SelectAtoms could use them.
    if (visible)
        RestoreEntries();
    QDialog::setVisible(visible);
}

void CPDBResidueDialog::reject()
{
    // Escape and the window's close button arrive here through QDialog, so they discard the edits
    // just as the Cancel button does.
    RestoreEntries();
    QDialog::reject();
}

void CPDBResidueDialog::CancelSlot()
{
    RestoreEntries();
    // The base version is called directly because the entries are already restored; the override
    // would restore them a second time.
    QDialog::reject();
}

// Nothing is stored on Return: the text stays in the field, and ValidateEntries reads it from
// there at OK. The same holds for the two slots below.
void CPDBResidueDialog::ChainIDEditSlot()
{
}

void CPDBResidueDialog::ResSymEditSlot()
{
}

void CPDBResidueDialog::ResNumEditSlot()
{
}

void CPDBResidueDialog::HelpSlot()
{
    // A modal dialog blocks the shared help window: it gets one of its own.
    ShowHelpBeside(this, QStringLiteral("dialogs/pdbgroupselection"));
}

void CPDBResidueDialog::OkaySlot()
{
    // A refused entry leaves the dialog open with the typed text in place and the committed texts
    // unchanged.
    if (!ValidateEntries())
        return;
    m_CommittedChainIDText = m_ChainIDText;
    m_CommittedResidueSymbolText = m_ResidueSymbolText;
    m_CommittedResidueNumberText = m_ResidueNumberText;
    accept();
}

void CPDBResidueDialog::RestoreEntries()
{
    // The lists are emptied along with the texts, so after a cancelled run HasCriteria returns
    // false and no earlier parse can be selected by mistake.
    m_ChainIDList.clear();
    m_ResidueSymbolList.clear();
    m_ResidueNumberList.clear();
    m_ChainIDText = m_CommittedChainIDText;
    m_ResidueSymbolText = m_CommittedResidueSymbolText;
    m_ResidueNumberText = m_CommittedResidueNumberText;
    m_ChainIDField->setText(m_ChainIDText);
    m_ResidueSymbolField->setText(m_ResidueSymbolText);
    m_ResidueNumberField->setText(m_ResidueNumberText);
}

bool CPDBResidueDialog::ValidateEntries()
{
    // The numbers come first because only they can be refused; a refusal then leaves the symbol
    // and chain lists and all three texts as they were.
    const QString numbers = PreparedEntry(m_ResidueNumberField);
    IntListExtent extent;
    // The entry is counted before it is expanded, so an oversized one never gets its list built.
    // Exactly 100000 numbers pass and 100001 are refused. When the count cannot be read,
    // StringToIntList below decides.
    if (ReadIntListExtent(numbers, ListSeparators, extent) && extent.count > MaxResidueNumbers) {
        m_ResidueNumberList.clear();
        report_warning_mb(QStringLiteral("PDB Residue Selection:  Residue Number(s)"),
                          QStringLiteral("Entry lists more than %1 residue numbers.").arg(MaxResidueNumbers), 1);
        return false;
    }
    if (!StringToIntList(numbers, m_ResidueNumberList, ListSeparators)) {
        m_ResidueNumberList.clear();
        report_warning_mb(QStringLiteral("PDB Residue Selection:  Residue Number(s)"),
                          QStringLiteral("Entry must be wildcard (blank or *) or be a comma-separated or\n"
                                         "space-separated list of residue numbers."),
                          1);
        return false;
    }
    SplitAtSeparators(PreparedEntry(m_ResidueSymbolField), m_ResidueSymbolList, ListSeparators);
    SplitAtSeparators(PreparedEntry(m_ChainIDField), m_ChainIDList, ListSeparators);
    // The texts are kept as typed, not in their prepared form, so a "*" or a lower-case symbol
    // comes back unchanged at the next show.
    m_ResidueNumberText = m_ResidueNumberField->text();
    m_ResidueSymbolText = m_ResidueSymbolField->text();
    m_ChainIDText = m_ChainIDField->text();
    return true;
}

bool CPDBResidueDialog::HasCriteria() const
{
    // False means that all three entries are wildcards or that nothing is parsed at the moment.
    // SelectAtoms does not test this and would still make one call, with every criterion a
    // wildcard.
    return !m_ResidueSymbolList.isEmpty() || !m_ChainIDList.isEmpty() || !m_ResidueNumberList.isEmpty();
}

QString CPDBResidueDialog::ResidueSymbol(int i) const
{
    // SelectAtoms relies on the out-of-range result: index 0 of an empty list yields the empty
    // string that is passed on as the wildcard.
    return m_ResidueSymbolList.value(i);
}

QString CPDBResidueDialog::ChainID(int i) const
{
    return m_ChainIDList.value(i);
}

int CPDBResidueDialog::ResidueNumber(int i) const
{
    // The wildcard for numbers is -1, since a residue number has no empty value.
    return m_ResidueNumberList.value(i, -1);
}

void CPDBResidueDialog::SelectAtoms()
{
    CMolecule* molecule = m_Tool ? m_Tool->Molecule() : nullptr;
    if (!molecule)
        return;
    // An empty list takes part once, as the wildcard.
    const int symbols = qMax(1, m_ResidueSymbolList.size());
    const int chains = qMax(1, m_ChainIDList.size());
    const int numbers = qMax(1, m_ResidueNumberList.size());
    // Two symbols, no chain and three numbers make 2 x 1 x 3 = 6 calls, each with an empty chain
    // ID. Every call searches the molecule again, so long lists multiply the work.
    for (int s = 0; s < symbols; ++s) {
        for (int c = 0; c < chains; ++c) {
            for (int n = 0; n < numbers; ++n)
                molecule->SelectResidueAtoms(ResidueSymbol(s), ChainID(c), ResidueNumber(n));
        }
    }
}
