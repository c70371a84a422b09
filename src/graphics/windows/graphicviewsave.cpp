// Saving the view window's molecule as an input or structure file.

#include "graphics/windows/graphicview.h"

#include "dialogs/common/savemoleculefile.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/chkfilecheck.h"
#include "utils/text/fileutil.h"

bool CGraphicView::SaveInputFile()
{
    CMolecule* molecule = Molecule();
    if (!molecule)
        return false;
    // The check is built from the molecule before the save runs, and its PrepareForJob is asked
    // only after a file has been written.
    CChkFileCheck check(molecule);
    int fileType = 0;
    const QString extra = molecule->GetDuvarDialogData()->AdditionalInput();
    const QString name = SaveMoleculeFile(m_DuvarDialog.data(), nullptr, QString(), fileType,
                                          QStringLiteral("Save Input File"), false, false, false, molecule, true,
                                          &extra);
    // An empty name, or a name with no file behind it, ends in false here, so PrepareForJob sees
    // only an existing file.
    if (name.isEmpty() || !FileExists(name))
        return false;
    return check.PrepareForJob(name, fileType, 2);
}
