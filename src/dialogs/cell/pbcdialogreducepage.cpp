// The cell editor's Reduce page: its controls, their update and the slots of
// the Miller boxes.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"

#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/spinbox.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace PBCDialogWidgets;

namespace {

const int ReducePageMargin = 5;
// Upper limit for the index and the multiple boxes alike; their lower limits differ and are passed
// to AddMillerBox, 0 for an index and 1 for a multiple.
const int MaxMillerValue = 1000000;
const char* const MillerAxes[3] = {"h", "k", "l"};

// A label and its spin box, followed by a stretch.
QSpinBox* AddMillerBox(QHBoxLayout* row, const QString& labelText, const QString& labelName, const QString& boxName,
                       int minimum, int value, QWidget* parent, QList<QWidget*>& labels)
{
    QLabel* label = AddLabel(row, labelText, parent);
    // The index row passes an empty name, so its labels stay unnamed; the multiple row names its
    // labels.
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    // Labels of both rows gather in one list, so that BuildReducePage can give them a common width
    // afterwards.
    labels.append(label);
    // The byte array owns the characters constData() points to, so it is kept in a variable that
    // outlives the constructor call.
    const QByteArray name = boxName.toLatin1();
    auto* box = new TSpinBox(minimum, MaxMillerValue, 1, parent, name.constData());
    // QSpinBox clamps the value into the range given above. The box is not connected yet, so
    // setting it here reaches no slot.
    box->setValue(value);
    row->addWidget(box);
    row->addStretch();
    return box;
}

} // namespace

