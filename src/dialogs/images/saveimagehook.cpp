/*
 * Extends Qt's file dialog with a panel of image options whose choices can still be read after the
 * dialog closes. The constructor builds the panel once; GetSaveImageFileName loads the caller's
 * start values into it, runs the dialog and returns the chosen path, and the accessors then give
 * the format, filter, factor and check boxes. The enlargement factor is kept twice, as text in the
 * field and as the number m_factor, and FactorTextSlot and SaveAsSlot keep the two in step. The
 * vector format holds the factor at 1.
 */
#include "dialogs/images/saveimagehook.h"

#include "dialogs/common/filedialogsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CSaveImageHook::CSaveImageHook(QWidget* parent)
    : QFileDialog(parent)
{
    PrepareFileDialog(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Qt's own overwrite question is turned off, so the returned name may be that of an existing
    // file.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setLabelText(QFileDialog::Accept, tr("Save"));
    BuildPanel();
}

void CSaveImageHook::BuildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("save_image_panel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    m_saveAs = new TComboBox(panel, "save_as");
    // The order must match the SaveAs enum, because positions are compared with its values: the
    // vector entry is the fourth, index 3, which is SaveVector.
    m_saveAs->insertStringList({tr("Auto"), tr("TIFF File"), tr("JPEG File"), tr("Vector Image File"), tr("BMP File"),
                                tr("PNG File"), tr("JPEG-2000 File"), tr("GIF File")});
    auto* saveAsLabel = new QLabel(tr("Save &as:"), panel);
    saveAsLabel->setBuddy(m_saveAs);
    auto* help = new QPushButton(tr("&Help"), panel);
    help->setObjectName(QStringLiteral("help_button"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Enlarge Width and Height by:"), panel));
    m_factorField = new QLineEdit(QStringLiteral("1"), panel);
    m_factorField->setObjectName(QStringLiteral("enlargement"));
    m_factorField->setMaxLength(100);
    // This limits only the visible width, to about four digits; longer text scrolls inside the
    // field.
    m_factorField->setMaximumWidth(m_factorField->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    row->addWidget(m_factorField);
    row->addWidget(new QLabel(tr("x"), panel));
    m_whiteBackground = new QCheckBox(tr("White Background"), panel);
    m_whiteBackground->setObjectName(QStringLiteral("white_background"));
    m_grayScale = new QCheckBox(tr("Gray Scale"), panel);
    m_grayScale->setObjectName(QStringLiteral("gray_scale"));
    row->addWidget(m_whiteBackground);
    row->addWidget(m_grayScale);
    row->addStretch();

    grid->addWidget(saveAsLabel, 0, 0);
    grid->addWidget(m_saveAs, 0, 1);
    grid->addWidget(help, 0, 2);
    grid->addLayout(row, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    AddPanelRow(*this, panel);

    // Connected last, so filling the box and writing the first "1" run none of the slots.
    connect(m_saveAs, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CSaveImageHook::SaveAsSlot);
    connect(m_factorField, &QLineEdit::textChanged, this, &CSaveImageHook::FactorTextSlot);
    connect(help, &QPushButton::clicked, this, &CSaveImageHook::HelpSlot);
}

QString CSaveImageHook::GetSaveImageFileName(const QString& caption, const QString& filters, int filterIndex,
                                             const QString& initialName, const QString& initialDirectory,
                                             int factor, bool grayScale, bool whiteBackground)
{
    setWindowTitle(caption);
    const QStringList pairs = ShowFilterPairs(*this, filters, filterIndex);
    setDirectory(initialDirectory);
    if (!initialName.isEmpty())
        selectFile(initialName);

    m_saveAs->setCurrentIndex(SaveAuto);
    // Zero and negative factors from the caller become 1.
    m_factor = factor > 0 ? factor : 1;
    ShowFactor(m_factor);
    m_whiteBackground->setChecked(whiteBackground);
    m_grayScale->setChecked(grayScale);

    // After a cancel m_filterIndex and m_reportedPattern keep their earlier values, but m_factor
    // may already hold what was typed.
    if (ExecModal(*this) != QDialog::Accepted)
        return QString();
    const QString name = selectedFiles().value(0);
    if (name.isEmpty())
        return QString();
    m_filterIndex = ChosenFilter(*this, pairs, &m_reportedPattern);
    return name;
}

int CSaveImageHook::SaveAsPosition() const
{
    // A box without a current entry gives -1, which is read as SaveAuto.
    return qMax(0, m_saveAs->currentIndex());
}

bool CSaveImageHook::WhiteBackground() const
{
    return m_whiteBackground->isChecked();
}

bool CSaveImageHook::GrayScale() const
{
    return m_grayScale->isChecked();
}

void CSaveImageHook::ShowFactor(int factor)
{
    // setText emits textChanged before it returns; the flag makes FactorTextSlot ignore text
    // written by the program.
    m_showingFactor = true;
    m_factorField->setText(QString::number(factor));
    m_showingFactor = false;
}

// Runs on every edit and puts the last good factor back when the text is not a positive whole
// number. With m_factor at 2, typing "25" stores 25, while "2a" or an emptied field turns back
// into "2".
void CSaveImageHook::FactorTextSlot(const QString& text)
{
    if (m_showingFactor)
        return;
    bool isNumber = false;
    // toInt also fails on overflow, so "3000000000" is refused like any other text that is no
    // number.
    const int number = text.left(100).trimmed().toInt(&isNumber, 10);
    // A vector image has no pixels to enlarge.
    if (SaveAsPosition() == SaveVector) {
        if (!isNumber || number != 1 || m_factor != 1) {
            m_factor = 1;
            ShowFactor(1);
        }
        return;
    }
    if (isNumber && number > 0)
        m_factor = number;
    else
        ShowFactor(m_factor);
}

void CSaveImageHook::SaveAsSlot(int position)
{
    // The earlier factor is not remembered: 4 becomes 1 on choosing the vector format and stays 1
    // after a change to PNG.
    if (position == SaveVector && m_factor != 1) {
        m_factor = 1;
        ShowFactor(1);
    }
}

void CSaveImageHook::HelpSlot()
{
    ShowHelpBeside(this, QStringLiteral("dialogs/saveimagefile"));
}
