// The vertex placement frame of the cell editor's Cell page: one cell vertex
// (or the whole cell) goes where the user clicks in a view, through the
// molecule's placement modes, or to typed fractional coordinates.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"

#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/core/messagebox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace PBCDialogWidgets;

namespace {

enum Location { OnAtom = 0, BetweenAtoms = 1, AtPoint = 2 };
// The values serve twice: as items of the "Using" box and as page numbers of the stack. The order
// in which BuildPlacementFrame fills the box and adds the pages has to match them.
enum Method { ByMouse = 0, ByCoordinates = 1 };

// The order is a contract: an item's index is looked up in VertexKind and also added to the first
// placement mode in PlaceTVSlot. An entry moved here alone would place a different vertex.
const char* const SpaceVertices[8] = {"O (0,0,0)",  "a (1,0,0)",  "b (0,1,0)",  "c (0,0,1)",
                                      "ab (1,1,0)", "ac (1,0,1)", "bc (0,1,1)", "abc (1,1,1)"};
const char* const PlaneVertices[4] = {"O (0,0)", "a (1,0)", "b (0,1)", "ab (1,1)"};
const char* const LineVertices[2] = {"O (0)", "a (1)"};

// A dimension other than 1, 2 or 3 gives an empty list, so a cell without a lattice leaves the
// vertex box with nothing to choose.
QStringList VertexTexts(int n)
{
    QStringList texts;
    if (n == 1)
        for (const char* text : LineVertices)
            texts << QString::fromLatin1(text);
    else if (n == 2)
        for (const char* text : PlaneVertices)
            texts << QString::fromLatin1(text);
    else if (n == 3)
        for (const char* text : SpaceVertices)
            texts << QString::fromLatin1(text);
    return texts;
}

// The vertex kind of an item of the vertex box (item 3 is "ab" of a plane);
// none for an item the dimension does not have.
int VertexKind(int item, int n)
{
    // Same order as SpaceVertices, so that the item index can be used directly.
    static const int Kinds[8] = {CPBCVert::O,  CPBCVert::A,  CPBCVert::B,  CPBCVert::C,
                                 CPBCVert::AB, CPBCVert::AC, CPBCVert::BC, CPBCVert::ABC};
    // Item 3 is the only index that means different vertices by dimension: AB in a plane, C in
    // space. A line has no such item.
    if (item == 3)
        return n == 2 ? CPBCVert::AB : n == 3 ? CPBCVert::C : CPBCVert::None;
    // The range test also catches -1, the index of an empty box.
    return item >= 0 && item < 8 ? Kinds[item] : CPBCVert::None;
}

} // namespace

