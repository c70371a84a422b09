// The NMR spectra window: binding a molecule's shielding sets, the element
// filter and the reference standard.
#include "dialogs/plots/nmrspectra.h"

#include "graphics/windows/viewctrl.h"
#include "io/results/duvarresultdata.h"
#include "io/results/nmrrefdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/nmrdataplot.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Binds the NMR shielding sets of one molecule to a stack of plots and keeps a single element
// filter, reference shielding and atom highlight in step across them. SetMolecule finds the sets,
// SetNmrSets rebuilds the plots, and SetElement refills the reference list and ends in
// ApplyReference, which passes filter and reference to the plots. Peak selections arrive in
// hiliteSlot and mark atoms; AtomPicked goes the other way. The sets belong to the molecule's
// results, so they must be unbound when the molecule is destroyed.
const QString AllElements = QStringLiteral("All");
const QString NoReferenceText = QStringLiteral("None");
const QString NoShielding = QStringLiteral("0.0");

// A shielding as the field accepts it (an exponent may be written with D);
// 0, which shows shieldings, for a text that is no finite number.
double ReadShielding(QString text)
{
    text.replace(QLatin1Char('D'), QLatin1Char('e')).replace(QLatin1Char('d'), QLatin1Char('e'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Null when there is no molecule, no result record, a record of another kind, or no NMR data in
// it. The pointer is borrowed from the results and must not be deleted.
const NmrData* ShieldingSetsOf(const CMolecule* molecule)
{
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    const CDuvarResultData* results = record ? record->AsDuvarResultData() : nullptr;
    if (!results || !results->hasNMRData)
        return nullptr;
    return results->nmrData.get();
}

} // namespace

CMolecule* CNmrSpectra::Molecule() const
{
    return m_molecule.data();
}

void CNmrSpectra::SetMolecule(CMolecule* molecule)
{
    // Binding the same molecule again keeps its plots. While no sets are bound it falls through,
    // so results that have arrived since are picked up.
    if (m_sets && molecule && molecule == m_molecule)
        return;
    if (m_molecule && m_molecule != molecule) {
        // Without this, deleting the old molecule later would empty a window that already shows
        // the new one.
        disconnect(m_molecule.data(), &QObject::destroyed, this, nullptr);
        // The highlights belong to the molecule the peaks came from.
        if (m_molecule->GetAtomList()) {
            m_molecule->GetAtomList()->ClearMarkFlags(m_markId);
            m_molecule->UpdateViews(false, false);
        }
    }
    if (molecule && molecule != m_molecule) {
        // Its results, and so the bound sets, go with it.
        connect(molecule, &QObject::destroyed, this, [this]() {
            // The molecule's own part is already destroyed when this signal arrives, so nothing
            // from here on may call into it.
            m_molecule = nullptr;
            SetNmrSets(nullptr);
        });
    }
    m_molecule = molecule;
    SetNmrSets(ShieldingSetsOf(molecule));
}

void CNmrSpectra::SetNmrSets(const NmrData* sets)
{
    m_sets = sets;
    DeletePlots();
    LoadElementFilter();
    if (!sets) {
        hide();
    } else {
        // A window already shown lays out once, after all plots are in.
        const bool layoutOff = testAttribute(Qt::WA_WState_Polished);
        if (layoutOff)
            m_mainLayout->setEnabled(false);
        // AddPlot fills the grid downwards, so walking backwards puts the last set in row 0 and at
        // index 0 of m_plots, the plot whose text AtomPicked keeps.
        for (auto set = sets->rbegin(); set != sets->rend(); ++set) {
            if (!*set)
                continue;
            CNMRDataPlot* plot = AddPlot();
            LoadShieldingSet(plot, **set);
            plot->updateGeometry();
            plot->show();
        }
        if (layoutOff) {
            m_mainLayout->setEnabled(true);
            m_mainLayout->activate();
            updateGeometry();
        }
        // Must follow the loop, because it ends in ApplyReference, which walks m_plots. It also
        // sets the reference back to "None" for the new sets.
        SetElement(m_elementFilter);
    }
    m_plotsMenuLoaded = false;
    m_currentPoint = -1;
    UpdateCurrentPoint(false);
}

CNMRDataPlot* CNmrSpectra::AddPlot()
{
    auto* plot = new CNMRDataPlot(m_scrollFrame, "nmr_spectra");
    // The row is the plot count before the append below, so plot i sits in grid row i.
    m_grid->addWidget(plot, m_plots.size(), 0);
    plot->setMouseTracking(true);
    plot->SetCaption(m_captionPrefix);
    connect(plot, &CDataPlot::pointSelected, this, &CNmrSpectra::PointSelectedSlot);
    connect(plot, &CNMRDataPlot::peaksSelected, this, &CNmrSpectra::hiliteSlot);
    // The status bar is the context object here, so plot->disconnect(this) does not cut this
    // connection; it ends with the plot or the status bar.
    connect(plot, &CDataPlot::plotClickedString, m_statusBar, [this](const QString& text) {
        m_statusBar->showMessage(text);
    });
    connect(plot, &CDataPlot::signalShowAll, this, &CNmrSpectra::ShowAllSlot);
    connect(plot, &CNMRDataPlot::signalHideOthers, this, &CNmrSpectra::HideOthersSlot);
    connect(plot, &CNMRDataPlot::ShieldingsInViewChangedSignal, this, &CNmrSpectra::ShieldingsInViewChangedSlot);
    m_plots.append(plot);
    return plot;
}

void CNmrSpectra::DeletePlots()
{
    m_plotsMenu->clear();
    m_plotActions.clear();
    m_plotsMenuLoaded = false;
    // The member list is emptied before the first delete, so code that runs meanwhile finds no
    // dangling plots. Deleting at once also frees the grid rows, which AddPlot counts from 0
    // again.
    const QVector<CNMRDataPlot*> plots = m_plots;
    m_plots.clear();
    for (CNMRDataPlot* plot : plots) {
        plot->disconnect(this);
        delete plot;
    }
}

// Fills three parallel lists in which index i describes the same atom, and hands them to the plot
// with its titles.
void CNmrSpectra::LoadShieldingSet(CNMRDataPlot* plot, const NmrDataSet& set)
{
    QVector<double> shieldings;
    QVector<int> elements;
    QVector<int> atomNumbers;
    for (int number : set.AtomOrder(0, true)) {
        // Only entries the set holds; a number that is no entry is skipped.
        if (number < 1 || number >= int(set.atoms.size()))
            continue;
        // Atom numbers index the list directly and entry 0 is passed over: with a size of 4,
        // numbers 1 to 3 are taken.
        const NmrAtomData& atom = set.atoms[std::size_t(number)];
        shieldings.append(atom.isotropic);
        elements.append(atom.atomicNumber);
        atomNumbers.append(number);
    }
    plot->setTitle(set.method);
    plot->SetXAxisTitle(QStringLiteral("Shielding"));
    plot->SetXAxisUnits(QStringLiteral("ppm"));
    plot->SetYAxisTitle(QStringLiteral("Degeneracy"));
    plot->SetYAxisUnits(QString());
    plot->SetShieldingData(shieldings, elements, atomNumbers);
    plot->SetElementFilter(m_elementFilter, true);
}

// The symbols come from the first non-null set alone; an element that occurs only in a later set
// is not listed.
void CNmrSpectra::LoadElementFilter()
{
    m_elementChooser->clear();
    if (!m_sets)
        return;
    QStringList entries{AllElements};
    // A list without sets offers all elements only.
    for (const auto& set : *m_sets) {
        if (set) {
            entries << set->ElementSymbols();
            break;
        }
    }
    m_elementChooser->insertStringList(entries);
}

void CNmrSpectra::elementFilterSlot(const QString& text)
{
    // A text of more than two characters, such as "All", is not looked up and gives 0, the value
    // without reference data. An unknown or out-of-range symbol ends there too.
    int element = text.size() <= 2 ? AtomicNumberFromSymbol(text) : 0;
    if (element < 1 || element > LastOpenValenceElement)
        element = 0;
    SetElement(element);
}

void CNmrSpectra::SetElement(int atomicNumber)
{
    m_elementFilter = atomicNumber;
    const QString symbol = QLatin1String(ElementRecord(atomicNumber).symbol);
    const QString shown = m_elementChooser->currentText();
    if (shown != symbol && shown != AllElements) {
        const int index = m_elementChooser->findText(symbol);
        if (index >= 0)
            m_elementChooser->setCurrentIndex(index);
        else
            m_elementChooser->setEditText(symbol);
    }

    // The chooser entries and m_referenceShieldings run in parallel by index, so each insertItem
    // needs its shielding appended. Clearing both also drops references the user typed.
    m_referenceChooser->clear();
    m_referenceShieldings.clear();
    m_referenceChooser->insertItem(NoReferenceText);
    m_referenceShieldings << NoShielding;
    if (atomicNumber > 0) {
        if (const CNmrRefData::ItemList* items = CNmrRefData::Lookup(atomicNumber)) {
            for (const NmrRefDataItem& item : *items) {
                m_referenceChooser->insertItem(item.label);
                m_referenceShieldings << item.value;
            }
        }
    }
    // With two reference items the entries are "None" and those two, so this is 3: indices 0 to 2
    // are fixed and 3 is the first typed one.
    m_predefinedReferences = m_referenceShieldings.size();
    m_referenceChooser->setCurrentIndex(0);
    m_shieldingField->setText(m_referenceShieldings.first());
    m_shieldingField->setLastAcceptedText(m_referenceShieldings.first());
    m_shieldingField->setEnabled(false);
    // Needed here because setting the chooser from code does not emit textActivated, so
    // referenceSlot does not run.
    ApplyReference();
}

// A typed reference adds a chooser entry without a shielding. With 4 entries and 3 texts, one
// "0.0" is appended; the list never shrinks here.
void CNmrSpectra::ExtendReferenceShieldings()
{
    while (m_referenceShieldings.size() < m_referenceChooser->count())
        m_referenceShieldings << NoShielding;
}

void CNmrSpectra::referenceSlot(const QString&)
{
    ExtendReferenceShieldings();
    const int index = m_referenceChooser->currentIndex();
    // With no current entry the index is -1: value() then falls back to "0.0" and the field below
    // stays disabled.
    const QString shielding = m_referenceShieldings.value(index, NoShielding);
    m_shieldingField->setText(shielding);
    m_shieldingField->setLastAcceptedText(shielding);
    // "None" and the reference data are fixed; a typed reference takes a value.
    m_shieldingField->setEnabled(index >= m_predefinedReferences);
    ApplyReference();
}

void CNmrSpectra::shieldingSlot()
{
    ExtendReferenceShieldings();
    const int index = m_referenceChooser->currentIndex();
    // Keeps the text with the current entry, so choosing that reference again brings its value
    // back through referenceSlot.
    if (index >= 0 && index < m_referenceShieldings.size())
        m_referenceShieldings[index] = m_shieldingField->validText();
    ApplyReference();
}

void CNmrSpectra::ApplyReference()
{
    // The current point is dropped before the plots change, since its index may mean another peak
    // under a new filter.
    m_currentPoint = -1;
    UpdateCurrentPoint(false);
    const double shielding = ReadShielding(m_shieldingField->validText());
    const QString name = m_referenceChooser->currentText();
    for (CNMRDataPlot* plot : qAsConst(m_plots)) {
        plot->SetElementFilter(m_elementFilter, true);
        plot->SetReference(shielding, name, true);
    }
}

void CNmrSpectra::UpdateViews()
{
    if (m_molecule)
        m_molecule->UpdateViews(false, false);
}

void CNmrSpectra::SetMarksActive(bool active)
{
    if (m_molecule && m_molecule->GetAtomList())
        m_molecule->GetAtomList()->SetMarksActive(active, &m_markId);
    UpdateViews();
}

// Replaces the earlier highlight instead of adding to it; an empty list just clears it.
void CNmrSpectra::hiliteSlot(const QVector<int>& atoms)
{
    CAtomList* list = m_molecule ? m_molecule->GetAtomList() : nullptr;
    if (!list)
        return;
    list->ClearMarkFlags(m_markId);
    for (int number : atoms) {
        if (number < 1 || number > list->Count())
            continue;
        // Peak atom numbers start at 1 and AtomAt at 0: in a list of 12, numbers 1 to 12 become 0
        // to 11.
        CAtom* atom = list->AtomAt(number - 1);
        if (!atom)
            continue;
        // The marks are copied, changed and set back, so the atom's other marks are kept.
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetHighlighted(true, m_markId);
        atom->SetMarks(marks);
    }
    UpdateViews();
}

void CNmrSpectra::AtomPicked(CAtom* atom)
{
    if (!atom)
        return;
    m_currentPoint = -1;
    UpdateCurrentPoint(false);
    QString announced;
    for (int i = 0; i < m_plots.size(); ++i) {
        // Only the first plot announces its peak. Its text is read at once, before the next plot
        // can clear it; with no plots the empty text clears the bar.
        m_plots.at(i)->SelectAtomPeak(atom, i == 0);
        if (i == 0)
            announced = m_statusBar->currentMessage();
    }
    // The quiet plots clear the status bar as they move their marker; the
    // first plot's text is the one to keep.
    m_statusBar->showMessage(announced);
}

// If switching another plot off signals in turn, the nested call finds that plot off and only
// updates the views, so the calls end.
void CNmrSpectra::ShieldingsInViewChangedSlot(CNMRDataPlot* plot)
{
    // One plot at most labels the atoms.
    if (plot && plot->IsShieldingsInView()) {
        for (CNMRDataPlot* other : qAsConst(m_plots))
            if (other != plot)
                other->SetShieldingsInView(false);
    }
    UpdateViews();
}

double CNmrSpectra::ShieldingInView(const CAtom* atom) const
{
    if (!atom)
        return HUGE_VAL;
    // Stopping at the first labelling plot is enough, as ShieldingsInViewChangedSlot switches the
    // others off.
    for (CNMRDataPlot* plot : m_plots)
        if (plot->IsShieldingsInView())
            return plot->ShieldingOfAtom(atom);
    return HUGE_VAL;
}

void CNmrSpectra::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SetMarksActive(true);
}

void CNmrSpectra::closeEvent(QCloseEvent* event)
{
    // Hidden first, so the window no longer counts as visible when the view control is told of the
    // change.
    hide();
    for (CNMRDataPlot* plot : qAsConst(m_plots))
        plot->HidePropertyDialog();
    QWidget::closeEvent(event);
    GlobalViewCtrl()->ResultsShowingChanged();
    SetMarksActive(false);
}
