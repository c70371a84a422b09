#ifndef VELORIX_UTILS_TEXT_NUMERICLOCALE_H
#define VELORIX_UTILS_TEXT_NUMERICLOCALE_H

// Files and settings hold numbers with a decimal point whatever the user's
// language. The toolkit adopts the environment's locale when the application
// object starts, which would make sscanf, strtod and printf read and write
// decimal commas; this puts numbers back to the C locale for the process.
// Call it right after the application object exists.
void UseCLocaleForNumbers();

#endif
