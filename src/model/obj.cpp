/*
 * Keeps the live model objects in one doubly linked list, which the CObj constructor and
 * destructor join and leave by themselves. The base Draw, Click and HitTest do nothing or return
 * 0, so a derived class overrides only what it needs.
 */
#include "model/obj.h"

namespace kestrova {

ObjectRegistry ObjectList;

void ObjectRegistry::Insert(CObj* object) {
    object->nextObject_ = head_;
    if (head_ != nullptr) {
        head_->prevObject_ = object;
    }
    head_ = object;
    ++count_;
}

void ObjectRegistry::Remove(CObj* object) {
    if (object->prevObject_ != nullptr) {
        object->prevObject_->nextObject_ = object->nextObject_;
    } else {
        // Without a predecessor the object is the head.
        head_ = object->nextObject_;
    }
    if (object->nextObject_ != nullptr) {
        object->nextObject_->prevObject_ = object->prevObject_;
    }
    --count_;
}

CObj::CObj() { ObjectList.Insert(this); }

CObj::~CObj() { ObjectList.Remove(this); }

void CObj::Draw(DrawingSurface&, int) {}

int CObj::Click(int, int, int, int) { return 0; }

int CObj::HitTest(int, int) { return 0; }

}  // namespace kestrova
