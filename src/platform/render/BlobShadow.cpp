#include "platform/render/BlobShadow.h"
