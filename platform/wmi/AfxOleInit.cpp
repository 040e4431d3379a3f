/*
 * Turns CoInitialize's result into TRUE, with S_FALSE counting as success.
 */
#include "wmi/AfxOleInit.h"

#include "wmi/Com.h"

BOOL AfxOleInit() { return SUCCEEDED(CoInitialize(nullptr)) ? TRUE : FALSE; }
