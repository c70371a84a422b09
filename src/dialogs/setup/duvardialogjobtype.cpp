/*
 * Builds the job type page of the setup dialog: a combo box of job types above a stack of option
 * panes, one for optimisation and frequency, one for IRC and one shared by scan, stability and
 * NMR. Small helpers create the named widgets, and BuildJobTypePage lays them out and keeps the
 * ones that carry settings in dialog members, so it has to run before those members are used. Only
 * starting texts, item lists and validators are set here; no value is copied to or from the job
 * data. The order of combo entries and stack pages matters, since their positions serve as
 * indices.
 */
#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/setup/duvardialog.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// The parent owns the widget, here and in the helpers below, so nothing has to be deleted by hand.
// The object name lets the widget be looked up later.
QLabel* NewLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QCheckBox* NewCheck(const QString& text, QWidget* parent, const char* name, const char* tip = nullptr)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    // Without a tip the box simply has none, as with "rfo". Tips are read as UTF-8, object names
    // as Latin-1.
    if (tip)
        box->setToolTip(QString::fromUtf8(tip));
    return box;
}

// The position of an item is its index, so a new entry in the middle of a list shifts the meaning
// of those after it.
TComboBox* NewCombo(const QStringList& items, QWidget* parent, const char* name)
{
    auto* combo = new TComboBox(false, parent, name);
    combo->insertStringList(items, -1);
    return combo;
}

// The kind decides what the editor lists: ModeList for mode numbers, AtomList for atom tags.
CAtomTagEditor* NewTagEditor(int kind, QWidget* parent, const char* name, const char* tip)
{
    auto* editor = new CAtomTagEditor(kind, parent);
    editor->setObjectName(QLatin1String(name));
    editor->setToolTip(QString::fromUtf8(tip));
    return editor;
}

RInputField* NewIntField(const QString& text, QWidget* parent, const char* name, const char* label, int bottom,
                         int top, const char* validatorName)
{
    auto* field = new RInputField(text, parent, 4, label, name);
    // The validator is a child of the field and is freed with it; bottom and top are the limits it
    // is given, such as 1 and 3 for the TS guess.
    field->setValidator(new RIntValidator(field, bottom, top, true, true, validatorName));
    return field;
}

// The grid shared by the optimisation and IRC frames: labels, combos, an
// empty column three spacings wide, then check boxes; the last column
// takes the extra width.
QGridLayout* OptionGrid(int spacing)
{
    // Created without a parent, so the caller has to add it to a layout, which then takes it over.
    auto* grid = new QGridLayout;
    grid->setSpacing(spacing);
    // Callers put labels in column 0, combos in 1 and check boxes in 3 and 4, and leave 2 free. A
    // spacing of 6 makes the gap at least 18 pixels wide.
    grid->setColumnMinimumWidth(2, 3 * spacing);
    grid->setColumnStretch(4, 1);
    return grid;
}

} // namespace

