#pragma once
// A header of shp/ that includes one of document/, which shp/ does not depend on: the include
// check must refuse it.
#include "base/Rect.h"
#include "document/EditHistory.h"
