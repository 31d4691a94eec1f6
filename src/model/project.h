#pragma once

#include <string>

#include "core/geometry.h"
#include "model/obj.h"

namespace kestrova {

class CFunction;

// The software of one processor: "root" for the main processor, or the sub-project of a slave.
class CProject : public CObj {
  public:
    CProject();
    ~CProject() override;
    ObjKind Kind() const override { return ObjKind::kProject; }

    int HitTest(int x, int y) override;
    void Draw(DrawingSurface& surface, int mode) override;

    // Places the box with its top-left corner at (x, y), lists the software functions in it and
    // returns the box, which reaches 10 above y.
    Rect Layout(DrawingSurface& surface, int x, int y);

    int AddFunction(CFunction* function);
    int RemoveFunction(CFunction* function);
    int IsRoot() const { return projname == "root"; }
    int IsEmpty() const { return functions == nullptr; }

    std::string version = "1.0";
    std::string vhdl_dir;
    std::string c_dir;
    std::string c_file;
    std::string src_file;
    std::string dir;
    std::string quartus_dir;
    std::string functions_dir;
    std::string projname;
    int nbfunction = 0;
    int nb2 = 0;
    CFunction* functions = nullptr;
    int sharedram = 0;
    CProject* prevproject = nullptr;
    CProject* nextproject = nullptr;
    CProject* parent = nullptr;
    Rect rect;
};

// Every live project, newest first, linked through prevproject and nextproject.
class ProjectRegistry {
  public:
    CProject* First() const { return head_; }

  private:
    friend class CProject;
    CProject* head_ = nullptr;
};

extern ProjectRegistry ProjectList;

}  // namespace kestrova
