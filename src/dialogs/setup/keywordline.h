#ifndef VELORIX_DIALOGS_SETUP_KEYWORDLINE_H
#define VELORIX_DIALOGS_SETUP_KEYWORDLINE_H

// The text machinery of engine keyword lines (routes): blank-separated words
// such as "opt=(ts,calcfc)", "b3lyp/6-31g(d)" or "oniom(b3lyp/6-31g(d):uff)".
// SplitKeywords takes a line apart into one word per keyword and option, so
// that a reader can look each word up in a table; CombineKeywords writes each
// keyword once with its options gathered again. All work in place on 8-bit
// strings with a caller-given quote character: quoted text is never split,
// merged or rewritten. Tokens and lines are at most 511 characters; longer
// results fail as a whole. Nothing here keeps state.

#include <QString>

#include <cstddef>

// Whether the word begins with "vdw", "field" or "gvb": such words pass split
// and combine unchanged.
bool IsVerbatimKeyword(const char* word);

// Lower-cases line outside quotes and rewrites it as blank-separated single words, an option
// list keyword=(a,b) becoming keyword keyword=a keyword=b. Returns the new
// length; 0 with the line emptied on failure.
int SplitKeywords(char* line, std::size_t capacity, char quote);
// Writes every keyword once with its options merged: " opt opt(ts)
// opt=calcfc" becomes " opt=(ts,calcfc)". Returns the new length; 0 with the
// line emptied on failure.
int CombineKeywords(char* line, std::size_t capacity, char quote);
// Gathers every occurrence of keyword in line (blanking what it takes) into
// one word in output; false with empty output when keyword is empty or the
// word does not fit.
bool MergeKeywordOptions(char* line, const char* keyword, char* output, std::size_t capacity, char quote);
// How a split option is written back: 0 keyword=option, 1 keyword(option),
// 2 keyword=(option).
int ClassifyKeywordOption(const char* keyword, const char* option, char quote);
// Drops blanks, "/" and "," around "=", "(", ":" and ")" and all but the
// last of a run of them, then turns method/basis slashes into blanks and
// regroups option separators.
void TightenKeywordSeparators(char* line, char quote);
// Turns every "/" into a blank except those inside the options of iop,
// iop33, oniom, sac-ci and irc.
void CleanException(char* line, char quote);

// The text with unmatched ")" dropped and missing ")" appended; quoted
// parentheses are left alone.
QString BalanceParentheses(const QString& text, char quote);
// "Singlet", "Doublet", ... for 1 to 10, "Unspecified" for 0, else "n-et".
QString MultiplicityName(int multiplicity);

#endif
