// The root of every model object, and the registry of all live objects that the diagram searches
// for the object under the mouse.
#pragma once

#include <cstddef>
#include <iterator>

#include "core/drawing_surface.h"

namespace kestrova {

enum class ObjKind { kObj, kProject, kFunction, kParameter, kLink, kMemory };

class CObj {
  public:
    CObj();
    virtual ~CObj();
    CObj(const CObj&) = delete;
    CObj& operator=(const CObj&) = delete;

    virtual ObjKind Kind() const { return ObjKind::kObj; }
    bool IsKindOf(ObjKind kind) const { return Kind() == kind; }

    // Mode 1 draws the object and what hangs under it, mode 2 the object alone.
    virtual void Draw(DrawingSurface& surface, int mode);
    // Pressed at (x1, y1), released at (x2, y2) on this object; 1 when it changed.
    virtual int Click(int x1, int y1, int x2, int y2);
    virtual int HitTest(int x, int y);

    int visible = 0;

    CObj* NextObject() const { return nextObject_; }

  private:
    friend class ObjectRegistry;
    CObj* prevObject_ = nullptr;
    CObj* nextObject_ = nullptr;
};

// Every live model object, newest first. Linked through the objects themselves, both ways, so
// that an object leaves it in constant time wherever it stands.
class ObjectRegistry {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CObj*;
        using difference_type = std::ptrdiff_t;
        using pointer = CObj**;
        using reference = CObj*;

        explicit Iterator(CObj* object) : object_(object) {}
        CObj* operator*() const { return object_; }
        Iterator& operator++() {
            object_ = object_->NextObject();
            return *this;
        }
        bool operator==(const Iterator& other) const { return object_ == other.object_; }

      private:
        CObj* object_;
    };

    CObj* First() const { return head_; }
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }
    int Count() const { return count_; }

  private:
    friend class CObj;
    void Insert(CObj* object);
    void Remove(CObj* object);

    CObj* head_ = nullptr;
    int count_ = 0;
};

extern ObjectRegistry ObjectList;

}  // namespace kestrova
