#ifndef VELORIX_DIALOGS_PDBEDITORS_H
#define VELORIX_DIALOGS_PDBEDITORS_H

// Store the PDB residue and secondary-structure editors' recorded highlight
// options and shown columns; nothing to store until the editors exist.
void SavePDBResidueEditorSettings();
void SavePDBSecondaryStructureEditorSettings();

#endif
