#pragma once
// The colour picker: the index under the pointer becomes the colour of the button pressed. It
// changes no pixel and makes no step.
#include <memory>

#include "document/tools/Tool.h"

std::unique_ptr<TEditTool> MakeColourPickerTool();
