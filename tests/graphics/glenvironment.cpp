// Releases the program-wide GL resources once every test of the program has
// run, as the application's clean-up does at exit.

#include "graphics/glviewwidget.h"

#include <gtest/gtest.h>

namespace {

class GLResources : public ::testing::Environment
{
public:
    void TearDown() override
    {
        CGLViewWidget::DeleteSharedDefaults();
        RGLWidget::CleanUp();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GLResources);

} // namespace