// The frame is two rows: the choices common to both methods, and below them a stack with one page
// for the mouse and one for coordinates. Signals are connected last, once all the boxes have been
// filled.
QWidget* CPBCDialog::BuildPlacementFrame(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("placement_frame"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* first = new QHBoxLayout;
    layout->addLayout(first);
    first->addStretch();
    m_pPlaceTVButton = new QPushButton(tr("Place:  "), frame);
    m_pPlaceTVButton->setObjectName(QStringLiteral("place_tv_button"));
    m_pPlaceTVButton->setCheckable(true);
    first->addWidget(m_pPlaceTVButton);
    first->addStretch();
    AddLabel(first, tr("Vertex:  "), frame);
    m_pTVComponentBox = AddBox(first, "TV Component", frame);
    m_pTVComponentBox->insertStringList(VertexTexts(3));
    // Measured while the box holds the eight vertices of space, its longest list. The box keeps
    // this width when UpdatePlacementFrame puts in the shorter list of a plane or line.
    m_pTVComponentBox->setMinimumWidth(m_pTVComponentBox->sizeHint().width());
    first->addStretch();
    AddLabel(first, tr("Moving:  "), frame);
    m_pPlaceTVMovingBox = AddBox(first, "place_tv_moving_box", frame);
    m_pPlaceTVMovingBox->insertStringList({tr("Vertex Only"), tr("Whole Cell")});
    first->addStretch();
    AddLabel(first, tr("Using:  "), frame);
    m_pPlaceTVMethodBox = AddBox(first, "place_tv_method_box", frame);
    m_pPlaceTVMethodBox->insertStringList({tr("Mouse"), tr("Coordinates")});
    first->addStretch();

    m_pPlaceTVStack = new QStackedWidget(frame);
    m_pPlaceTVStack->setObjectName(QStringLiteral("place_tv_stack"));
    auto* mousePage = new QWidget(m_pPlaceTVStack);
    auto* mouseRow = new QHBoxLayout(mousePage);
    mouseRow->setContentsMargins(0, 0, 0, 0);
    mouseRow->addStretch();
    AddLabel(mouseRow, tr("Location:  "), mousePage);
    m_pPlaceTVLocationBox = AddBox(mouseRow, "place_tv_location_box", mousePage);
    m_pPlaceTVLocationBox->insertStringList({tr("Atom"), tr("Between Two Atoms"), tr("Any Point")});
    mouseRow->addStretch();
    auto* coordinatePage = new QWidget(m_pPlaceTVStack);
    auto* coordinateRow = new QHBoxLayout(coordinatePage);
    coordinateRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        coordinateRow->addStretch();
        AddLabel(coordinateRow, QString::fromLatin1(AxisNames[i]) + QStringLiteral(":  "), coordinatePage);
        m_pPlaceTVCoordBox[i] = AddBox(coordinateRow, QByteArray("place_tv_coordinate_box_").append(AxisNames[i]).constData(),
                                       coordinatePage, true);
        // Typed coordinates are used as they stand, never kept as entries.
        m_pPlaceTVCoordBox[i]->setInsertPolicy(QComboBox::NoInsert);
        m_pPlaceTVCoordBox[i]->insertStringList(FractionTexts());
        ShowItem(m_pPlaceTVCoordBox[i], 0);
    }
    coordinateRow->addStretch();
    m_pPlaceTVApplyButton = new QPushButton(tr("Apply"), coordinatePage);
    m_pPlaceTVApplyButton->setObjectName(QStringLiteral("place_tv_apply_button"));
    coordinateRow->addWidget(m_pPlaceTVApplyButton);
    coordinateRow->addStretch();
    m_pPlaceTVStack->addWidget(mousePage);
    m_pPlaceTVStack->addWidget(coordinatePage);
    m_pPlaceTVStack->setCurrentIndex(ByMouse);
    layout->addWidget(m_pPlaceTVStack);

    const auto activated = QOverload<int>::of(&TComboBox::activated);
    // A checkable button emits toggled for setChecked calls from code as well, whenever the state
    // really changes. MoleculeActionChangedSlot and PBCTabChangedSlot therefore reach PlaceTVSlot
    // through this connection too.
    connect(m_pPlaceTVButton, &QPushButton::toggled, this, &CPBCDialog::PlaceTVSlot);
    connect(m_pTVComponentBox, activated, this, &CPBCDialog::PlaceTVComponentSlot);
    connect(m_pPlaceTVMovingBox, activated, this, &CPBCDialog::PlaceTVPreserveCellSlot);
    connect(m_pPlaceTVMethodBox, activated, this, &CPBCDialog::PlaceTVMethodSlot);
    connect(m_pPlaceTVLocationBox, activated, this, &CPBCDialog::PlaceTVSlot);
    // Choosing an entry and pressing Enter end in the same check. The index is captured by value
    // because the loop variable is gone when the signal comes.
    for (int i = 0; i < 3; ++i) {
        TComboBox* box = m_pPlaceTVCoordBox[i];
        connect(box, &QComboBox::textActivated, this, [this, i](const QString& text) { CheckCoordinateText(i, text); });
        // Checked on Enter only: leaving the box for "Apply" must not swap a
        // typed text for the box's entry, which Apply would then place.
        connect(box->lineEdit(), &QLineEdit::returnPressed, this,
                [this, i, box] { CheckCoordinateText(i, box->currentText()); });
    }
    connect(m_pPlaceTVApplyButton, &QPushButton::clicked, this, &CPBCDialog::PlaceTVWithCoordsApplySlot);
    return frame;
}

void CPBCDialog::AddPlacementFrameHelp()
{
    SetHelp(m_pPlaceTVButton, tr("Enable placement of cell vertices."),
            tr("<p>Enable placement of cell vertices.<br><br>Any cell vertex can be placed at any location using "
               "either mouse selection in the view window or using fractional coordinates.  </p>"));
    SetHelp(m_pTVComponentBox, tr("Specify the cell vertex to be placed."));
    SetHelp(m_pPlaceTVMovingBox, tr("Specify whether to move the vertex only or move the whole cell."));
    SetHelp(m_pPlaceTVMethodBox, tr("Specify whether to place the vertex using mouse selection in a view window or "
                                    "fractional coordinates."));
    SetHelp(m_pPlaceTVLocationBox,
            tr("Specify the location type for vertex placement using mouse selection in a view window."));
    for (int i = 0; i < 3; ++i)
        SetHelp(m_pPlaceTVCoordBox[i], tr("Specify the <b>%1</b> axis coordinate for vertex placement using "
                                          "fractional coordinates.  List box is editable.")
                                           .arg(QLatin1String(AxisNames[i])));
    SetHelp(m_pPlaceTVApplyButton,
            tr("Actually place the specified vertex at the specified fractional coordinates."));
}