void CDuvarDialog::BuildJobTypePage(QFrame* page)
{
    // The spacing member must be set before this call, as nearly every layout below uses it.
    const int spacing = m_dialogSpacing;
    const Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
    // Installs itself as the layout of the page. Qt refuses a second layout on the same widget, so
    // the page has to arrive without one.
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(spacing);

    // The positions agree with the job type numbers tested in CDuvarDialogData: 1 and 3 are the
    // optimisations that may search for a transition state, 4 is IRC, 5 is Scan and 7 is NMR. The
    // blank entry comes last, so it does not shift the others.
    m_jobType = NewCombo({QStringLiteral("Energy"), QStringLiteral("Optimization"), QStringLiteral("Frequency"),
                          QStringLiteral("Opt+Freq"), QStringLiteral("IRC"), QStringLiteral("Scan"),
                          QStringLiteral("Stability"), QStringLiteral("NMR"), QStringLiteral(" ")},
                         page, "jobtype");
    m_jobTypeStack = new QStackedWidget(page);
    m_jobTypeStack->setObjectName(QStringLiteral("jobtype_ws"));
    pageLayout->addSpacing(spacing);
    pageLayout->addWidget(m_jobType, 0, leftTop);
    pageLayout->addSpacing(spacing);
    pageLayout->addWidget(m_jobTypeStack, 0, leftTop);
    // Takes up the spare height, so the combo and the pane stay at the top of the page.
    pageLayout->addStretch(1);

    // Page 0 is an empty label for a job type without options, page 1 holds optimisation and
    // frequency, 2 IRC and 3 the rest. Several job types share a page, so a stack index is not a
    // job type index.
    m_jobTypeStack->insertWidget(0, NewLabel(QString(), m_jobTypeStack, "jobtype_spacer"));
    auto* optFrame = new QFrame(m_jobTypeStack);
    optFrame->setObjectName(QStringLiteral("opt_frame"));
    m_jobTypeStack->insertWidget(1, optFrame);
    auto* ircFrame = new QFrame(m_jobTypeStack);
    ircFrame->setObjectName(QStringLiteral("irc_frame"));
    m_jobTypeStack->insertWidget(2, ircFrame);
    auto* miscFrame = new QFrame(m_jobTypeStack);
    miscFrame->setObjectName(QStringLiteral("jmisc_frame"));
    m_jobTypeStack->insertWidget(3, miscFrame);
    // The empty page matches Energy, the first entry of the combo.
    m_jobTypeStack->setCurrentIndex(0);

    // Optimisation and frequency options.
    auto* optLayout = new QVBoxLayout(optFrame);
    // The page layout already sets the distances, so a margin here would indent the options
    // against the job type combo.
    optLayout->setContentsMargins(0, 0, 0, 0);
    optLayout->setSpacing(spacing);
    QGridLayout* grid = OptionGrid(spacing);
    optLayout->addLayout(grid);
    // The positions are the m_tsMethod values Validate works with: 1 for TS (Berny), 2 for QST2
    // and 3 for QST3.
    m_optMethod = NewCombo({QStringLiteral("Minimum"), QStringLiteral("TS (Berny)"), QStringLiteral("TS (QST2)"),
                            QStringLiteral("TS (QST3)")},
                           optFrame, "optmeth");
    m_rfo = NewCheck(tr("Use RFO step"), optFrame, "rfo");
    m_quadMacrostep = NewCheck(tr("Use Quadratic Macrostep"), optFrame, "quadmac");
    grid->addWidget(NewLabel(tr("Optimize to a"), optFrame, "optmeth_label"), 0, 0);
    grid->addWidget(m_optMethod, 0, 1);
    grid->addWidget(m_rfo, 0, 3);
    grid->addWidget(m_quadMacrostep, 0, 4);
    m_optForceConstants = NewCombo({QStringLiteral("Never"), QStringLiteral("Once"), QStringLiteral("Always"),
                                    QStringLiteral("Read")},
                                   optFrame, "optfc");
    m_tight = NewCheck(tr("Use tight convergence criteria"), optFrame, "tight");
    grid->addWidget(NewLabel(tr("Calculate Force Constants"), optFrame, "optfc_label"), 1, 0);
    grid->addWidget(m_optForceConstants, 1, 1);
    grid->addWidget(m_tight, 1, 3);
    // Here No is 1 and Yes is 2, while the ROA combo below has no Default and starts with No at 0.
    m_raman = NewCombo({QStringLiteral("Default"), QStringLiteral("No"), QStringLiteral("Yes")}, optFrame,
                       "raman_widget");
    m_vcd = NewCheck(tr("Compute VCD"), optFrame, "vcd_widget");
    m_saveModes = NewCheck(tr("Save Normal Modes"), optFrame, "savemodes", "Save all normal modes to checkpoint file.");
    grid->addWidget(NewLabel(tr("Compute Raman"), optFrame, "raman_label"), 2, 0);
    grid->addWidget(m_raman, 2, 1);
    grid->addWidget(m_vcd, 2, 3);
    grid->addWidget(m_saveModes, 2, 4);
    m_roa = NewCombo({QStringLiteral("No"), QStringLiteral("Yes")}, optFrame, "roa_widget");
    m_roa->setWhatsThis(QStringLiteral("Raman Optical Activity"));
    QLabel* roaLabel = NewLabel(tr("Compute ROA"), optFrame, "roa_label");
    roaLabel->setBuddy(m_roa);
    // A frame of its own lets label and combo share one grid cell and be shown, hidden or disabled
    // together.
    m_rdfreqFrame = new QFrame(optFrame);
    m_rdfreqFrame->setObjectName(QStringLiteral("rdfreq_frame"));
    auto* rdfreqRow = new QHBoxLayout(m_rdfreqFrame);
    rdfreqRow->setContentsMargins(0, 0, 0, 0);
    // Yes comes before No here, the reverse of the Raman combo, so an index must not be carried
    // from one to the other.
    m_rdfreq = NewCombo({QStringLiteral("Default"), QStringLiteral("Yes"), QStringLiteral("No")}, m_rdfreqFrame,
                        "rdfreq");
    m_rdfreq->setToolTip(
        QStringLiteral("Whether Korvane will read incident light frequencies from additional input."));
    rdfreqRow->addWidget(NewLabel(QStringLiteral("Read Incident Light Freqs"), m_rdfreqFrame, "rdfreq_label"));
    rdfreqRow->addSpacing(5);
    rdfreqRow->addWidget(m_rdfreq);
    rdfreqRow->addSpacing(10);
    m_skipDiag = NewCheck(tr("Skip diag. of full matrix"), optFrame, "skipdiag",
                          "Do not diagonalize the full mass-weighted force constant matrix, i.e., the one including "
                          "rotations and translations.");
    grid->addWidget(roaLabel, 3, 0);
    grid->addWidget(m_roa, 3, 1);
    grid->addWidget(m_rdfreqFrame, 3, 3);
    grid->addWidget(m_skipDiag, 3, 4);

    // This row and the anharmonic one stand outside the grid, so their wide editors do not stretch
    // its columns.
    auto* modesRow = new QHBoxLayout;
    m_selModes = NewCheck(tr("Select Normal Modes"), optFrame, "selmodes",
                          "Select normal modes to display in log file, using mode numbers and / or atom tags.");
    m_selModesModes = NewTagEditor(CAtomTagEditor::ModeList, optFrame, "selmodes_modes",
                                   "Select normal modes using mode numbers entered here.");
    // Modes can be chosen by number or by the atoms that move in them; each way has its own editor
    // behind the one check box.
    m_selModesAtoms = NewTagEditor(
        CAtomTagEditor::AtomList, optFrame, "selmodes_atoms",
        "Select normal modes that have a significant displacement contribution\nfrom any of the atoms whose tags "
        "are listed here.  You can also use the\nAtom Group Editor to view and edit the set of atoms.");
    modesRow->addWidget(m_selModes);
    modesRow->addSpacing(20);
    modesRow->addWidget(m_selModesModes);
    modesRow->addSpacing(10);
    modesRow->addWidget(m_selModesAtoms);
    optLayout->addLayout(modesRow);

    auto* anharmRow = new QHBoxLayout;
    m_anharm = NewCheck(tr("Anharmonic Corrections"), optFrame, "anharm",
                        "Calculate anharmonic corrections to vibrational data.");
    m_anharmSelect = NewCheck(tr("Specify Anharmonic Modes:"), optFrame, "anharm_select",
                              "Specify modes for which to calculate anharmonic corrections.");
    m_anharmModes = NewTagEditor(
        CAtomTagEditor::ModeList, optFrame, "anharm_modes",
        "Specify modes for which to calculate anharmonic corrections using mode numbers entered here.");
    // The check box text before it ends in a colon and already serves as the label.
    m_anharmModes->SetLabelShown(false);
    anharmRow->addWidget(m_anharm);
    anharmRow->addSpacing(20);
    anharmRow->addWidget(m_anharmSelect);
    anharmRow->addSpacing(5);
    anharmRow->addWidget(m_anharmModes);
    anharmRow->addStretch(1);
    optLayout->addLayout(anharmRow);
    // The stretch stands before the last two rows, so spare height pushes projected frequencies
    // and the TS guess to the bottom of the pane.
    optLayout->addStretch(1);

    m_freqProj = NewCheck(tr("Compute projected frequencies"), optFrame, "freqproj");
    optLayout->addWidget(m_freqProj, 0, leftTop);
    auto* tsRow = new QHBoxLayout;
    tsRow->setSpacing(spacing);
    // The number is a position in the molecule group, hence the range 1 to 3. Validate chooses 3
    // itself when it turns a QST2 job into QST3.
    m_tsGuess = NewIntField(QStringLiteral("1"), optFrame, "tv", "TS Guess", 1, 3, "tsguess_validator");
    m_tsGuess->setWhatsThis(
        QStringLiteral("Enter the number of the geometry (1,2 or 3) in the current group which\nis to be used as the "
                       "initial guess at the TS in the QST3 method."));
    QLabel* tsLabel = NewLabel(tr("Geometry to use for TS Guess ="), optFrame, "tsguess_label");
    tsLabel->setBuddy(m_tsGuess);
    tsRow->addWidget(tsLabel, 0, leftTop);
    tsRow->addWidget(m_tsGuess, 0, leftTop);
    tsRow->addStretch(1);
    optLayout->addLayout(tsRow);

    // IRC options.
    auto* ircLayout = new QVBoxLayout(ircFrame);
    ircLayout->setContentsMargins(0, 0, 0, 0);
    ircLayout->setSpacing(spacing);
    QGridLayout* ircGrid = OptionGrid(spacing);
    ircLayout->addLayout(ircGrid);
    m_ircDirection = NewCombo({QStringLiteral("Both directions"), QStringLiteral("Forward only"),
                               QStringLiteral("Reverse only")},
                              ircFrame, "direction");
    m_ircMax = NewCheck(tr("Do IRCMax calculation"), ircFrame, "ircmax");
    ircGrid->addWidget(NewLabel(tr("Follow IRC"), ircFrame, "direction_label"), 0, 0);
    ircGrid->addWidget(m_ircDirection, 0, 1);
    ircGrid->addWidget(m_ircMax, 0, 3);
    // There is no Never here, so the indices differ from the optimisation combo: calculating once
    // is 0 here but 1 there.
    m_ircForceConstants = NewCombo({QStringLiteral("Calculate Once"), QStringLiteral("Calculate Always"),
                                    QStringLiteral("Read from .CHK")},
                                   ircFrame, "ircfc");
    m_morePoints = NewCheck(tr("Compute more points, N="), ircFrame, "morepnts");
    // The largest int serves as no upper limit for the two IRC counts; both start at 1, since zero
    // points or every 0th point would mean nothing.
    const int noTop = std::numeric_limits<int>::max();
    m_ircPoints = NewIntField(QStringLiteral("10"), ircFrame, "npoints", "IRC points", 1, noTop, "npoints_validator");
    ircGrid->addWidget(NewLabel(tr("Force Constants"), ircFrame, "ircfc_label"), 1, 0);
    ircGrid->addWidget(m_ircForceConstants, 1, 1);
    ircGrid->addWidget(m_morePoints, 1, 3);
    // Column 4 takes the extra width of the grid, so without the alignment the field would be
    // given the whole cell.
    ircGrid->addWidget(m_ircPoints, 1, 4, Qt::AlignLeft);
    auto* recalcRow = new QHBoxLayout;
    m_recalcFC = NewCheck(tr("Recalculate Force Constants Every nth Point, n = "), ircFrame, "recalcfc");
    // The check box text leads into this field on screen; the same words are passed as the field's
    // label, as no separate label stands beside it.
    m_recalcFCEvery = NewIntField(QStringLiteral("3"), ircFrame, "recalcfc_n",
                                  "Recalculate Force Constants Every nth Point, n = ", 1, noTop,
                                  "recalcfc_n_validator");
    recalcRow->addWidget(m_recalcFC);
    recalcRow->addWidget(m_recalcFCEvery);
    recalcRow->addStretch(1);
    ircLayout->addLayout(recalcRow);
    auto* recorrectRow = new QHBoxLayout;
    m_recorrect = NewCombo({QStringLiteral("Default"), QStringLiteral("Never"), QStringLiteral("Yes"),
                            QStringLiteral("Always"), QStringLiteral("Test")},
                           ircFrame, "recorrect");
    recorrectRow->addWidget(NewLabel(QStringLiteral("Recorrect Steps:  "), ircFrame, "recorrect_label"));
    recorrectRow->addWidget(m_recorrect);
    recorrectRow->addStretch(1);
    ircLayout->addLayout(recorrectRow);
    ircLayout->addStretch(1);

    // Scan, stability and NMR options share one frame.
    auto* miscLayout = new QVBoxLayout(miscFrame);
    // The widgets of all three job types are stacked in one column, and nothing here hides those
    // that do not belong to the current job.
    miscLayout->setContentsMargins(0, 0, 0, 0);
    miscLayout->setSpacing(spacing);
    // The positions are the m_scanMethod values: Validate wants hand-edited input for 0 and 1, and
    // a scan coordinate for 2.
    m_scan = NewCombo({QStringLiteral("Rigid"), QStringLiteral("Relaxed (Z-matrix)"),
                       QStringLiteral("Relaxed (Redundant Coord)")},
                      miscFrame, "scan");
    m_reopt = NewCheck(tr("Reoptimize the wavefunction"), miscFrame, "reopt");
    m_nmrMethod = NewCombo({QStringLiteral("GIAO Method"), QStringLiteral("CSGT Method"),
                            QStringLiteral("IGAIM Method"), QStringLiteral("CSGT, IGAIM and Single Origin")},
                           miscFrame, "nmrmeth");
    miscLayout->addWidget(m_scan, 0, leftTop);
    miscLayout->addWidget(m_reopt, 0, leftTop);
    miscLayout->addWidget(m_nmrMethod, 0, leftTop);
    auto* spinRow = new QHBoxLayout;
    // No spacing, so the check box and the label after it read as one phrase while the label can
    // still be changed on its own.
    spinRow->setSpacing(0);
    m_spinSpin = NewCheck(tr("Compute spin-spin couplings"), miscFrame, "spinspin");
    m_spinSpinLabel = NewLabel(QStringLiteral("(for specified atom group)"), miscFrame, "spinspin_label");
    spinRow->addWidget(m_spinSpin, 0, leftTop);
    spinRow->addWidget(m_spinSpinLabel, 0, leftTop);
    spinRow->addStretch(1);
    miscLayout->addLayout(spinRow);
    m_mixedNMR = NewCheck(tr("NMR=mixed"), miscFrame, "mixednmr");
    miscLayout->addWidget(m_mixedNMR, 0, leftTop);
    miscLayout->addStretch(1);

    // Connected after everything is built, so the slot cannot run while widgets are still being
    // created. Of the three tag editors only the atom list is connected here.
    connect(m_selModesAtoms, &CAtomTagEditor::TagsEditedSignal, this, &CDuvarDialog::SelectedNormalModes_AtomSlot);
}
