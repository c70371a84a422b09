/*
 * Edits a list of atom or vibration mode numbers as text and keeps it within what the bound
 * molecule has. User edits and changes of the atom list both end in CheckTags, which rewrites the
 * field in normal form; only a user edit is announced through TagsEditedSignal. SetTags and
 * GetTags bypass that check and work on the field's text directly.
 */
#include "dialogs/atomlist/atomtageditor.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"
#include "utils/widgets/inputfield.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

// Any kind other than ModeList is treated as AtomList.
CAtomTagEditor::CAtomTagEditor(int kind, QWidget* parent)
    : QFrame(parent)
    , m_kind(kind == ModeList ? ModeList : AtomList)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_kind == ModeList ? tr("Modes:  ") : tr("Atoms:  "), this);
    m_field = new RInputField(this);
    m_field->setMinimumWidth(m_field->fontMetrics().horizontalAdvance(QStringLiteral("01234567890123456789")));
    row->addWidget(m_label);
    row->addWidget(m_field, 10);
    connect(m_field, &RInputField::textUpdated, this, &CAtomTagEditor::AtomTagsEditedSlot);
    m_built = true;
}

// The highest number allowed. For modes, 3 atoms give 3 and 12 give 30, while no atoms give -6; a
// bound below 1 means that no number is valid.
int CAtomTagEditor::Bound() const
{
    const int atoms = m_molecule ? m_molecule->GetAtomList()->Count() : 0;
    if (m_kind == AtomList)
        return atoms;
    // Two atoms have their one vibration, though 3N - 6 counts none.
    if (atoms == 2)
        return 1;
    return 3 * atoms - 6;
}

void CAtomTagEditor::SetMolecule(CMolecule* molecule)
{
    if (!m_built)
        return;
    disconnect(m_atomListConnection);
    m_molecule = molecule;
    if (molecule)
        m_atomListConnection = connect(molecule->GetAtomList(), &CAtomList::TagsChanged, this,
                                       &CAtomTagEditor::AtomListChangedSlot);
    // Checks the existing text against the new molecule without a signal; with no molecule this
    // empties the field.
    CheckTags(false);
}

void CAtomTagEditor::SetTags(const std::vector<int>& tags)
{
    if (m_built)
        m_field->setText(IntVectorToString(tags, CommaSeparator, true));
}

std::vector<int> CAtomTagEditor::GetTags() const
{
    std::vector<int> tags;
    if (m_built)
        StringToIntVector(m_field->text(), tags, ListSeparators);
    return tags;
}

QString CAtomTagEditor::Text() const
{
    return m_built ? m_field->text() : QString();
}

void CAtomTagEditor::ShowFullRange()
{
    if (!m_built)
        return;
    const int bound = Bound();
    if (!m_molecule || m_molecule->GetAtomList()->Count() == 0 || bound < 1)
        m_field->setText(QString());
    else if (bound == 1)
        m_field->setText(QStringLiteral("1"));
    else
        m_field->setText(QStringLiteral("1-") + QString::number(bound));
}

void CAtomTagEditor::Clear()
{
    if (m_built)
        m_field->setText(QString());
}

void CAtomTagEditor::SetLabelShown(bool shown)
{
    if (m_built)
        m_label->setVisible(shown);
}

// With 5 atoms, the entry 3,1,99,3 becomes the tags 1 and 3. Without a molecule the field is
// emptied and nothing is emitted, even if announce is true.
void CAtomTagEditor::CheckTags(bool announce)
{
    if (!m_built)
        return;
    if (!m_molecule) {
        m_field->setText(QString());
        return;
    }
    const int bound = Bound();
    QStringList names;
    std::vector<int> tags;
    // Ranges are cut to what the molecule can have before they are expanded.
    ParseIntsAndNamesWithin(m_field->text(), names, tags, ListSeparators, 1, bound);
    // Names are looked up as elements for atoms only; in a mode list they are dropped.
    if (m_kind == AtomList && !names.isEmpty())
        m_molecule->GetAtomList()->GetTagsByElement(names, tags);
    tags.erase(std::remove_if(tags.begin(), tags.end(), [bound](int tag) { return tag < 1 || tag > bound; }),
               tags.end());
    // std::unique removes only neighbouring duplicates, so the tags must be sorted first.
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    const QString normal = IntVectorToString(tags, CommaSeparator, true);
    if (normal != m_field->text()) {
        m_field->setText(normal);
        // Escape in the field brings back the checked list, not the raw entry.
        m_field->setLastAcceptedText(normal);
    }
    // Sent even if the text was already normal or no tag is left, so receivers must accept an
    // empty list.
    if (announce)
        emit TagsEditedSignal(tags);
}

void CAtomTagEditor::AtomTagsEditedSlot()
{
    CheckTags(true);
}

void CAtomTagEditor::AtomListChangedSlot()
{
    CheckTags(false);
}
