#include "rbuilder/pdb/residuetemplate.h"

const char* ResidueTemplateName(int index)
{
    if (index < 0)
        return "";
    const int record = index / 100;
    const int variant = index % 100;
    // Indices come from atoms, which files and older typing runs fill: one
    // beyond the tables names nothing rather than reading past them.
    if (record < FirstNucleotideTemplateRecord) {
        if (variant >= 4)
            return "";
        return AminoAcidTemplateTable[record].name[variant];
    }
    const int base = record - FirstNucleotideTemplateRecord;
    if (base >= NucleotideBaseTemplateCount || variant >= 8)
        return "";
    return NucleotideBaseTemplateTable[base].name[variant];
}
