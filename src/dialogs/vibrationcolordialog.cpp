#include "dialogs/vibrationcolordialog.h"

#include "dialogs/colordialogsupport.h"

#include <QBoxLayout>
#include <QPushButton>

VibrationColorDialog::VibrationColorDialog(
    QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_graphicDefs(graphicDefs)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowTitle(tr("Vibration Colors"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    const ColorDialogButtons buttons = AddColorDialogButtons(*this, *layout);
    // Restoring the built-in colours comes with the editing controls.
    buttons.defaults->hide();
    connect(buttons.okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadMaterials();
}

void VibrationColorDialog::LoadMaterials()
{
    if (!m_graphicDefs)
        return;
    m_graphicDefs->GetVibVectorColor(m_displacement);
    m_graphicDefs->GetDipVectorColor(m_dipole);
}

void VibrationColorDialog::StoreMaterials()
{
    if (!m_graphicDefs)
        return;
    m_graphicDefs->SetVibVectorColor(m_displacement);
    m_graphicDefs->SetDipVectorColor(m_dipole);
}

void VibrationColorDialog::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    m_background[0] = red;
    m_background[1] = green;
    m_background[2] = blue;
    m_background[3] = alpha;
}

void VibrationColorDialog::setVisible(bool visible)
{
    if (visible && !isVisible())
        LoadMaterials();
    QDialog::setVisible(visible);
}

void VibrationColorDialog::done(int result)
{
    if (result == Accepted)
        StoreMaterials();
    else
        LoadMaterials();
    QDialog::done(result);
}
