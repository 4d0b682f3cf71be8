#include "platform/render/Light.h"
