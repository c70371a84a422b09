#ifndef VELORIX_UTILS_CORE_TRACE_H
#define VELORIX_UTILS_CORE_TRACE_H

#include <QLoggingCategory>

// The developer's trace (objects made and destroyed, steps entered,
// statistics of pixmaps and surfaces): the logging category
// "velorix.trace", whose debug lines are off unless QT_LOGGING_RULES turns
// them on ("velorix.trace.debug=true") or the command line asks for them
// ("-debug", "-debugfile"). Warnings a user may act on stay plain warnings.
Q_DECLARE_LOGGING_CATEGORY(VelorixTrace)

// Turns the trace's debug lines on or back to their default (off, unless the
// environment's logging rules say otherwise).
void SetVelorixTraceOn(bool on);

#endif
