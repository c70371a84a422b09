// The main window's parts that serve the builder.

#include "main/appwindow.h"

#include "graphics/fragmentviewbox.h"

CBuilderData* AppWindow::BuilderData() const
{
    return m_FragmentBox ? m_FragmentBox->BuilderData() : nullptr;
}
