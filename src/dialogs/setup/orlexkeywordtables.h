#ifndef VELORIX_DIALOGS_SETUP_ORLEXKEYWORDTABLES_H
#define VELORIX_DIALOGS_SETUP_ORLEXKEYWORDTABLES_H

// The second engine's keyword vocabulary: for every choice its job
// description stores as a small integer, the keyword it stands for, and the
// named option keywords (some of them formats with a "%d", "%g" or "%s"
// field). The keyword-line writer and reader both use them, so a line written
// reads back into the same settings. Kept apart from the first engine's
// tables, whose names these share.

#include "utils/text/parsedata.h"

#include <QByteArray>
#include <initializer_list>
#include <vector>

namespace OrlexKeywords {

extern const CKeywordTable JobType;
extern const CKeywordTable Wavefunction;
extern const CKeywordTable Model;
extern const CKeywordTable Solvation;
extern const CKeywordTable SolventProperty;
extern const CKeywordTable EvenSpin;
extern const CKeywordTable OddSpin;
extern const CKeywordTable MinimumAlgorithm;
extern const CKeywordTable TSAlgorithm;
extern const CKeywordTable Frequency;
extern const CKeywordTable ChainType;
extern const CKeywordTable ChainFrequency;
extern const CKeywordTable AnnealMethod;
extern const CKeywordTable MinimumQuench;
extern const CKeywordTable TSQuench;
extern const CKeywordTable AnnealFrequency;
extern const CKeywordTable Relaxation;
extern const CKeywordTable Time;
extern const CKeywordTable TimeUnit;
// The CI level words, levels 0 to 3.
extern const CKeywordTable CILevel;

// The option keyword or format of a name of the option dictionary; null for
// a name it does not hold (names are case-sensitive).
const char* Option(const char* name);

// The solvent keywords: water, the general organic solvent, then one per
// name of the solvent list as it was at the first call. A name that would
// not fit a keyword line is left out of its row (the row stays, empty), so
// the positions keep matching the list.
const std::vector<QByteArray>& Solvent();

// The CI keyword formats, by key ("ci_bracket", "ci_range", "ci_cidip",
// "ci_dynpol", "ci_esr", "ci_root", "ci_cistate", "ci_cimax", "ci_reclas",
// "ci_open", "ci_scfci"); null for another key.
const char* CIFormat(const char* key);

// format with its "%d", "%g" and "%s" fields filled, in order, by values;
// numbers are the callers' C-locale texts (Number). A field without a value
// is left out. No text is ever used as a C library format.
QByteArray Fill(const char* format, std::initializer_list<QByteArray> values = {});
QByteArray Number(int value);
// As printf's "%g": six significant digits, decimal point whatever the locale.
QByteArray Number(double value);

} // namespace OrlexKeywords

#endif
