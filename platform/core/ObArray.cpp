/*
 * Defines CObArray's class record, with no creation function or schema.
 */
#include "core/ObArray.h"

IMPLEMENT_DYNAMIC(CObArray, CObject)
