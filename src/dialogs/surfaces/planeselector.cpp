/*
 * Builds and runs the controls of a dialog that defines a plane by four points held as text in
 * coordinate fields. An edit of a point, a list of atoms or the slider reaches a slot that
 * rewrites the points depending on it and then redraws the outline in the bound view. The slider
 * works by differences: m_PreviousSliderValue holds the last position, and m_Updating mutes the
 * slider's slots while code moves it. done() drops the bound view and molecule, so both must be
 * set again before the next use.
 */
#include "dialogs/surfaces/planeselector.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/surfaces/surfdialogframe.h"
#include "graphics/view/glviewwidget.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/math/mathutil.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"
#include "utils/widgets/widgetutil.h"

#include <QBoxLayout>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStatusTipEvent>

namespace {

// The index of a mode carries meaning beyond this table: the combo box is filled in the same
// order, and MovePlane takes the axis from the index and turns for odd ones. The rotation flag,
// which sets step, range and unit, has to agree with that parity.
struct SliderMode
{
    const char* text;
    bool rotation;
};

// Even modes translate O along ON, OP, OQ; odd ones turn the plane about them.
const SliderMode SliderModes[6] = {
    {"Translate plane along ON", false}, {"Rotate plane about ON", true}, {"Translate O along OP", false},
    {"Rotate plane about OP", true},     {"Translate O along OQ", false}, {"Rotate plane about OQ", true},
};

// Indexed by the Vertex enum, as are the tips, frames and fields, so the order O, P, Q, N is
// fixed.
const char* const VertexNames[4] = {"Origin point O", "In-plane point P", "In-plane point Q", "Normal point N"};

QString PointTip(const char* point, const char* role)
{
    return QStringLiteral("Point %1 %2  Point %1 can be defined by the average position of one or more specified "
                          "atoms or by coordinate entry.")
        .arg(QLatin1String(point), QLatin1String(role));
}

} // namespace

CPlaneSelector::CPlaneSelector(QWidget* parent)
    : QDialog(parent, SurfaceDialogFlags())
{
    setObjectName(QStringLiteral("plane_selector"));
    setModal(false);
    // The controls come first because ResetVertices writes straight into their fields. The plane
    // it leaves, with O at zero, also matches the initial m_PreviousOrigin.
    BuildControls();
    ResetVertices();
    if (parent) {
        setWindowIcon(parent->windowIcon());
        setCaption(parent->windowTitle() + QStringLiteral(" - "));
    } else {
        setWindowIcon(QIcon(AppIcon(3)));
        setCaption(QString());
    }
}

void CPlaneSelector::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Define Plane"));
}

void CPlaneSelector::SetTip(QWidget* widget, const QString& tip)
{
    widget->setStatusTip(tip);
    widget->installEventFilter(this);
}

