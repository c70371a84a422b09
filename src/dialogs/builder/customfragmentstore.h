#ifndef VELORIX_DIALOGS_BUILDER_CUSTOMFRAGMENTSTORE_H
#define VELORIX_DIALOGS_BUILDER_CUSTOMFRAGMENTSTORE_H

#include <QString>

// What the custom fragment window keeps outside itself. Every group folder of
// a library holds an order file; the lines of that file and the window's
// texts in the registry join their fields with one separator.
inline const QString CustomFragmentOrderFile = QStringLiteral("IsFragmentDir");
inline const QString CustomFragmentSeparator = QStringLiteral("_;_");
inline const QString CustomFragmentWindowGroup = QStringLiteral("Builder/Custom Fragments Window");

#endif