// Controls get their first values from the current cell data and are connected last, so filling
// them does not write back into the model. ReduceSlot relies on the ids of the menu built here,
// and UpdateReducePage later refreshes the same controls.
QWidget* CPBCDialog::BuildReducePage()
{
    CanBuildPage();
    CPBCData* data = CurrentData();
    auto* page = new QWidget(m_pPBCTabWidget);
    page->setObjectName(QStringLiteral("reduce_page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(ReducePageMargin, ReducePageMargin, ReducePageMargin, ReducePageMargin);
    layout->addStretch();

    auto* group = new RGroupBox(tr("<nobr>Miller Parameters for Reduced Lattice:"), page);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(ReducePageMargin, ReducePageMargin, ReducePageMargin, ReducePageMargin);
    auto* indexRow = new QHBoxLayout;
    auto* multipleRow = new QHBoxLayout;
    indexRow->addStretch();
    multipleRow->addStretch();
    QList<QWidget*> labels;
    for (int i = 0; i < 3; ++i) {
        const QString axis = QLatin1String(MillerAxes[i]);
        // Without data the index starts at 0. In Miller notation a 0 means that the plane runs
        // parallel to that axis, so 0 is a valid entry here, while a multiple starts at 1.
        m_pMillerIndexBox[i] = AddMillerBox(indexRow, axis + QStringLiteral(":  "), QString(),
                                            QStringLiteral("Miller Index ") + axis, 0, data ? data->MillerIndex(i) : 0,
                                            group, labels);
    }
    for (int i = 0; i < 3; ++i) {
        const QString axis = QLatin1String(MillerAxes[i]);
        m_pMillerMultipleBox[i] = AddMillerBox(
            multipleRow, QStringLiteral("n(%1):  ").arg(axis), QStringLiteral("Miller Multiple Label - ") + axis,
            QStringLiteral("Miller Multiple - ") + axis, 1, data ? data->MillerMultiple(i) : 1, group, labels);
    }
    // All six labels are levelled together, so that the short "h:" takes as much room as "n(h):"
    // and the boxes of the two rows line up.
    EqualizeMinimumWidths(labels, true);
    groupLayout->addLayout(indexRow);
    groupLayout->addLayout(multipleRow);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(group);
    layout->addLayout(groupRow);
    layout->addStretch();

    auto* actionRow = new QHBoxLayout;
    actionRow->addStretch();
    m_pHighlightReducedBox = new QCheckBox(tr("Highlight Reduced Lattice Plane"), page);
    m_pHighlightReducedBox->setObjectName(QStringLiteral("Highlight Reduced Lattice Plane"));
    m_pHighlightReducedBox->setChecked(data && data->HighlightReduced());
    actionRow->addWidget(m_pHighlightReducedBox);
    actionRow->addStretch();
    m_pReduceButton = new QPushButton(tr("Reduce Lattice"), page);
    m_pReduceButton->setObjectName(QStringLiteral("Reduce Lattice"));
    // The texts follow the order of ReduceSlot's sources: 0 gathers images from the neighbour
    // cells, 1 from the replica cells on show, and 2 gathers none. Reordering them would make the
    // entries run the wrong reduction.
    m_pReduceMenu = IdMenu({tr("From Reference and Neighbor Cells"), tr("From Reference and Other Visible Cells"),
                            tr("From Reference Cell Only")},
                           QStringLiteral("Reduce Menu"), m_pReduceButton, QStringLiteral("Reduce Lattice ...      "));
    m_pReduceButton->setEnabled(data && data->MillerPointCount() > 0);
    actionRow->addWidget(m_pReduceButton);
    actionRow->addStretch();
    layout->addLayout(actionRow);
    layout->addStretch();

    // QCheckBox emits clicked for a user's click but not for setChecked, so UpdateReducePage can
    // set this box without a signal blocker.
    connect(m_pHighlightReducedBox, &QCheckBox::clicked, this, &CPBCDialog::HighlightReducedSlot);
    for (int i = 0; i < 3; ++i) {
        // QSpinBox emits valueChanged for setValue from code as well as for typing, which is why
        // UpdateReducePage blocks these boxes. One slot serves the three boxes of a row and reads
        // them itself instead of taking the new value.
        connect(m_pMillerIndexBox[i], QOverload<int>::of(&QSpinBox::valueChanged), this, &CPBCDialog::MillerIndexSlot);
        connect(m_pMillerMultipleBox[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                &CPBCDialog::MillerMultipleSlot);
    }
    connect(m_pReduceMenu, &QMenu::triggered, this, [this](QAction* action) { ReduceSlot(action->data().toInt()); });
    return page;
}

void CPBCDialog::UpdateReducePage()
{
    const CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    // Directions at or above the dimension take no part: they show the
    // neutral values and cannot be edited.
    for (int i = 0; i < 3; ++i) {
        const bool used = i < n;
        // Without the blockers, setting the first box would run MillerIndexSlot in the middle of
        // this loop. That slot reads all three boxes and would write the ones not yet refreshed
        // back over the model's values.
        const QSignalBlocker indexBlocker(m_pMillerIndexBox[i]);
        const QSignalBlocker multipleBlocker(m_pMillerMultipleBox[i]);
        m_pMillerIndexBox[i]->setValue(used ? data->MillerIndex(i) : 0);
        m_pMillerMultipleBox[i]->setValue(used ? data->MillerMultiple(i) : 1);
        m_pMillerIndexBox[i]->setEnabled(used);
        m_pMillerMultipleBox[i]->setEnabled(used);
    }
    static const char* const Texts[4] = {"Highlight Reduced Lattice", "Highlight Reduced Lattice Point",
                                         "Highlight Reduced Lattice Line", "Highlight Reduced Lattice Plane"};
    // The text is picked by dimension: 3 gives a plane, 2 a line, 1 a point. Any other value falls
    // back to entry 0, which keeps the index inside the array.
    m_pHighlightReducedBox->setText(tr(Texts[n >= 1 && n <= 3 ? n : 0]));
    m_pHighlightReducedBox->setChecked(data->HighlightReduced());
    m_pReduceButton->setEnabled(data->MillerPointCount() > 0);
}

// The flag is stored even when no molecule is bound; the views are redrawn only if there is one.
// No undo step is saved.
void CPBCDialog::HighlightReducedSlot()
{
    CurrentData()->SetHighlightReduced(m_pHighlightReducedBox->isChecked());
    if (CMolecule* molecule = BoundMolecule())
        molecule->UpdateViews(false, false);
}

// Serves the three index boxes and finds the changed one by comparing each with the model, so an
// unchanged index is not set again. The closing UpdateControls makes the page follow the model,
// including whether the Reduce button is enabled.
void CPBCDialog::MillerIndexSlot()
{
    CPBCData* data = CurrentData();
    for (int i = 0; i < 3; ++i) {
        if (m_pMillerIndexBox[i]->value() != data->MillerIndex(i))
            data->SetMillerIndex(i, m_pMillerIndexBox[i]->value());
    }
    if (CMolecule* molecule = BoundMolecule())
        molecule->UpdateViews(false, false);
    UpdateControls();
}

void CPBCDialog::MillerMultipleSlot()
{
    CPBCData* data = CurrentData();
    if (!data)
        return;
    // Unlike the index slot this sets all three multiples without comparing them first.
    for (int i = 0; i < 3; ++i)
        data->SetMillerMultiple(i, m_pMillerMultipleBox[i]->value());
    if (CMolecule* molecule = BoundMolecule())
        molecule->UpdateViews(false, false);
    UpdateControls();
}