// nameLabel is handed back so that the caller can give the four labels one width, which lines up
// the rows. The frame is the unit that ModeSlot shows or hides.
QFrame* CPlaneSelector::BuildVertexFrame(int vertex, const QString& name, const QString& nameTip,
                                         QLabel*& nameLabel)
{
    auto* frame = new QFrame(this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    nameLabel = new QLabel(name + QStringLiteral(":  "), frame);
    SetTip(nameLabel, nameTip);
    row->addWidget(nameLabel);
    row->addWidget(new QLabel(tr("  Atom(s) = "), frame));
    auto* atoms = new RInputField(frame, 12);
    atoms->setMinimumWidth(atoms->fontMetrics().horizontalAdvance(QStringLiteral("1 2 3 4 5 6")));
    SetTip(atoms, tr("Space-separated list of atom tags (numbers).  The average coordinates of the listed atoms "
                     "will be used to define %1.  The list can be empty.")
                      .arg(name));
    row->addWidget(atoms, 1);
    m_AtomLists[vertex] = atoms;
    row->addSpacing(20);
    const char* const axes[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        row->addWidget(new QLabel(axis == 0 ? tr("X = ") : QStringLiteral("  %1 = ").arg(QLatin1String(axes[axis])),
                                  frame));
        const QString label = tr("%1 coordinate of %2").arg(QLatin1String(axes[axis]), name);
        auto* field = new RInputField(QStringLiteral("0.00000000"), frame, 12, label.toUtf8().constData());
        field->setValidator(new RDoubleValidator(field));
        SetTip(field, label);
        row->addWidget(field);
        m_Coordinates[vertex][axis] = field;
    }
    return frame;
}

void CPlaneSelector::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* methodRow = new QHBoxLayout;
    methodRow->addStretch();
    methodRow->addWidget(new QLabel(tr("Method:  "), this));
    m_MethodCombo = new TComboBox(this, "method_combo");
    m_MethodCombo->addItems({tr("Three Points"), tr("Normal Vector")});
    SetTip(m_MethodCombo,
           tr("Define a plane either by defining an Origin point (O) and a point (N) along a vector perpendicular "
              "to the plane (a Normal vector),or by defining an Origin point (O) and two other points (P and Q) "
              "in the plane."));
    methodRow->addWidget(m_MethodCombo);
    methodRow->addStretch();
    layout->addLayout(methodRow);

    const QString nameTips[4] = {
        PointTip("O", "is the Origin of the plane's Normal vector ON as well as the in-plane vectors OP and OQ."),
        PointTip("P", "defines a point in the plane and a corresponding vector OP from the Origin point O in the "
                      "plane."),
        PointTip("Q", "defines a point in the plane and a corresponding vector OQ from the Origin point O in the "
                      "plane."),
        PointTip("N", "and Origin point O define a vector ON which is perpendicular to the plane, i.e. a normal "
                      "vector."),
    };
    QList<QWidget*> nameLabels;
    for (int vertex = 0; vertex < 4; ++vertex) {
        QLabel* nameLabel = nullptr;
        m_Frames[vertex] = BuildVertexFrame(vertex, tr(VertexNames[vertex]), nameTips[vertex], nameLabel);
        nameLabels.append(nameLabel);
        layout->addWidget(m_Frames[vertex]);
    }
    EqualizeMinimumWidths(nameLabels, true);
    layout->addWidget(SeparatorLine(this));

    auto* sliderRow = new QHBoxLayout;
    m_SliderModeCombo = new TComboBox(this, "slider_mode_combo");
    for (const SliderMode& mode : SliderModes)
        m_SliderModeCombo->addItem(tr(mode.text));
    SetTip(m_SliderModeCombo, tr("The slider or associated edit field can be used for conveniently rotating or "
                                 "translating the plane about or along one of the vectors ON, OP or OQ."));
    sliderRow->addWidget(m_SliderModeCombo);
    sliderRow->addWidget(new QLabel(tr("by"), this));
    m_Amount = new RInputField(QStringLiteral("0.00000000"), this, 12, "amount");
    m_AmountValidator = new RDoubleValidator(m_Amount, -10.0, 10.0, 0, true, true);
    m_Amount->setValidator(m_AmountValidator);
    SetTip(m_Amount, tr("Rotate or translate the plane by the entered amount.  Units are degrees for rotations and "
                        "Angstroms for translations."));
    sliderRow->addWidget(m_Amount);
    m_UnitLabel = new QLabel(tr("Angstroms"), this);
    sliderRow->addWidget(m_UnitLabel);
    m_Slider = new TSlider(-10000, 10000, 1, 0, Qt::Horizontal, this, "plane_slider");
    SetTip(m_Slider, tr("Rotate or translate the plane about or along the selected vector using the slider.  The "
                        "minimal slider increment is 0.01 degrees for rotations and 0.001 Angstroms for "
                        "translations."));
    sliderRow->addWidget(m_Slider, 1);
    layout->addLayout(sliderRow);
    layout->addWidget(SeparatorLine(this));

    m_TipLabel = new QLabel(this);
    m_TipLabel->setWordWrap(true);
    // Two bold filler lines are measured to reserve the height and then removed, so a short tip
    // appears without the layout having to grow.
    m_TipLabel->setText(QStringLiteral("<b>ABCDEFGHIJKLMNO<br>PQRSTUVWXYZ0123456789</b>"));
    m_TipLabel->setMinimumHeight(m_TipLabel->sizeHint().height());
    m_TipLabel->clear();
    layout->addWidget(m_TipLabel);
    layout->addWidget(SeparatorLine(this));

    const SurfaceDialogButtons buttons = AddOkCancelHelpRow(this, layout, 5);

    connect(m_MethodCombo, QOverload<int>::of(&QComboBox::activated), this, &CPlaneSelector::ModeSlot);
    void (CPlaneSelector::*const coordinateSlots[4])() = {
        &CPlaneSelector::Vertex0EditCoordsSlot, &CPlaneSelector::Vertex1EditCoordsSlot,
        &CPlaneSelector::Vertex2EditCoordsSlot, &CPlaneSelector::Vertex3EditCoordsSlot};
    void (CPlaneSelector::*const atomSlots[4])() = {
        &CPlaneSelector::Vertex0EditAtomsSlot, &CPlaneSelector::Vertex1EditAtomsSlot,
        &CPlaneSelector::Vertex2EditAtomsSlot, &CPlaneSelector::Vertex3EditAtomsSlot};
    for (int vertex = 0; vertex < 4; ++vertex) {
        for (RInputField* field : m_Coordinates[vertex])
            connect(field, &RInputField::textUpdated, this, coordinateSlots[vertex]);
        connect(m_AtomLists[vertex], &RInputField::textUpdated, this, atomSlots[vertex]);
    }
    connect(m_SliderModeCombo, QOverload<int>::of(&QComboBox::activated), this,
            &CPlaneSelector::PlaneSliderModeSlot);
    connect(m_Amount, &RInputField::textUpdated, this, &CPlaneSelector::PlaneSliderEditSlot);
    // valueChanged also fires when code sets the slider, which is why such changes are made with
    // m_Updating set.
    connect(m_Slider, &QSlider::valueChanged, this, &CPlaneSelector::PlaneSliderSlot);
    connect(buttons.okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.help, &QPushButton::clicked, this, &CPlaneSelector::HelpSlot);

    // QComboBox emits activated() only for a choice by the user, so setting the index here needs
    // ModeSlot called by hand to hide P and Q.
    m_MethodCombo->setCurrentIndex(NormalVectorMethod);
    ModeSlot(NormalVectorMethod);
    setMinimumWidth(sizeHint().width());
}

