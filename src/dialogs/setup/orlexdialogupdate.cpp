// The refresh cycle of the second engine's setup dialog: every edit goes into
// the job description at once, and every change the description announces
// refills all controls and applies the enabling rules again.

#include "dialogs/schemes/orlexschemebox.h"
#include "dialogs/setup/ciwidget.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/rcwidget.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Keeps a refresh started inside a refresh from running.
class COrlexRefreshDepth
{
public:
    explicit COrlexRefreshDepth(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~COrlexRefreshDepth() { --m_depth; }
    COrlexRefreshDepth(const COrlexRefreshDepth&) = delete;
    COrlexRefreshDepth& operator=(const COrlexRefreshDepth&) = delete;

private:
    int& m_depth;
};

// A title or comment on one line, cut to the summary's width with " ...".
QString OrlexSummaryText(QString text, const QFont& font, int width)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral(" ...");
    const int room = width - metrics.horizontalAdvance(ellipsis);
    // The longest start that fits, found by halving: a pasted text of many
    // thousand letters must not hold up every change.
    int fits = 0;
    int tooLong = text.size();
    while (tooLong - fits > 1) {
        const int length = fits + (tooLong - fits) / 2;
        if (metrics.horizontalAdvance(text.left(length)) > room)
            tooLong = length;
        else
            fits = length;
    }
    return text.left(fits) + ellipsis;
}

// The models the SM5 solvation models are made for.
bool OrlexModelTakesSM5(int model)
{
    return model == 0 || model == 3 || model == 4 || model == 5 || model == 7;
}

// The panel of the job type stack that shows a job type's options.
int OrlexJobTypePanel(int jobType)
{
    static const int panels[] = { 0, 1, 1, 1, 2, 3, 4, 4, 5, 6 };
    return jobType >= 0 && jobType < 10 ? panels[jobType] : 0;
}

} // namespace

// The blocks of extra data that no keyword carries, as an input file holds
// them after the molecule: the reaction-path values and the CI orbitals.
QString COrlexDialog::ExtraDataOf(COrlexDialogData& data)
{
    QStringList blocks;
    if (data.m_jobType == 4) {
        const QString path = data.m_reactionPath.RxnPathText(data.m_reactionPath.StepMethod());
        if (!path.isEmpty())
            blocks << path;
    }
    CCIData& ci = data.m_ciData;
    if (data.m_wavefunction == 2 && ci.IsValidReclas(ci.ReclasFirst(), ci.ReclasLast())) {
        const QString reclas = ci.ReclasText(true);
        if (!reclas.isEmpty())
            blocks << reclas;
    }
    if (blocks.isEmpty())
        return QString();
    blocks << QStringLiteral("$$ end of extra data");
    return blocks.join(QLatin1Char('\n'));
}

void COrlexDialog::StoreAndSignal(int what)
{
    if (m_loading || !m_data)
        return;
    GetDialogData(m_data);
    if (m_data)
        m_data->EmitChangedSignal(what);
}

void COrlexDialog::CommitAndNotify()
{
    if (m_loading || !m_data)
        return;
    GetDialogData(m_data);
    if (m_data)
        m_data->EmitChanged();
}

void COrlexDialog::GeneralChangedSlot()
{
    StoreAndSignal(0);
}

void COrlexDialog::AddKeyChangedSlot()
{
    StoreAndSignal(1);
}

void COrlexDialog::SignalChanged()
{
    StoreAndSignal(0);
}

void COrlexDialog::SignalChanged(int what)
{
    StoreAndSignal(what);
}

void COrlexDialog::UpdateDialogSlot()
{
    UpdateDialogSlot(0);
}

void COrlexDialog::UpdateDialogSlot(int what)
{
    if (!m_built || m_updateDepth > 0)
        return;
    COrlexRefreshDepth depth(m_updateDepth);
    SetDialogData(m_data, false);
    EnableAllComboBoxItems(this, { m_schemeBox });
    UpdateSchemeBox();
    UpdateSummaries();
    UpdateStatusLine();
    UpdateSpinAndCI();
    UpdateJobTypePage();
    UpdateModelAndSolvation();
    for (CRCWidget* editor : { m_reactionPath, m_reactionGrid[0], m_reactionGrid[1] })
        editor->UpdateWidgets();
    UpdateSolventPage();
    UpdateGeneralPage();
    m_ciWidget->UpdateWidgets();
    if (what == 1) {
        m_keywordsPending = true;
        m_updateAddKeys->setEnabled(true);
    }
}

void COrlexDialog::UpdateSummaries()
{
    if (m_data) {
        m_titleLabel->setText(
            OrlexSummaryText(m_data->Title(false, false), m_titleLabel->font(), SummaryWidth));
        m_commentLabel->setText(
            OrlexSummaryText(m_data->Comment(false, false), m_commentLabel->font(), SummaryWidth));
    }
    if (m_data && !m_loading)
        m_keywordsLabel->setText(m_data->KeywordLine(true, false));
    m_updateAddKeys->setEnabled(m_keywordsPending);
}

