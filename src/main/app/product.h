#ifndef VELORIX_MAIN_APP_PRODUCT_H
#define VELORIX_MAIN_APP_PRODUCT_H

#include <QString>

// The product's names and versions, which name the settings keys, the
// window caption and the single running instance.
QString ProductName();         // "Velorix"
QString ProductMajorVersion(); // "5"
QString ProductVersion();      // "5.0"
QString ProductFullVersion();  // "5.0.9"

// "Velorix 5.0.9"
QString ProductFullVersionString();
// "Velorix 5.0"
QString AppNameAndVersion();

#endif
