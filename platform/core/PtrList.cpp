/*
 * Supplies the runtime class data that CPtrList's dynamic declaration calls for.
 */
#include "core/PtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
