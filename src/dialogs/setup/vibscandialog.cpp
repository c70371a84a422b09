/*
 * Collects the options of a vibscan run and starts it through the formatted-checkpoint reader of
 * the molecule's results. The chosen atoms are not kept in the dialog but in an atom group of the
 * molecule: edits are written there at once, and UpdateWidgetsSlot reads them back. OkaySlot
 * closes the dialog before it starts the run, so the object has to live on until the reader
 * reports the end to NewVibDataSlot. m_runReader and m_running record which reader the dialog is
 * listening to and whether its run is still going.
 */
#include "dialogs/setup/vibscandialog.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "graphics/windows/graphicview.h"
#include "io/engine/connectionkfchk.h"
#include "io/results/resultdata.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/sizegrip.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Item k of the combo box stands for mass set k, so the loops that fill it, enable its items and
// read the masses share the numbers 0 to 5.
const int IsotopologueCount = 6;

} // namespace

CVibScanDialog::CVibScanDialog(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    BuildWidgets();
    setWindowIcon(AppIcon(3));
    // Without a parent, or with an untitled one, the caption is empty and setCaption shows the
    // bare title.
    setCaption(parent ? parent->windowTitle() : QString());
}

void CVibScanDialog::BuildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    m_skipDiagonalization = new QCheckBox(tr("Skip diagonalization of full matrix"), this);
    m_saveModes = new QCheckBox(tr("Save Normal Modes"), this);
    m_selectModes = new QCheckBox(tr("Select Normal Modes"), this);
    m_modesEditor = new CAtomTagEditor(CAtomTagEditor::ModeList, this);
    m_atomsEditor = new CAtomTagEditor(CAtomTagEditor::AtomList, this);
    m_isotopologues = new TComboBox(false, this, "isotopologues");
    m_editIsotopologues = new QPushButton(tr("Edit Isotopologues..."), this);

    auto* options = new QHBoxLayout;
    options->addWidget(m_saveModes);
    options->addStretch();
    options->addWidget(m_skipDiagonalization);
    layout->addLayout(options);

    auto* selection = new QHBoxLayout;
    selection->addWidget(m_selectModes);
    selection->addSpacing(20);
    selection->addWidget(m_modesEditor);
    selection->addSpacing(10);
    selection->addWidget(m_atomsEditor);
    layout->addLayout(selection);

    auto* masses = new QHBoxLayout;
    for (int k = 0; k < IsotopologueCount; ++k)
        m_isotopologues->insertItem(tr("Isotopologue %1").arg(k), k);
    masses->addWidget(m_isotopologues);
    masses->addStretch();
    masses->addWidget(m_editIsotopologues);
    m_editIsotopologues->hide();
    layout->addLayout(masses);

    layout->addStretch();
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* actions = new QHBoxLayout;
    auto* okay = new QPushButton(tr("Ok"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* help = new QPushButton(tr("Help"), this);
    okay->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    help->setObjectName(QStringLiteral("help"));
    okay->setAutoDefault(true);
    okay->setDefault(false);
    // Push buttons in a dialog are auto-default unless told otherwise; switched off here, so that
    // Return does not press Cancel or Help by way of it.
    for (QPushButton* button : { cancel, help }) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    actions->addStretch();
    actions->addWidget(okay);
    actions->addWidget(cancel);
    actions->addWidget(help);
    actions->addStretch();
    actions->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(actions);

    m_modesEditor->setToolTip(tr("Select normal modes using mode numbers entered here."));
    m_saveModes->setToolTip(tr("Save all normal modes to checkpoint file."));
    m_skipDiagonalization->setToolTip(
        tr("Do not diagonalize the full mass-weighted force constant matrix, i.e., "
           "the one including rotations and translations."));
    m_selectModes->setToolTip(
        tr("Select normal modes to display in Vibrations dialog, using mode numbers and / or "
           "atom tags."));
    m_atomsEditor->setToolTip(
        tr("Select normal modes that have a significant displacement contribution\nfrom any "
           "of the atoms whose tags are listed here.  You can also use the\nAtom Group Editor "
           "to view and edit the set of atoms."));
    m_isotopologues->setToolTip(
        tr("Select the set of atomic masses to use.  Atomic masses for each isotopologue "
           "can be viewed and edited in the Atom List Editor."));

    connect(m_atomsEditor, &CAtomTagEditor::TagsEditedSignal, this,
        &CVibScanDialog::SelectedNormalModes_AtomSlot);
    // clicked, unlike toggled, is sent only when the user acts, not when code sets the check mark.
    connect(m_selectModes, &QCheckBox::clicked, this, &CVibScanDialog::UpdateWidgetsSlot);
    connect(okay, &QPushButton::clicked, this, &CVibScanDialog::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CVibScanDialog::CancelSlot);
    connect(help, &QPushButton::clicked, this, &CVibScanDialog::HelpSlot);
    connect(m_editIsotopologues, &QPushButton::clicked, this, &CVibScanDialog::EditIsotopologuesSlot);
}

void CVibScanDialog::setCaption(const QString& caption)
{
    const QString title = QStringLiteral("Run VibScan");
    setWindowTitle(caption.isEmpty() ? title : caption + QStringLiteral(" - ") + title);
}

void CVibScanDialog::SetMolecule(CMolecule* newMolecule)
{
    if (newMolecule != molecule.data()) {
        if (molecule) {
            // Cuts both senders off, the molecule and its atom list, so that a change in the
            // former molecule no longer reaches this dialog.
            disconnect(molecule, nullptr, this, nullptr);
            disconnect(molecule->GetAtomList(), nullptr, this, nullptr);
        }
        molecule = newMolecule;
    }
    // Done for the same molecule too, because its groups and masses may have changed since the
    // dialog was last shown.
    UpdateWidgetsSlot();
}

QString CVibScanDialog::SelectionText(bool withModes, bool withAtoms, bool atomsPrefix) const
{
    // Builds up to two lines. With "1,3" typed as modes and some atoms in the group, the text is
    // "modes=1,3", a line break, then "atoms=" and the tags. A part that is empty or not asked for
    // is left out together with its line break.
    QString text;
    if (withModes && !m_modesEditor->Text().trimmed().isEmpty())
        text = QStringLiteral("modes=") + m_modesEditor->Text();
    if (!molecule || molecule->GetAtomList()->Count() == 0 || !withAtoms)
        return text;
    const CAtomList* atoms = molecule->GetAtomList();
    const CAtomGroupList& groups = atoms->GetGroups();
    // The selected atoms are the members of the group with value 1 in this class. No such group,
    // or one without atoms, means that no atoms are selected, and the text holds the modes at
    // most.
    const int index = groups.FindGroupByValue(QLatin1String(NormalModesGroupClass), 1);
    if (index < 0)
        return text;
    QList<int> tags;
    groups.at(std::size_t(index)).GetAtomTags(atoms, tags);
    if (tags.isEmpty())
        return text;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    if (atomsPrefix)
        text += QStringLiteral("atoms=");
    return text + IntListToString(tags, CommaSeparator, true);
}

void CVibScanDialog::UpdateWidgetsSlot()
{
    if (!molecule)
        return;
    m_modesEditor->SetMolecule(molecule);
    m_atomsEditor->SetMolecule(molecule);
    const bool selecting = m_selectModes->isChecked();
    m_modesEditor->setEnabled(selecting);
    m_atomsEditor->setEnabled(selecting);

    std::vector<int> tags;
    // Asks for the atoms alone and without the "atoms=" prefix, since the text is turned straight
    // back into numbers for the editor.
    StringToIntVector(SelectionText(false, true, false), tags, ListSeparators);
    m_atomsEditor->SetTags(tags);

    const CAtomList* atoms = molecule->GetAtomList();
    // Besides the sets that have masses, the first one without any can be chosen. With masses in
    // sets 0 and 3, the items 0, 1 and 3 are selectable, while 2, 4 and 5 are not.
    bool firstWithoutMasses = true;
    for (int k = 0; k < IsotopologueCount; ++k) {
        bool selectable = atoms->HasIsotopologueMass(k);
        if (!selectable && firstWithoutMasses) {
            selectable = true;
            firstWithoutMasses = false;
        }
        m_isotopologues->setSelectable(k, selectable);
    }
}

void CVibScanDialog::SelectedNormalModes_AtomSlot()
{
    if (!molecule)
        return;
    CAtomList* atoms = molecule->GetAtomList();
    if (atoms->Count() == 0)
        return;
    // A reference to the molecule's own groups: the edit takes effect at once, and CancelSlot does
    // not take it back. If the group does not exist the edit is not stored, as this slot makes no
    // group.
    CAtomGroupList& groups = atoms->GetGroups();
    const QString className = QLatin1String(NormalModesGroupClass);
    const int index = groups.FindGroupByValue(className, 1);
    if (index < 0)
        return;
    groups.at(std::size_t(index))
        .SetAtomsMember(atoms, m_atomsEditor->GetTags(), groups.IsClassExclusive(className));
}

void CVibScanDialog::CollectMasses(
    const CMolecule* source, int k, QStringList& texts, std::vector<double>& masses)
{
    texts.clear();
    masses.clear();
    if (!source)
        return;
    const CAtomList* atoms = source->GetAtomList();
    // Both lists get one entry per atom in the order of the atom list, so entry i of each belongs
    // to atom i. An atom without a stored mass adds an empty text rather than none, which would
    // shift all that follow.
    for (int i = 0; i < atoms->Count(); ++i) {
        const CMassData& data = atoms->AtomAt(i)->massData;
        texts << (data.HasMass(k) ? data.MassText(k, 0, true) : QString());
        // The real mass, not the stored coding: a stored explicit mass is kept
        // negative and a mass number as the number, and either would weight
        // the modes wrongly. This is the mass the reader itself takes when it
        // is given none.
        masses.push_back(data.GetMass(k, false, true));
    }
}

CConnectionKFCHK* CVibScanDialog::VibScanConnection() const
{
    // Looks the reader up afresh on each call instead of keeping it, because the molecule's
    // results and their reader can be replaced between two runs. Null stands for every reason why
    // no run is possible.
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    if (!record || record->vibState < 1)
        return nullptr;
    // Only the formatted-checkpoint reader can run the utility.
    return qobject_cast<CConnectionKFCHK*>(record->Connection());
}

int CVibScanDialog::ExistingVibDataSets() const
{
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    if (!record)
        return 0;
    // The main set counts once it has modes. A main set with modes, two isotopologue base sets and
    // one incident-frequency set give 3.
    int count = 0;
    if (const CVibData* main = record->VibData(0); main && main->numModes > 0)
        ++count;
    // Present isotopologue sets are their base sets, as the reader counts
    // them; the incident-frequency sets that follow a base are not.
    for (const auto& set : record->isotopologueVibDataSets) {
        if (set && set->isIsotopologue && set->isBase)
            ++count;
    }
    return count;
}

void CVibScanDialog::OkaySlot()
{
    accept();
    // Lets the closed dialog vanish from the screen and the windows behind it repaint before the
    // run begins.
    QApplication::processEvents();

    // The molecule, its window or its reader may have gone while events ran.
    const QPointer<CConnectionKFCHK> connection = VibScanConnection();
    // Held in a guarded pointer because events run again during the start below, and the reader
    // can be deleted in the meantime.
    if (!connection)
        return;
    // Counted before the start, so that the number covers only the sets that were there without
    // this run.
    const int existing = ExistingVibDataSets();
    QStringList texts;
    std::vector<double> masses;
    CollectMasses(molecule, m_isotopologues->currentIndex(), texts, masses);

    if (view)
        view->SetMessage(tr("Running vibscan ... please wait ...."), true);
    // The reader of an earlier run (another molecule's, or one replaced
    // since) no longer speaks for the run: its end or its deletion must not
    // end this one.
    if (m_runReader)
        disconnect(m_runReader, nullptr, this, nullptr);
    // A second run on the same reader would otherwise connect the slot twice, and one end of run
    // would be handled two times.
    disconnect(connection, nullptr, this, nullptr);
    m_runReader = connection.data();
    connect(connection, &CConnectionKFCHK::NewVibDataSignal, this, &CVibScanDialog::NewVibDataSlot);
    // A reader that goes before its run ends never reports the end: the run
    // is over for this dialog then, or it would count as running for good.
    connect(connection, &QObject::destroyed, this, [this] { m_running = false; });
    // Set before the call: should the reader report its end from inside RunVibScan, NewVibDataSlot
    // clears the flag, and setting it afterwards would leave it on for good.
    m_running = true;
    // The selection text is passed whether or not the selection box is checked; the flag just
    // before it tells the reader which case it is.
    const bool started = connection->RunVibScan(texts, masses, existing, m_saveModes->isChecked(),
        m_skipDiagonalization->isChecked(), m_selectModes->isChecked(), SelectionText(true, true, true));
    if (started)
        return;
    m_running = false;
    // The reader has told the user in its box, which let events run.
    if (connection)
        disconnect(connection, nullptr, this, nullptr);
    // Takes the waiting message away again, as no end of run will come to do it.
    if (view)
        view->SetMessage(QString(), true);
}

void CVibScanDialog::NewVibDataSlot(bool)
{
    // A failed run too: the reader has reported it, and the vibration display
    // ends its waiting state when it opens.
    m_running = false;
    if (!view)
        return;
    // The display is opened before the message is cleared, so the message stays until there is
    // something to see. The view is tested again afterwards, since it may have gone while the
    // display opened.
    view->ShowVibDialog();
    if (view)
        view->SetMessage(QString(), true);
}

void CVibScanDialog::EditIsotopologuesSlot()
{
    if (view)
        view->ShowAtomListEditor(7);
}

void CVibScanDialog::HelpSlot()
{
    const QString page = QStringLiteral("dialogs/runvibscan");
    // A modal dialog blocks input to the other windows, the shared help window among them, so the
    // help is then shown by way of this dialog. The constructor makes the dialog modal; the other
    // branch serves a caller that has changed this.
    if (isModal())
        ShowHelpBeside(this, page);
    else
        GlobalHelpDialog()->ShowPage(page, true, true);
}

void CVibScanDialog::CancelSlot()
{
    reject();
}

void CVibScanDialog::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame gives the same result as Cancel, and a caller waiting for the
    // dialog sees it as rejected.
    reject();
    event->accept();
}
