/*
 * Sets up a frame that creates a CBuilderData with itself as argument.
 */
#include "graphics/fragmentviewbox.h"

#include "dialogs/builderdata.h"

CFragmentViewBox::CFragmentViewBox(QWidget* parent, const char* name)
    : QFrame(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    m_BuilderData = new CBuilderData(this);
}
