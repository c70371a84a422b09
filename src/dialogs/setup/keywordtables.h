#ifndef VELORIX_DIALOGS_SETUP_KEYWORDTABLES_H
#define VELORIX_DIALOGS_SETUP_KEYWORDTABLES_H

// The vocabulary of engine routes: for every choice the setup dialog stores
// as a small integer, the route text it stands for, and the named option
// texts (some of them formats with "%d" or "%s" fields). The route builder
// turns settings into words with them; the route parser matches words
// against them. Every text is lower case. The tables are constant data, the
// same for every job description; a key a table does not hold yields null,
// an entry without text the empty text, and callers append both as nothing.

#include "utils/text/parsedata.h"

extern const CKeywordTable JobTypeKeywords;
extern const CKeywordTable OptForceConstantKeywords;
extern const CKeywordTable TransitionStateKeywords;
extern const CKeywordTable RamanKeywords;
extern const CKeywordTable ROAKeywords;
extern const CKeywordTable CPHFKeywords;
extern const CKeywordTable IRCDirectionKeywords;
extern const CKeywordTable IRCForceConstantKeywords;
extern const CKeywordTable IRCRecorrectKeywords;
extern const CKeywordTable ScanKeywords;
extern const CKeywordTable NMRKeywords;
extern const CKeywordTable WavefunctionKeywords;
extern const CKeywordTable ExcitedStateKeywords;
extern const CKeywordTable ExcitedStateSpinKeywords;
extern const CKeywordTable MethodKeywords;
extern const CKeywordTable MechanicsKeywords;
extern const CKeywordTable SemiEmpiricalKeywords;
extern const CKeywordTable FunctionalKeywords;
extern const CKeywordTable CompoundMethodKeywords;
extern const CKeywordTable MP4Keywords;
extern const CKeywordTable TriplesKeywords;
extern const CKeywordTable GuessKeywords;
extern const CKeywordTable NBOKeywords;
extern const CKeywordTable NBOSaveKeywords;
extern const CKeywordTable SolvationModelKeywords;
extern const CKeywordTable SolventKeywords;
extern const CKeywordTable ONIOMPCMKeywords;
extern const CKeywordTable PBCKeywords;

// The text of a named option ("verbose" gives "#p"), the name matched
// regardless of letter case; null for an unknown name.
const char* OptionKeywords(const char* name);

#endif
