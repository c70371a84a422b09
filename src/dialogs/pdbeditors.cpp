/*
 * Provides two save functions whose bodies are empty, so calls store nothing.
 */
#include "dialogs/pdbeditors.h"

void SavePDBResidueEditorSettings()
{
}

void SavePDBSecondaryStructureEditorSettings()
{
}
