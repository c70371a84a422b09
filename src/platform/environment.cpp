/*
 * Changes the process's own environment through Qt in the local 8-bit encoding, refusing names
 * that are empty or hold "=" before anything is touched.
 */
#include "platform/environment.h"

#include <QtGlobal>

namespace {

bool UsableName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('='));
}

} // namespace

bool Environment::SetVariable(const QString& name, const QString& value)
{
    return UsableName(name) && qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

bool Environment::UnsetVariable(const QString& name)
{
    return UsableName(name) && qunsetenv(name.toLocal8Bit().constData());
}
