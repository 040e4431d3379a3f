#pragma once
// CObStack: a stack of objects on a list, the head being the top. It owns what it holds:
// whatever is still on it when it is destroyed is deleted.
#include "core/ObList.h"

class CObStack : public CObList {
public:
    CObStack() = default;
    ~CObStack() override;
    CObStack(const CObStack&) = delete;
    CObStack& operator=(const CObStack&) = delete;

    // Removes and returns the top object (the caller owns it now); null when empty.
    virtual CObject* Pop();
    // Puts the object on top; the stack owns it until it is popped.
    virtual void Push(CObject* object);
};
