#include "ride/road_manager.h"
