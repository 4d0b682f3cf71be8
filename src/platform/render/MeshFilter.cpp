#include "platform/render/MeshFilter.h"
