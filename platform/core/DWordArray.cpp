/*
 * Pairs IMPLEMENT_DYNAMIC with the header's DECLARE_DYNAMIC; the array itself is inherited.
 */
#include "core/DWordArray.h"

IMPLEMENT_DYNAMIC(CDWordArray, CObject)
