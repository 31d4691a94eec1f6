#pragma once

#include <string>
#include <vector>

#include "core/geometry.h"
#include "model/link.h"
#include "model/obj.h"

namespace kestrova {

class CParameter;
class CProject;

// One function of the user's C program with its placement:
//   hardware 0            software of the processor of the project that holds it
//   hardware 1, onnios 0  a hardware block
//   hardware 1, onnios 1  a slave processor; the functions placed onto it are in subproject
class CFunction : public CObj {
  public:
    CFunction();
    ~CFunction() override;
    ObjKind Kind() const override { return ObjKind::kFunction; }

    int Click(int x1, int y1, int x2, int y2) override;
    int HitTest(int x, int y) override;
    void Draw(DrawingSurface& surface, int mode) override;

    // For a function outside its processor: places its box at (x, y), its parameters to the
    // right and, for a slave, the hardware blocks it uses below them; returns what all of it
    // covers.
    Rect Layout(DrawingSurface& surface, int x, int y);

    int Detach();
    int IsSubsystem() const;
    int Contains(const CFunction* other) const;
    int MakeHardware();
    void DropOnto(CFunction* dragged);

    // Appends a parameter at the end of the list and takes ownership of it.
    void AppendParameter(CParameter* parameter);

    std::string fname;
    int number = 1;
    CParameter* parameters = nullptr;
    int fplace = 0;
    int nbparameter = 0;
    int hardware = 0;
    int onnios = 0;
    CProject* subproject = nullptr;
    CFunction* next = nullptr;
    int sharedram = 0;
    CProject* project = nullptr;
    Rect rect;
    CLink link{3};

    // Found in the user's C program whenever it is read, never saved: why the function cannot
    // run outside its processor at all, or on a slave processor; and the file-scope variables it
    // uses, itself or through the functions it calls, which nothing outside its processor reaches.
    std::vector<std::string> outside_obstacles;
    std::vector<std::string> slave_obstacles;
    std::vector<std::string> file_variables;
    // The log's warning about file_variables, and the same said as a sentence; empty when there
    // are none.
    std::string FileVariablesWarning() const;
    std::string FileVariablesSentence() const;
    // What the last co-simulation measured of its calls, as its box shows it; never saved.
    std::string profile;

  private:
    void DropOntoSoftware(CFunction* dragged);
    void DropOntoSlave(CFunction* dragged);
    void DeleteSubproject();
};

}  // namespace kestrova
