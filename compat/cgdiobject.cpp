/*
 * Defines the virtual destructor, so deleting through a base pointer destroys the derived object.
 */
#include "cgdiobject.h"

CGdiObject::~CGdiObject() = default;
