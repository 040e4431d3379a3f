/*
 * Adds, removes and finally deletes objects at the list's head, newest first.
 */
#include "chart/data/ObStack.h"

CObStack::~CObStack()
{
    while (!IsEmpty())
        delete RemoveHead();
}

CObject* CObStack::Pop() { return IsEmpty() ? nullptr : RemoveHead(); }

void CObStack::Push(CObject* object) { AddHead(object); }