// The "Place" button is left out on purpose of the list: it has to stay usable to switch placement
// on again. Disabling the stack disables both of its pages with all they contain.
void CPBCDialog::EnablePlacementControls(bool enable)
{
    for (QWidget* control : {static_cast<QWidget*>(m_pTVComponentBox), static_cast<QWidget*>(m_pPlaceTVMethodBox),
                             static_cast<QWidget*>(m_pPlaceTVStack), static_cast<QWidget*>(m_pPlaceTVMovingBox)})
        control->setEnabled(enable);
}

// Brings the molecule's action mode in line with the button and the boxes. Safe to call
// repeatedly, it is the common end of the slots for the button, vertex, method, location and page.
void CPBCDialog::PlaceTVSlot()
{
    CMolecule* molecule = BoundMolecule();
    if (!molecule || !m_pPlaceTVButton)
        return;
    const int n = CurrentData()->LatticeDimension();
    if (!m_pPlaceTVButton->isChecked() || n == 0) {
        // Only a placement mode is ended here. If the molecule is already in some other mode, that
        // mode was set elsewhere and must not be replaced by the default one.
        if (IsPlacementMode(molecule->CurrentActionMode()))
            molecule->SetAction(CMolecule::DefaultAction, false);
        EnablePlacementControls(false);
        return;
    }
    EnablePlacementControls(true);
    int vertex = m_pTVComponentBox->currentIndex();
    // The modes are numbered by the list for space, where "ab" is item 4, while a plane shows it
    // as item 3. Without this step a plane's "ab" would start the placement of "c".
    if (n == 2 && vertex == 3)
        vertex = 4;
    static const int FirstModes[3] = {PlaceOnAtomMode, PlaceBetweenAtomsMode, PlaceAtPointMode};
    const int location = qBound(0, m_pPlaceTVLocationBox->currentIndex(), 2);
    // Each location has a run of consecutive modes, one per vertex, and the vertex is the offset
    // into it. "Between Two Atoms" with "b" gives PlaceBetweenAtomsMode + 2; an empty vertex box
    // (-1) counts as offset 0.
    molecule->SetAction(FirstModes[location] + qMax(vertex, 0), false);
}

// The reverse direction of PlaceTVSlot: the button follows a mode the molecule took on by other
// means. If that unchecks the button, PlaceTVSlot runs through toggled, finds no placement mode
// any more and leaves the new mode alone.
void CPBCDialog::MoleculeActionChangedSlot()
{
    CMolecule* molecule = BoundMolecule();
    if (!molecule)
        return;
    const bool placing = IsPlacementMode(molecule->CurrentActionMode());
    m_pPlaceTVButton->setChecked(placing);
    EnablePlacementControls(placing);
}

void CPBCDialog::PBCTabChangedSlot(int page)
{
    // Placement does not outlive the Cell page. Unchecking ends it through toggled; the direct
    // call of PlaceTVSlot below covers the case where the button's state did not change and no
    // signal came.
    if (page != CellPage)
        m_pPlaceTVButton->setChecked(false);
    ContentsPageShown(page);
    PlaceTVSlot();
}

void CPBCDialog::PlaceTVComponentSlot()
{
    PresetVertexCoordinates();
    PlaceTVSlot();
}

// The choice is kept in the cell data, not in the dialog: the Apply slot reads it from there, and
// UpdatePlacementFrame shows it from there.
void CPBCDialog::PlaceTVPreserveCellSlot()
{
    CurrentData()->SetMoveWholeCell(m_pPlaceTVMovingBox->currentIndex() == 1);
}

void CPBCDialog::PlaceTVMethodSlot()
{
    m_pPlaceTVStack->setCurrentIndex(m_pPlaceTVMethodBox->currentIndex() == ByCoordinates ? ByCoordinates : ByMouse);
    PlaceTVSlot();
}