void COrlexDialog::UpdateSpinAndCI()
{
    int electrons = 0;
    if (!m_defaultsMode && m_molecule)
        electrons = m_molecule->ElectronCount();
    bool ok = false;
    const int charge = m_charge->text().trimmed().toInt(&ok, 10);
    if (ok)
        electrons -= charge;
    const bool odd = electrons % 2 != 0;
    QWidget* hidden = odd ? static_cast<QWidget*>(m_spinOdd) : m_spinEven;
    const bool hadFocus = hidden->hasFocus();
    m_spinStack->setCurrentIndex(odd ? 1 : 0);
    if (hadFocus)
        m_spinStack->currentWidget()->setFocus();
    m_ciStack->setCurrentIndex(m_wavefunction->currentIndex() == 2 ? 1 : 0);
}

void COrlexDialog::UpdateJobTypePage()
{
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_optTypeLabel, m_optType, m_optAlgorithmLabel, m_optAlgorithm, m_frequencyOption, m_ircThermo })
        widget->hide();
    const int jobType = m_jobType->currentIndex();
    m_jobTypeStack->setCurrentIndex(OrlexJobTypePanel(jobType));
    if (jobType == 1 || jobType == 3) {
        for (QWidget* widget : std::initializer_list<QWidget*> {
                 m_optTypeLabel, m_optType, m_optAlgorithmLabel, m_optAlgorithm })
            widget->show();
    }
    if (jobType == 2 || jobType == 3)
        m_frequencyOption->show();
    if (jobType == 6)
        m_ircThermo->show();

    const int solvation = m_solvation->currentIndex();
    if (solvation == 2 || solvation == 4)
        for (int item = 1; item < 10; ++item)
            m_jobType->setSelectable(item, false);
    if (m_marlune->isChecked())
        for (int item = 4; item < 10; ++item)
            m_jobType->setSelectable(item, false);
    m_chainNodes->setEnabled(m_chainNodesCheck->isChecked());
}

void COrlexDialog::UpdateModelAndSolvation()
{
    const bool sm5 = OrlexModelTakesSM5(m_model->currentIndex());
    const bool relaxed = sm5 && m_jobType->currentIndex() == 0;
    m_solvation->setSelectable(3, sm5);
    m_solvation->setSelectable(5, sm5);
    m_solvation->setSelectable(2, relaxed);
    m_solvation->setSelectable(4, relaxed);
}

void COrlexDialog::UpdateSolventPage()
{
    const int solvation = m_solvation->currentIndex();
    if (solvation >= 2 && solvation <= 5) {
        m_solvationStack->setCurrentIndex(2);
        m_solventTable->setVisible(m_solvent->currentIndex() == 1);
        const bool freeEnergy = m_trueSolvation->isChecked();
        m_gasHofLabel->setEnabled(freeEnergy);
        m_gasHof->setEnabled(freeEnergy);
        for (int model : { 1, 2, 5, 6 })
            m_model->setSelectable(model, false);
    } else {
        m_solvationStack->setCurrentIndex(solvation == 1 ? 1 : 0);
    }
}

void COrlexDialog::UpdateGeneralPage()
{
    m_pathStep->setEnabled(m_usePathStep->isChecked());
    m_annealPen2Box->setEnabled(m_annealPen2->isChecked());
    m_annealPenABox->setEnabled(m_annealPenA->isChecked());
    m_timeBox->setEnabled(m_timeOption->currentIndex() == 2);
    m_gnormBox->setEnabled(m_gnormOption->currentIndex() == 1);
    m_minimizeVis->setEnabled(!m_noVis->isChecked());
    const int jobType = m_jobType->currentIndex();
    m_marlune->setEnabled(jobType >= 0 && jobType <= 3);
}

void COrlexDialog::UpdateAddkeysSlot()
{
    if (!m_built || !m_data)
        return;
    COrlexDialogData typed;
    typed.SetMolecule(m_molecule.data());
    GetDialogData(&typed);
    QString keywords = typed.KeywordLine(false, false);
    // A line too long for the engine comes back empty; reading nothing would
    // reset every setting.
    if (keywords.trimmed().isEmpty())
        return;
    COrlexDialogData::ExpandAbbreviations(keywords);
    const QString title = typed.Title(false, false);
    const QString comment = typed.Comment(false, false);
    // Reading starts from the defaults: what no keyword carries (the
    // reaction-path values, the CI orbitals) comes along as the extra data
    // an input file would hold.
    const QString extra = ExtraDataOf(typed);
    COrlexDialogData* data = m_data.data();
    data->LoadKeywordLine(keywords.toLatin1().constData(), title.toLatin1().constData(),
        comment.toLatin1().constData(), extra.isEmpty() ? nullptr : extra.toLatin1().constData(), false);
    // The reader takes Latin-1 text: title and comment come back whole from
    // the typed copy.
    data->m_title = typed.m_title;
    data->m_comment = typed.m_comment;
    m_keywordsPending = false;
    SetDialogData(data, true);
}
