#include "stepchild.h"
