/*
 * Installs the translation layer first, then sets it to language 2.
 */
#include "translatedtestenvironment.h"

#include "umxi18n.h"

void TranslatedTestEnvironment::afterApplication()
{
    umxi18n::install();
    umxi18n::setLanguage(2);
}
