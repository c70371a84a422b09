// Releases the program-wide GL resources once every test of a program that
// draws has run, as the application's clean-up does at exit.

#include "graphics/view/glviewwidget.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

class GLResources : public ::testing::Environment
{
public:
    // The GL loader unloads the software driver when its last screen goes,
    // so the driver's once-per-process allocations would be reported from
    // an unknown module that no leak suppression can name. Kept mapped, they
    // stay attributed to the driver.
    void SetUp() override
    {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
            if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL))
                break;
        }
    }

    void TearDown() override
    {
        CGLViewWidget::DeleteSharedDefaults();
        RGLWidget::CleanUp();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GLResources);

} // namespace