bool CPlaneSelector::eventFilter(QObject* watched, QEvent* event)
{
    // An empty tip means the pointer has left the widget. Returning true ends the event here;
    // otherwise it would travel up the parents, where a main window shows it in its status bar.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            RemoveTipSlot();
        else
            ShowTipSlot(tip);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CPlaneSelector::ShowTipSlot(const QString& tip)
{
    m_TipLabel->setText(tip);
}

void CPlaneSelector::RemoveTipSlot()
{
    m_TipLabel->clear();
}

void CPlaneSelector::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible)
        UpdateOutline();
}

void CPlaneSelector::done(int result)
{
    // All four points are written from the record, so what remains of ResetVertices is the emptied
    // atom lists. The record's normal is the point N, not a direction.
    if (result == QDialog::Rejected) {
        ResetVertices();
        WriteVertex(OriginVertex, m_PlaneRecord.origin);
        WriteVertex(NormalVertex, m_PlaneRecord.normal);
        WriteVertex(PVertex, m_PlaneRecord.p);
        WriteVertex(QVertex, m_PlaneRecord.q);
        // The next origin edit moves the other points from the restored origin.
        CMathUtil::VectorCopy(m_PlaneRecord.origin, m_PreviousOrigin, 3);
    }
    QDialog::done(result);
    // Receivers run while the view and molecule are still bound. The view is looked up after the
    // signal, since the QPointer turns null if a receiver deleted the widget.
    emit DoneSignal();
    if (CGLViewWidget* view = m_View.data())
        view->SetPlanePoints({});
    m_View = nullptr;
    SetMolecule(nullptr);
}

void CPlaneSelector::SetMolecule(CMolecule* molecule)
{
    // Leaving early for the same molecule avoids a second connection to its destroyed signal. Null
    // is accepted and just drops the binding.
    if (molecule == m_Molecule.data())
        return;
    if (m_Molecule)
        disconnect(m_Molecule.data(), &QObject::destroyed, this, &CPlaneSelector::MoleculeDestroyedSlot);
    m_Molecule = molecule;
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &CPlaneSelector::MoleculeDestroyedSlot);
}

