/*
 * Handles showing, hiding and closing of the vibrations window and its companion spectra window.
 * The spectra window is made on first request and watched through an event filter, which keeps the
 * Spectrum button in step with it. Showing the dialog makes sure it holds a current data set
 * before the display is switched on and the views are refreshed. Closing it switches the display
 * off, whereas CloseSlot() just hides the window. Other windows, the molecule and the settings are
 * held by guarded pointers, since they can go away first.
 */
#include "dialogs/plots/vibdialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/plots/vibspectra.h"
#include "dialogs/plots/viewvibdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/vibdata.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPushButton>

CVibDialog::CVibDialog(CGraphicView* view, QWidget* parent, const char* name)
    : QWidget(parent, DefaultFlags())
    , m_View(view)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

CVibDialog::~CVibDialog()
{
    // The views read the matrix in place: they let go of it before it goes.
    CGraphicView* view = m_View.data();
    if (view && GlobalViewCtrl()->ContainsView(view) && m_Settings)
        ClearViewVectors(view->FindGLView(m_Molecule.data()));
    FreeMatrix();
    // The spectra window is created with the dialog's parent, so Qt would not delete it along with
    // the dialog. The filter comes off first, so that the hide event during deletion does not
    // reach a dialog that is being torn down.
    if (m_Spectra) {
        m_Spectra->removeEventFilter(this);
        delete m_Spectra.data();
    }
}

Qt::WindowFlags CVibDialog::DefaultFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

CMolecule* CVibDialog::Molecule() const
{
    return m_Molecule.data();
}

CViewVibData* CVibDialog::ViewVibData() const
{
    return m_Settings.data();
}

CVibSpectra* CVibDialog::Spectra() const
{
    return m_Spectra.data();
}

void CVibDialog::setCaption(const QString& prefix)
{
    if (m_Spectra)
        m_Spectra->setCaption(prefix);
    setWindowTitle(prefix + tr("Display Vibrations"));
}

void CVibDialog::setVisible(bool visible)
{
    if (!visible) {
        // The spectra window is not a child of the dialog and would otherwise stay on the screen.
        if (m_Spectra && m_Spectra->isVisible())
            m_Spectra->hide();
        QWidget::setVisible(false);
        return;
    }
    BuildWidgets();
    // Results that came while the window was hidden (its view window hid it)
    // may have freed the set it holds: it takes the record's sets first.
    if (m_Built && !HoldsCurrentSet())
        SetMolecule(m_Molecule.data(), false);
    if (m_Settings)
        m_Settings->m_active = true;
    if (m_SpectrumButton && !m_SpectrumButton->isEnabled()) {
        if (m_Spectra)
            m_Spectra->show();
        else
            SpectrumSlot();
    }
    m_AutoHidden = false;
    QWidget::setVisible(true);
    RefreshViews();
    ShowDataSets();
}

// Hides the window but leaves the display's active flag as it is, unlike CancelSlot().
void CVibDialog::CloseSlot()
{
    hide();
    ResultsShowingChanged();
}

void CVibDialog::CancelSlot()
{
    // The flag is cleared before RefreshViews(), so the views are refreshed with the display
    // already off.
    if (m_Settings)
        m_Settings->m_active = false;
    hide();
    RefreshViews();
    if (m_Spectra && m_SpectrumButton && !m_SpectrumButton->isEnabled())
        m_Spectra->close();
    ResultsShowingChanged();
}

void CVibDialog::closeEvent(QCloseEvent* event)
{
    CancelSlot();
    event->accept();
}

void CVibDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/displayvibrations"), true, true);
}

void CVibDialog::SpectrumSlot()
{
    if (!HasModes())
        return;
    if (!m_Spectra) {
        m_Spectra = new CVibSpectra(m_VibData, parentWidget(), "Vib Spectra");
        // The prefix is recovered from the title by removing the text setCaption() appended, so
        // both places must use the same translated string.
        m_Spectra->setCaption(windowTitle().remove(tr("Display Vibrations")));
        m_Spectra->setWindowIcon(windowIcon());
        // Installed before show(), so the first Show event already disables the button.
        m_Spectra->installEventFilter(this);
        connect(m_Spectra.data(), &CVibSpectra::clicked, this, &CVibDialog::LoadVib);
    }
    LoadSelectedVib();
    m_Spectra->show();
    // show() leaves a minimized window minimized, so it is restored explicitly.
    if (m_Spectra->isMinimized())
        m_Spectra->showNormal();
}

bool CVibDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled Spectrum button tells that the spectra window is up.
    if (watched == m_Spectra.data() && m_SpectrumButton) {
        // On hiding, the button comes back only if there are still modes to plot, since the data
        // may have changed meanwhile. The event itself is passed on, not consumed.
        if (event->type() == QEvent::Show)
            m_SpectrumButton->setEnabled(false);
        else if (event->type() == QEvent::Hide)
            m_SpectrumButton->setEnabled(HasModes());
    }
    return QWidget::eventFilter(watched, event);
}

void CVibDialog::MoleculeDestroyedSlot()
{
    SetMolecule(nullptr, true);
}

void CVibDialog::ResultsShowingChanged()
{
    if (CViewCtrl* views = GlobalViewCtrl())
        views->ResultsShowingChanged();
}

bool CVibDialog::HasModes() const
{
    // Both the stored count and the list must be non-empty, as a set can exist without modes.
    return m_VibData && m_VibData->numModes > 0 && !m_VibData->modes.empty();
}

bool CVibDialog::HasTensors() const
{
    return m_VibData && (m_VibData->flags & CVibData::DipoleDerivatives);
}
