#include "dialogs/builder/biofragdialog.h"

#include "dialogs/builder/fragmenttable.h"
#include "dialogs/common/helpdialog.h"
#include "utils/widgets/hebox.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The table's item order: 23 amino acids in three forms, 8 nucleosides in
// four, then the two caps.
const int AminoAcidForms = 3;
const int FirstNucleosideItem = 69;
const int NucleosideForms = 4;
const int FirstOtherItem = 101;
const int ItemsInTable = 103;

const char* const Types[] = {"Amino Acid", "Nucleoside", "Other"};
const char* const AminoAcids[]
    = {"Alanine",     "Arginine",          "Asparagine",        "Aspartic Acid",     "Cysteine 1", "Cysteine 2",
       "Glutamine",   "Glutamic Acid",     "Glycine",           "Histidine 1 (Hid)", "Histidine 2 (Hie)",
       "Histidine 3 (Hip)",                "IsoLeucine",        "Leucine",           "Lysine",     "Methionine",
       "Phenylalanine", "Proline",         "Serine",            "Threonine",         "Tryptophan", "Tyrosine",
       "Valine"};
const char* const AminoAcidFormNames[]
    = {"Central Fragment", "Amino-Terminal Fragment", "Carboxyl-Terminal Fragment"};
const char* const Nucleosides[] = {"DeOxyAdenosine", "DeOxyCytidine", "DeOxyGuanosine", "DeOxyThymidine",
                                   "Adenosine",      "Cytidine",      "Guanosine",      "Uridine"};
const char* const NucleosideFormNames[]
    = {"Central Fragment", "C3'-Terminal Fragment", "C5'-Terminal Fragment", "Free Nucleoside"};
const char* const Others[] = {"ACE", "NME"};
const char* const OtherForms[] = {"Default"};

template <size_t N>
QComboBox* NewComboBox(QWidget* parent, const char* name, const char* const (&entries)[N])
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const char* entry : entries)
        box->addItem(QObject::tr(entry));
    return box;
}

} // namespace

RBioFragDialog::RBioFragDialog(const QString& tablePath, QWidget* parent, const char* name, bool modal,
                               Qt::WindowFlags flags)
    : CAbstractFragDialog(tablePath, parent, name, modal, flags)
{
}

int RBioFragDialog::ItemIndexOf(const Selection& selection)
{
    switch (selection[CB_TYPE]) {
    case 0:
        return AminoAcidForms * selection[CB_AA] + selection[CB_AA_FORM];
    case 1:
        return FirstNucleosideItem + NucleosideForms * selection[CB_NS] + selection[CB_NS_FORM];
    case 2:
        // A cap has one form; its box does not enter the index.
        return FirstOtherItem + selection[CB_OTHER];
    default:
        return -1;
    }
}

void RBioFragDialog::BuildPalette()
{
    if (m_Built)
        return;
    if (!m_Table->IsLoaded())
        m_Table->Load();
    if (m_Table->ItemCount() <= 0) {
        ShowEmptyLabel();
        m_Built = true;
        return;
    }
    QFont typeFont = font();
    typeFont.setWeight(75);
    typeFont.setItalic(true);

    QHBoxLayout* typeRow = nullptr;
    auto* mainLayout = NewMainLayout(m_Spacing, "fragtype_layout", typeRow);
    typeRow->addStretch(1);
    auto* typeLabel = new QLabel(tr("Type:"), this);
    typeLabel->setObjectName(QStringLiteral("fragtype_label"));
    typeLabel->setFont(typeFont);
    typeRow->addWidget(typeLabel);
    m_ComboBox[CB_TYPE] = NewComboBox(this, "fragtype", Types);
    typeRow->addWidget(m_ComboBox[CB_TYPE]);
    typeRow->addStretch(3);

    m_Pages = new QStackedWidget(this);
    m_Pages->setObjectName(QStringLiteral("fragtype_ws"));
    mainLayout->addWidget(m_Pages);
    auto addPage = [this](const char* frameName, const char* layoutName, QComboBox* (*make)(QFrame*),
                          QComboBox* (*makeForm)(QFrame*), int first) {
        auto* frame = new QFrame(m_Pages);
        frame->setObjectName(QLatin1String(frameName));
        auto* row = new QHBoxLayout(frame);
        row->setObjectName(QLatin1String(layoutName));
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(m_Spacing);
        m_ComboBox[size_t(first)] = make(frame);
        m_ComboBox[size_t(first + 1)] = makeForm(frame);
        row->addWidget(m_ComboBox[size_t(first)]);
        row->addWidget(m_ComboBox[size_t(first + 1)]);
        m_Pages->addWidget(frame);
    };
    addPage("amino_frame", "amino_layout", [](QFrame* f) { return NewComboBox(f, "amino", AminoAcids); },
            [](QFrame* f) { return NewComboBox(f, "amino_form", AminoAcidFormNames); }, CB_AA);
    addPage("nucleoside_frame", "nucleoside_layout",
            [](QFrame* f) { return NewComboBox(f, "m_ComboBox[CB_NS]", Nucleosides); },
            [](QFrame* f) { return NewComboBox(f, "nucleoside_form", NucleosideFormNames); }, CB_NS);
    addPage("other_frame", "other_layout", [](QFrame* f) { return NewComboBox(f, "other", Others); },
            [](QFrame* f) { return NewComboBox(f, "other_form", OtherForms); }, CB_OTHER);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    mainLayout->addWidget(line);
    auto* actionRow = new QHBoxLayout;
    actionRow->setObjectName(QStringLiteral("action_layout"));
    mainLayout->addLayout(actionRow);
    actionRow->addStretch();
    auto* buttons = new RHEBox(this, -1, "hequal_boxlayout");
    auto* closeButton = new QPushButton(tr("&Close"), buttons);
    closeButton->setObjectName(QStringLiteral("close_button"));
    auto* helpButton = new QPushButton(tr("&Help"), buttons);
    helpButton->setObjectName(QStringLiteral("help_button"));
    actionRow->addWidget(buttons);
    actionRow->addStretch();
    setFixedSize(sizeHint());

    connect(m_ComboBox[CB_TYPE], QOverload<int>::of(&QComboBox::activated), this, &RBioFragDialog::typeSlot);
    for (int i = CB_AA; i < CB_COUNT; ++i)
        connect(m_ComboBox[size_t(i)], QOverload<int>::of(&QComboBox::activated), this,
                &RBioFragDialog::LiveChgSlot);
    connect(closeButton, &QPushButton::clicked, this, &RBioFragDialog::closeSlot);
    connect(helpButton, &QPushButton::clicked, this, &RBioFragDialog::helpSlot);
    m_Built = true;
    RestoreSelection(m_InitialSelection);
    ConnectIconSize(SLOT(LoadIconsSlot()));
}

