// Reading a builder fragment file into the molecule: the whole file is read
// into a scratch list first, so a bad file leaves the molecule as it was.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/fragmentfile.h"
#include "utils/core/error.h"

bool CMolecule::ReadFragmentFile(int substituteElement, const QString& fileName)
{
    CFragmentFile file;
    const CFragmentFile::Status status = file.Load(fileName, substituteElement);
    if (status != CFragmentFile::Read) {
        const QString text = status == CFragmentFile::OpenFailed ? QStringLiteral("Failed to open fragment file:  %1")
                                                                 : QStringLiteral("Failed to read fragment file:  %1");
        CreateError(text.arg(fileName), CError::Error)->Report();
        return false;
    }

    CAtomList scratch;
    file.BuildAtoms(scratch, GetAtomList()->ClientID());
    AssignAtomList(&scratch, false);
    if (!file.NamesHotAtom()) {
        CAtomList* list = GetAtomList();
        list->SetHotAtom(list->FindDefaultHotAtom());
    }
    if (file.SubstitutedElement()) {
        CleanFragment(substituteElement);
        Update(false);
    }
    return true;
}
