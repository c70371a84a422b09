#include "utils/core/trace.h"

Q_LOGGING_CATEGORY(VelorixTrace, "velorix.trace", QtWarningMsg)

void SetVelorixTraceOn(bool on)
{
    // Rules set here rank below QT_LOGGING_RULES, which stays the user's.
    QLoggingCategory::setFilterRules(on ? QStringLiteral("velorix.trace.debug=true") : QString());
}
