#pragma once

#include "guitestenvironment.h"

// The shared test environment with the kit's translation layer installed and
// English chosen, as the programs run it; a test may switch the language and
// switches back.
class TranslatedTestEnvironment : public GuiTestEnvironment {
public:
    using GuiTestEnvironment::GuiTestEnvironment;

protected:
    void afterApplication() override;
};
