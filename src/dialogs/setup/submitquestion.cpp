/*
 * Tells whether the file a molecule was read from can itself serve as the engine input, and asks
 * the user whether to go on with it, save a new one or stop. ShowsViewedSubmitFile works out the
 * condition that AskSubmitFileQuestion takes as viewing.
 */
#include "dialogs/setup/submitquestion.h"

#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString SubmitQuestionText(const char* text)
{
    // Free functions have no tr() of their own, so the translation context is named here.
    return QCoreApplication::translate("SubmitQuestion", text);
}

} // namespace

QString SubmitProposedFileName(const CMolecule& molecule)
{
    const CResultData* result = molecule.ResultData();
    return result && result->FileExists() && result->FileType() != 0 ? result->FileName(true) : QString();
}

bool ShowsViewedSubmitFile(const CMolecule& molecule, int inputFileType, bool settingsModified)
{
    // Any edit to the molecule or the settings rules the file out, as it would no longer match
    // what is on screen.
    const CResultData* result = molecule.ResultData();
    return result && result->FileExists() && result->FileType() == inputFileType
           && !result->FileName(true).isEmpty() && !molecule.ChangedSinceLoad() && !settingsModified;
}

SubmitFileChoice AskSubmitFileQuestion(QWidget* parent, const QString& objectName, const QString& caption,
                                       const QString& text, bool viewing, bool edit)
{
    QMessageBox box(parent);
    box.setObjectName(objectName);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(caption);
    box.setText(text);
    if (viewing) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(edit ? SubmitQuestionText("&Edit") : SubmitQuestionText("&Submit"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        // No Escape button: closing the box still stops, below.
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
    }
    // Both branches above create Save and Cancel. The texts can be set only after that, since
    // button() returns null for a button not yet added.
    box.button(QMessageBox::Save)->setText(SubmitQuestionText("&Save"));
    box.button(QMessageBox::Cancel)->setText(SubmitQuestionText("&Cancel"));
    const int answer = ExecModal(box);
    if (viewing && answer == QMessageBox::Yes)
        return SubmitFileChoice::Viewed;
    if (answer == QMessageBox::Save)
        return SubmitFileChoice::SaveNew;
    // Whatever is neither Yes nor Save ends here, so an unexpected answer never submits anything.
    return SubmitFileChoice::Stop;
}
