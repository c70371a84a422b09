// The main window's parts that serve the builder.

#include "main/window/appwindow.h"

#include "graphics/widgets/fragmentviewbox.h"
#include "main/actions/builderaction.h"

CBuilderData* AppWindow::BuilderData() const
{
    return m_FragmentBox ? m_FragmentBox->BuilderData() : nullptr;
}
