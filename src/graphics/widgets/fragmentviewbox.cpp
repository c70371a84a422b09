#include "graphics/widgets/fragmentviewbox.h"

#include "dialogs/builder/builderdata.h"

CFragmentViewBox::CFragmentViewBox(QWidget* parent, const char* name)
    : QFrame(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    m_BuilderData = new CBuilderData(this);
}
