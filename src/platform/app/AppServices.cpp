#include "platform/app/AppServices.h"
namespace eng {}
