#ifndef VELORIX_IO_ORLEX_ORLEXSUMMARYLINE_H
#define VELORIX_IO_ORLEX_ORLEXSUMMARYLINE_H

class COrlexResultData;

// Stores what one line of the second engine's result summary says (heat of
// formation, gradient norm, energies, dipole, point group, electron counts,
// ...) in the record. The line is changed: trailing white space removed and
// upper-cased. A null line or record, or a blank line, does nothing; a value
// that cannot be read stays unset.
void ParseOrlexSummaryLine(char* line, COrlexResultData* record);
// False for an upper-case line that holds none of the texts the parser looks
// for, so that ParseOrlexSummaryLine would store nothing from it: a reader
// that hands it most lines of a long listing may pass such lines over.
bool OrlexSummaryLineMayApply(const char* line);

#endif
