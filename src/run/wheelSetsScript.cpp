#include "run/wheelSetsScript.h"
