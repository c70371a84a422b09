/*
 * Gives material dialogs a shared life cycle: a subclass's working copies are refreshed each time
 * the dialog appears, and closing it either writes them back or drops them. Accept, reject and the
 * window's close button all arrive in done(), which picks between the two.
 */
#include "dialogs/surfaces/materialcolordialog.h"

#include "dialogs/preferences/colordialogsupport.h"

#include <QBoxLayout>
#include <QPushButton>

CMaterialColorDialog::CMaterialColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal,
    Qt::WindowFlags flags, const QString& title)
    : QDialog(parent, flags)
    , m_graphicDefs(graphicDefs)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    const ColorDialogButtons buttons = AddColorDialogButtons(*this, *layout);
    // Restoring the built-in colours comes with the editing controls.
    m_defaultButton = buttons.defaults;
    m_defaultButton->hide();
    connect(buttons.okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CMaterialColorDialog::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    m_background[0] = red;
    m_background[1] = green;
    m_background[2] = blue;
    m_background[3] = alpha;
}

void CMaterialColorDialog::setVisible(bool visible)
{
    // Showing a dialog that is already open keeps the user's unsaved edits.
    if (visible && !isVisible())
        LoadMaterials();
    QDialog::setVisible(visible);
}

void CMaterialColorDialog::done(int result)
{
    // StoreMaterials has already run when QDialog::done calls the handlers of accepted().
    if (result == Accepted)
        StoreMaterials();
    else
        LoadMaterials();
    QDialog::done(result);
}
