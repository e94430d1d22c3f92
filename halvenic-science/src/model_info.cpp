// The model's constants live in the header; this unit anchors the library
// until the model's data and procedures arrive.
#include "hvnc/model_info.h"
