#include "classic_menus/carSelection.h"
