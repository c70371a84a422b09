// The Link 0 editor keeping its controls, its text and its data in step.

#include "dialogs/setup/link0widget.h"

#include "utils/core/messagebox.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/meminputwidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// Keeps the Link 0 controls, the preview text and the stored data in agreement. A control change
// goes through updateSlot, which reads the widgets into m_data, regenerates the text from it and
// emits link0_changed. SetLink0Data works the other way, from data to controls, and text typed by
// hand is taken over when the text box loses focus, if it passes the check. Until builtFlag is set
// the widgets are left alone and only the data is kept.
void ShowIfDifferent(RInputField* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

void CLink0Widget::SetLink0Data(const CLink0Data& data)
{
    if (builtFlag) {
        // The blockers end with this block, so updateSlot below still emits link0_changed, after
        // the controls and m_data have been filled.
        const QSignalBlocker blockWidget(this);
        const QSignalBlocker blockMemory(m_memoryInput);
        m_memoryOptions->setCurrentIndex(data.memoryOption);
        m_memoryInput->setMemString(data.memoryLimit);
        m_checkpointOptions->setCurrentIndex(data.checkpointOption);
        ShowIfDifferent(m_checkpointField, data.CheckpointFileName(true, false));
        m_rwfOptions->setCurrentIndex(data.rwfOption);
        ShowIfDifferent(m_rwfField, data.RwfFileName(true));
        m_lindaOptions->setCurrentIndex(data.lindaOption);
        ShowIfDifferent(m_lindaField, data.LindaWorkers());
        m_sharedProcOptions->setCurrentIndex(data.sharedProcOption);
        m_sharedProcField->setText(QString::number(data.sharedProcCount));
        m_fullPath->setChecked(data.writeFullPath);
    }
    *m_data = data;
    updateSlot();
}

CLink0Data& CLink0Widget::Link0Data()
{
    return ReadWidgets(*m_data);
}

CLink0Data& CLink0Widget::ReadWidgets(CLink0Data& destination)
{
    if (!builtFlag)
        return destination;
    destination.memoryOption = m_memoryOptions->currentIndex();
    const QString memory = m_memoryInput->memString();
    // A null string, unlike an empty one, leaves the earlier limit in place.
    if (!memory.isNull())
        destination.memoryLimit = memory;
    destination.checkpointOption = m_checkpointOptions->currentIndex();
    // The name is taken only under option 3, when the field is enabled. Under the other options
    // the field shows whatever CheckpointFileName returned, which must not replace the stored
    // name.
    if (destination.checkpointOption == 3)
        destination.checkpointName = m_checkpointField->text();
    destination.rwfOption = m_rwfOptions->currentIndex();
    if (destination.rwfOption == 2)
        destination.rwfName = m_rwfField->text();
    destination.lindaOption = m_lindaOptions->currentIndex();
    if (destination.lindaOption == 1)
        destination.lindaWorkers = m_lindaField->text();
    destination.sharedProcOption = m_sharedProcOptions->currentIndex();
    bool isNumber = false;
    const int count = m_sharedProcField->text().toInt(&isNumber, 10);
    // Text that is not a whole decimal number, an empty field included, keeps the last count:
    // after 8, typing 8x still leaves 8.
    if (isNumber)
        destination.sharedProcCount = count;
    destination.SetWriteFullPath(m_fullPath->isChecked());
    return destination;
}

void CLink0Widget::updateSlot()
{
    if (builtFlag) {
        m_memoryInput->setVisible(m_memoryOptions->currentIndex() == 1);
        m_sharedProcField->setVisible(m_sharedProcOptions->currentIndex() == 1);
        m_checkpointField->setEnabled(m_checkpointOptions->currentIndex() == 3);
        m_rwfField->setEnabled(m_rwfOptions->currentIndex() == 2);
        m_lindaField->setEnabled(m_lindaOptions->currentIndex() == 1);
        ReadWidgets(*m_data);
        m_link0Text->setPlainText(m_data->Link0String(true, false));
    }
    emit link0_changed();
}

void CLink0Widget::ChkFileOptionsSlot()
{
    // The option is stored first because CheckpointFileName works from the data. The field must be
    // refreshed before updateSlot: on a switch to option 3, ReadWidgets would otherwise store the
    // text left from the former option as the checkpoint name.
    m_data->checkpointOption = m_checkpointOptions->currentIndex();
    ShowIfDifferent(m_checkpointField, m_data->CheckpointFileName(true, false));
    updateSlot();
}

void CLink0Widget::RwfFileOptionsSlot()
{
    m_data->rwfOption = m_rwfOptions->currentIndex();
    ShowIfDifferent(m_rwfField, m_data->RwfFileName(true));
    updateSlot();
}

void CLink0Widget::LindaWOptionsSlot()
{
    m_data->lindaOption = m_lindaOptions->currentIndex();
    ShowIfDifferent(m_lindaField, m_data->LindaWorkers());
    updateSlot();
}

void CLink0Widget::WriteFullPathForChkSlot()
{
    // Like every other control, the check box reaches the data (and the
    // program-wide choice) at once.
    updateSlot();
}

bool CLink0Widget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_link0Text && event->type() == QEvent::FocusOut) {
        Link0TextFocusOut();
        // Returning false lets the text box handle its own loss of focus as well.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void CLink0Widget::Link0TextFocusOut()
{
    const QString text = m_link0Text->toPlainText();
    if (text == m_data->Link0String(true, false))
        return;
    const QString message = CLink0Data::CheckLink0String(text);
    if (!message.isEmpty()) {
        report_warning_mb(QStringLiteral("Invalid Link0"),
                          message + QStringLiteral("\nLink0 will be restored to previous valid data."), 1);
    } else {
        m_data->SetLink0String(text);
    }
    // Runs after both outcomes: accepted text reaches the controls, and rejected text is replaced
    // by text made from the unchanged data.
    SetLink0Data(*m_data);
}
