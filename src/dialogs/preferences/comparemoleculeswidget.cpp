// The molecule comparison tool of a view window.

#include "dialogs/preferences/comparemoleculeswidget.h"

#include "dialogs/common/helpdialog.h"
#include "graphics/windows/graphicview.h"
#include "main/app/appicon.h"
#include "main/groups/molgroup.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/sizegrip.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The values are the positions of "None" and "Wireframe" in the list that BuildControls fills, so
// both have to change together.
enum DisplayFormat { NoReference = 0, WireframeReference = 1 };
} // namespace

CCompareMoleculesWidget::CCompareMoleculesWidget(CGraphicView* view, QWidget* parent)
    : QWidget(parent, DefaultFlags())
    , m_ID(true)
    , m_View(view)
{
    BuildControls();
    setWindowIcon(QIcon(AppIcon(0)));
    setCaption(QString());
}

Qt::WindowFlags CCompareMoleculesWidget::DefaultFlags()
{
    // CustomizeWindowHint drops the default title bar set, so only the hints named here are
    // requested and there are no minimise or maximise buttons.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

void CCompareMoleculesWidget::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(tr("Reference Molecule:  "), this));
    m_Reference = new QSpinBox(this);
    m_Reference->setObjectName(QStringLiteral("reference_spinbox"));
    m_Reference->setRange(1, 2);
    m_Reference->setSingleStep(1);
    row->addWidget(m_Reference);
    row->addSpacing(20);
    row->addStretch();
    row->addWidget(new QLabel(tr("Reference Display Format:  "), this));
    m_Format = new TComboBox(this, "reference_format");
    m_Format->insertStringList({tr("None"), tr("Wireframe")});
    row->addWidget(m_Format);
    row->addStretch();
    layout->addStretch();
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName(QStringLiteral("help_button"));
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);

    // Connected only after both controls exist and are filled: the slot reads m_Format, and the
    // setup calls above must not reach the view.
    connect(m_Reference, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CCompareMoleculesWidget::ReferenceMoleculeSwitchedSlot);
    // activated reports only a choice made by the user, so an index set from code does not change
    // the view.
    connect(m_Format, QOverload<int>::of(&QComboBox::activated), this, &CCompareMoleculesWidget::ReferenceDisplaySlot);
    connect(ok, &QPushButton::clicked, this, &CCompareMoleculesWidget::OkaySlot);
    connect(help, &QPushButton::clicked, this, &CCompareMoleculesWidget::HelpSlot);
}

void CCompareMoleculesWidget::SetMolGroup(CMolGroup* group)
{
    m_Group = group;
    if (!group) {
        m_Reference->setRange(0, 0);
        return;
    }
    const int count = group->MoleculeCount();
    // Looked at before the new maximum clamps the value.
    const bool beyond = m_Reference->value() > count;
    // With value 5 and 3 molecules, the new maximum pulls the value to 3 and the reset then makes
    // it 1. Both steps emit valueChanged and so run ReferenceMoleculeSwitchedSlot.
    m_Reference->setMaximum(count);
    if (beyond)
        m_Reference->setValue(1);
}

CMolGroup* CCompareMoleculesWidget::MolGroup() const
{
    // The group is held by a QPointer, so this turns null once the group is destroyed.
    return m_Group.data();
}

void CCompareMoleculesWidget::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Compare Molecules"));
}

void CCompareMoleculesWidget::setVisible(bool visible)
{
    if (visible && !m_ShownBefore) {
        m_ShownBefore = true;
        // Resized before the base class shows the window, so it opens at this size.
        resize(minimumSizeHint());
    }
    QWidget::setVisible(visible);
}

void CCompareMoleculesWidget::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/comparemolecules"), true, true);
}

void CCompareMoleculesWidget::OkaySlot()
{
    close();
}

void CCompareMoleculesWidget::ReferenceMoleculeSwitchedSlot(int n)
{
    // The view is not owned here; its QPointer is null after the view has gone.
    if (!m_View)
        return;
    // Reference 0 stands for no overlay: with "None" chosen, a new number is not passed on, while
    // with "Wireframe" number 2 is passed as 2.
    m_View->SetReferenceMolecule(m_Format->currentIndex() == WireframeReference ? n : 0);
}

void CCompareMoleculesWidget::ReferenceDisplaySlot(int index)
{
    if (!m_View)
        return;
    // The number is read afresh, so one picked while "None" was chosen takes effect as soon as
    // "Wireframe" is.
    m_View->SetReferenceMolecule(index == WireframeReference ? m_Reference->value() : 0);
}