QStringList RBioFragDialog::ItemNames()
{
    QStringList names;
    for (int i = 0; i < m_Table->ItemCount(); ++i)
        names << m_Table->ItemAt(i)->ButtonText();
    return names;
}

void RBioFragDialog::SyncCurrentItem()
{
    if (m_Table->ItemCount() <= 0)
        return;
    for (int i = 0; i < CB_COUNT; ++i)
        m_CurrentSelection[size_t(i)] = m_ComboBox[size_t(i)]->currentIndex();
    m_CurrentItem = ItemIndexOf(m_CurrentSelection);
}

void RBioFragDialog::ApplySelection()
{
    const int before = m_CurrentItem;
    m_Pages->setCurrentIndex(m_ComboBox[CB_TYPE]->currentIndex());
    SyncCurrentItem();
    if (m_CurrentItem != before)
        emit fragmentChanged();
}

void RBioFragDialog::typeSlot()
{
    if (m_Table->ItemCount() <= 0)
        return;
    ApplySelection();
}

void RBioFragDialog::LiveChgSlot()
{
    const int before = m_CurrentItem;
    SyncCurrentItem();
    if (m_CurrentItem != before)
        emit fragmentChanged();
}

void RBioFragDialog::SelectItem(int index)
{
    if (index < 0)
        return;
    if (!m_Built)
        BuildPalette();
    if (m_Table->ItemCount() <= 0)
        return;
    if (index < FirstNucleosideItem) {
        m_ComboBox[CB_TYPE]->setCurrentIndex(0);
        m_ComboBox[CB_AA]->setCurrentIndex(index / AminoAcidForms);
        m_ComboBox[CB_AA_FORM]->setCurrentIndex(index % AminoAcidForms);
    } else if (index < FirstOtherItem) {
        m_ComboBox[CB_TYPE]->setCurrentIndex(1);
        m_ComboBox[CB_NS]->setCurrentIndex((index - FirstNucleosideItem) / NucleosideForms);
        m_ComboBox[CB_NS_FORM]->setCurrentIndex((index - FirstNucleosideItem) % NucleosideForms);
    } else if (index < ItemsInTable) {
        m_ComboBox[CB_TYPE]->setCurrentIndex(2);
        m_ComboBox[CB_OTHER]->setCurrentIndex(index - FirstOtherItem);
        m_ComboBox[CB_OTHER_FORM]->setCurrentIndex(0);
    }
    ApplySelection();
}

void RBioFragDialog::RestoreSelection(const Selection& selection)
{
    if (m_Table->ItemCount() <= 0 || !m_Built)
        return;
    for (int i = 0; i < CB_COUNT; ++i)
        m_ComboBox[size_t(i)]->setCurrentIndex(selection[size_t(i)]);
    ApplySelection();
}

void RBioFragDialog::setVisible(bool visible)
{
    if (visible) {
        if (!m_Built)
            BuildPalette();
        RestoreSelection(m_CurrentSelection);
    }
    CAbstractFragDialog::setVisible(visible);
}

void RBioFragDialog::showSlot()
{
    show();
}

void RBioFragDialog::closeSlot()
{
    close();
}

void RBioFragDialog::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/biologicalfragments"), true, true);
}

void RBioFragDialog::LoadIconsSlot()
{
    if (m_Built)
        LoadPinIcons();
}
