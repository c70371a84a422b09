// Saving the view window's molecule as an input or structure file.

#include "graphics/graphicview.h"

#include "dialogs/duvardialogdata.h"
#include "dialogs/savemoleculefile.h"
#include "rbuilder/molecule.h"
#include "utils/chkfilecheck.h"
#include "utils/fileutil.h"

// Succeeds only when the save returned a name, that file exists and the job check accepts it;
// without a molecule it fails before anything is saved.
bool CGraphicView::SaveInputFile()
{
    CMolecule* molecule = Molecule();
    if (!molecule)
        return false;
    CChkFileCheck check(molecule);
    int fileType = 0;
    // A named local because its address is passed to SaveMoleculeFile, so the text must live
    // through that call.
    const QString extra = molecule->GetDuvarDialogData()->AdditionalInput();
    const QString name = SaveMoleculeFile(m_DuvarDialog.data(), nullptr, QString(), fileType,
                                          QStringLiteral("Save Input File"), false, false, false, molecule, true,
                                          &extra);
    if (name.isEmpty() || !FileExists(name))
        return false;
    return check.PrepareForJob(name, fileType, 2);
}