// Puts 1 in the box of the chosen vertex's own axis and 0 in the others: "b" is item 2, so the
// boxes become 0, 1, 0. "O" is item 0, matches no axis and gives three zeros.
void CPBCDialog::PresetVertexCoordinates()
{
    const int item = m_pTVComponentBox->currentIndex();
    // Only the vertices on an axis have one preset; the combined ones keep
    // what the boxes show.
    if (item < 0 || item > 3 || (item == 3 && CurrentData()->LatticeDimension() != 3))
        return;
    // Looked up in the first box only: all three are filled from the same list and never take up
    // typed texts, so an index holds for each of them.
    const int zero = m_pPlaceTVCoordBox[0]->findText(QStringLiteral("0"));
    const int one = m_pPlaceTVCoordBox[0]->findText(QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        ShowItem(m_pPlaceTVCoordBox[i], item == i + 1 ? one : zero);
}

// Accepts an entry of the list or whatever ReadNumber can read. Any other text is replaced by the
// box's current entry; the cell is not touched here.
void CPBCDialog::CheckCoordinateText(int i, const QString& text)
{
    TComboBox* box = m_pPlaceTVCoordBox[i];
    bool ok = box->findText(text) >= 0;
    if (!ok)
        ReadNumber(text, &ok);
    if (!ok)
        ShowItem(box, box->currentIndex());
}

// Turns the fractions into a point by starting at the origin and adding each fraction times its
// axis vector. With the origin at x = 1, vertex a at x = 11 and a fraction of 0.5, the point lies
// at x = 1 + 0.5 * 10 = 6.
void CPBCDialog::PlaceTVWithCoordsApplySlot()
{
    CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    const double* origin = data->CellOrigin(false);
    double target[3] = {origin[0], origin[1], origin[2]};
    static const int AxisKinds[3] = {CPBCVert::A, CPBCVert::B, CPBCVert::C};
    // Only the axes the lattice has are read, so the third box has no say for a plane.
    for (int i = 0; i < n && i < 3; ++i) {
        bool ok = false;
        const double t = ReadNumber(m_pPlaceTVCoordBox[i]->currentText(), &ok);
        const CPBCVert* axis = data->VertexOfType(AxisKinds[i]);
        // One unreadable text cancels the whole placement before anything has changed.
        if (!ok || !axis) {
            PresetVertexCoordinates();
            return;
        }
        // Vertex positions are absolute; subtracting the origin makes the axis vector. Without it,
        // a cell away from the zero point would add its offset once more per axis.
        for (int k = 0; k < 3; ++k)
            target[k] += t * (axis->Pos()[k] - origin[k]);
    }
    // "inf", or a coordinate too large for a double, names no point: the
    // cell and its atoms would be moved to infinity.
    if (!std::isfinite(target[0]) || !std::isfinite(target[1]) || !std::isfinite(target[2])) {
        PresetVertexCoordinates();
        return;
    }
    const int kind = VertexKind(m_pTVComponentBox->currentIndex(), n);
    if (kind == CPBCVert::None)
        return;
    // Taken after all the checks on the input and before the first change, so the reference is the
    // cell as it was.
    data->SaveReferenceCell();

    if (CMolecule* molecule = BoundMolecule()) {
        // The molecule restores a refused cell, reports it, and makes the
        // contents follow an accepted one with an undo step.
        molecule->PlaceCellVertex(kind, target, 0);
    } else if (data->MoveWholeCell()) {
        const CPBCVert* vertex = data->VertexOfType(kind);
        if (!vertex)
            return;
        const double* p = vertex->Pos();
        // The shift is the distance from the vertex's present place to the target, so that this
        // vertex lands there and the others keep their places relative to it.
        data->TranslateCell(target[0] - p[0], target[1] - p[1], target[2] - p[2], true, true);
    } else {
        // A full copy, because PlaceTV reports a refusal only after the attempt; the cell is put
        // back from it and updated.
        const CPBCData before(*data);
        if (!data->PlaceTV(kind, target[0], target[1], target[2], true, true)) {
            report_error_mb(tr("Changing Cell Vertex"), tr("The lattice vectors do not correspond to a right-handed "
                                                           "system!  Cancelling last change."));
            data->CopyFrom(before);
            data->UpdateCell(0, true);
        }
    }
    PresetVertexCoordinates();
    UpdateControls();
}

void CPBCDialog::UpdatePlacementFrame()
{
    CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    const QStringList vertices = VertexTexts(n);
    // Comparing the counts is enough to notice another dimension: the lists have 0, 2, 4 or 8
    // entries.
    if (m_pTVComponentBox->count() != vertices.size()) {
        // Read before clear(), which drops the selection. An index the new list lacks falls back
        // to the first vertex, as item 6 does when space becomes a plane.
        const int current = m_pTVComponentBox->currentIndex();
        m_pTVComponentBox->clear();
        m_pTVComponentBox->insertStringList(vertices);
        m_pTVComponentBox->setCurrentIndex(current >= 0 && current < vertices.size() ? current : 0);
    }
    m_pPlaceTVMovingBox->setCurrentIndex(data->MoveWholeCell() ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        // Axes beyond the dimension are reset as well as disabled, so that no leftover fraction
        // shows in a box that does not count.
        if (i >= n)
            ShowItem(m_pPlaceTVCoordBox[i], 0);
        m_pPlaceTVCoordBox[i]->setEnabled(i < n);
    }
}
