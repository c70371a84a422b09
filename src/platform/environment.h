#ifndef VELORIX_PLATFORM_ENVIRONMENT_H
#define VELORIX_PLATFORM_ENVIRONMENT_H

#include <QString>

// Our stand-in for the desktop's call that changes the program's own
// environment. Child processes started afterwards inherit it.
namespace Environment {

// Sets the variable to the value; false when the name is empty or holds "=".
bool SetVariable(const QString& name, const QString& value);
// Removes the variable; false for a name that cannot be a variable.
bool UnsetVariable(const QString& name);

} // namespace Environment

#endif