void CPlaneSelector::MoleculeDestroyedSlot()
{
    m_Molecule = nullptr;
}

CMolecule* CPlaneSelector::Molecule() const
{
    return m_Molecule.data();
}

CGLViewWidget* CPlaneSelector::View() const
{
    return m_View.data();
}

void CPlaneSelector::SetView(CGLViewWidget* view)
{
    // A view left for another keeps no outline of ours.
    if (m_View && m_View.data() != view)
        m_View->SetPlanePoints({});
    m_View = view;
    UpdateOutline();
}

void CPlaneSelector::SetExtents(double sFrom, double sTo, double tFrom, double tTo)
{
    m_Extents[0] = sFrom;
    m_Extents[1] = sTo;
    m_Extents[2] = tFrom;
    m_Extents[3] = tTo;
    UpdateOutline();
}

void CPlaneSelector::SetPlane(const double* origin, const double* normal, double sFrom, double sTo, double tFrom,
                              double tTo)
{
    // The extents go first so that the outline drawn at the end of SetOriginAndNormal has both the
    // new plane and the new size; the one drawn here still uses the old points.
    SetExtents(sFrom, sTo, tFrom, tTo);
    SetOriginAndNormal(origin, normal);
}

// Only the rows change; the coordinates stay, and UpdateDependentVertices keeps the hidden points
// in step. The combo box isn't set here, so code that calls this directly must set its index as
// well.
void CPlaneSelector::ModeSlot(int method)
{
    if (method != ThreePointsMethod && method != NormalVectorMethod)
        return;
    const bool threePoints = method == ThreePointsMethod;
    m_Frames[PVertex]->setVisible(threePoints);
    m_Frames[QVertex]->setVisible(threePoints);
    m_Frames[NormalVertex]->setVisible(!threePoints);
}

// The distance or angle of one slider unit: at 450 a translation stands at 0.45 and a rotation at
// 4.5 degrees. The bound covers index -1, which a combo box without a selection returns.
double CPlaneSelector::SliderStep() const
{
    return SliderModes[qBound(0, m_SliderModeCombo->currentIndex(), 5)].rotation ? 0.01 : 0.001;
}

// Restoring the flag instead of clearing it lets this run inside PlaneSliderModeSlot, which must
// stay muted afterwards. The previous value is read back from the slider because setValue clamps
// to the range.
void CPlaneSelector::SetSliderQuietly(int value)
{
    const bool updating = m_Updating;
    m_Updating = true;
    m_Slider->setValue(value);
    m_PreviousSliderValue = m_Slider->value();
    m_Updating = updating;
}

// Puts the slider and the amount to zero whatever the mode, so the next move counts from the plane
// as it stands. FinishEdit calls it with the mode unchanged for just that.
void CPlaneSelector::PlaneSliderModeSlot(int mode)
{
    // The new range may move the slider: no move of the plane follows.
    const bool updating = m_Updating;
    m_Updating = true;
    if (mode >= 0 && mode < 6) {
        const bool rotation = SliderModes[mode].rotation;
        // Setting a range clamps the value: a rotation left at 15000 drops to 10000 on a change to
        // translation, and valueChanged fires. The limits are in steps: 18000 * 0.01 = 180 degrees
        // and 10000 * 0.001 = 10.
        m_Slider->setRange(rotation ? -18000 : -10000, rotation ? 18000 : 10000);
        m_AmountValidator->setRange(rotation ? -180.0 : -10.0, rotation ? 180.0 : 10.0, 0, true, true);
        m_UnitLabel->setText(rotation ? tr("Degrees") : tr("Anstroms"));
    }
    SetSliderQuietly(0);
    m_Amount->setText(QStringLiteral("0.00000000"));
    m_Updating = updating;
}

void CPlaneSelector::HelpSlot()
{
    const QString page = QStringLiteral("dialogs/defineplane");
    // A modal dialog blocks input to the application's other windows, so the shared help window
    // serves only the modeless case.
    if (isModal())
        ShowHelpBeside(this, page);
    else
        GlobalHelpDialog()->ShowPage(page, true, true);
}
