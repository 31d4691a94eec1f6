#include "model/project_file.h"

#include <climits>
#include <string>

#include "core/prompts.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"

namespace kestrova {

namespace {

std::string ForwardSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

void AppendFunction(ListBuilder& project, const CFunction& function);

void AppendParameter(ListBuilder& function, const CParameter& parameter) {
    ListBuilder list(function.Append(ListNode::MakeList()));
    list.AppendAtom("parameter");
    list.AppendKeyValue("pname", parameter.pname);
    list.AppendKeyValue("size", parameter.size);
    list.AppendKeyValue("dir", parameter.link.dir);
    list.AppendKeyValue("addr", parameter.byvalue == 0 ? 1 : 0);
    list.AppendKeyValue("asterix", parameter.asterix);
    list.AppendKeyValue("pplace", parameter.pplace);
}

void FillProjectList(ListBuilder& list, const CProject& project) {
    list.AppendAtom("project");
    list.AppendKeyValue("version", project.version);
    list.AppendKeyValue("c_file", project.c_file);
    list.AppendKeyValue("dir", project.dir);
    list.AppendKeyValue("vhdl_dir", ForwardSlashes(project.vhdl_dir));
    list.AppendKeyValue("sharedram", project.sharedram);
    list.AppendKeyValue("projname", project.projname);
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        AppendFunction(list, *f);
    }
}

void AppendFunction(ListBuilder& project, const CFunction& function) {
    ListBuilder list(project.Append(ListNode::MakeList()));
    const bool subsystem = function.IsSubsystem();
    list.AppendAtom("function");
    list.AppendKeyValue("fname", function.fname);
    list.AppendKeyValue("number", function.number);
    list.AppendKeyValue("fplace", function.fplace);
    list.AppendKeyValue("hardware", function.hardware);
    list.AppendKeyValue("onnios", function.onnios);
    list.AppendKeyValue("subsystem", subsystem ? 1 : 0);
    list.AppendKeyValue("sharedram", function.sharedram);
    if (subsystem) {
        ListBuilder sub(list.Append(ListNode::MakeList()));
        FillProjectList(sub, *function.subproject);
    }
    list.AppendKeyValue("nbparameter", function.nbparameter);
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        AppendParameter(list, *p);
    }
}

// The decimal integer at the start of the atom, with an optional "-"; 0 without digits.
// Values beyond 32 bits saturate rather than wrap.
int ParseNumber(const std::string& text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

// Reads a required key's value; shows "Missing <name>" when it is not there.
class KeyReader {
  public:
    explicit KeyReader(const ListNode& list) : list_(list) {}

    bool Text(const char* key, std::string& value, const char* shownName = nullptr) {
        const std::string* found = FindKeyValue(list_, key);
        if (found == nullptr) {
            ShowWarning(std::string("Missing ") + (shownName != nullptr ? shownName : key));
            return false;
        }
        value = *found;
        return true;
    }

    bool Number(const char* key, int& value, const char* shownName = nullptr) {
        std::string text;
        if (!Text(key, text, shownName)) {
            return false;
        }
        value = ParseNumber(text);
        return true;
    }

    bool Name(const char* key, std::string& value, bool emptyAllowed) {
        if (!Text(key, value)) {
            return false;
        }
        return CheckName(key, value, emptyAllowed);
    }

    bool OptionalName(const char* key, std::string& value) {
        if (const std::string* found = FindKeyValue(list_, key)) {
            value = *found;
            return CheckName(key, value, true);
        }
        return true;
    }

  private:
    static bool CheckName(const char* key, const std::string& value, bool emptyAllowed) {
        if ((emptyAllowed && value.empty()) || IsCIdentifier(value)) {
            return true;
        }
        ShowWarning(std::string("Invalid ") + key);
        return false;
    }

    const ListNode& list_;
};

// Reads each element headed by the atom into a new object and hands it over; a failed read
// stops at once and deletes the half-read object.
template <class Object, class Read, class HandOver>
int ReadEach(const ListNode& list, const char* head, Read read, HandOver handOver) {
    for (const ListNode* e = list.child.get(); e != nullptr; e = e->next.get()) {
        if (!IsHeadedBy(*e, head)) {
            continue;
        }
        auto object = std::make_unique<Object>();
        if (!read(*e, *object)) {
            return 0;
        }
        handOver(object.release());
    }
    return 1;
}

int ReadParameter(const ListNode& list, CParameter& parameter) {
    if (!IsHeadedBy(list, "parameter")) {
        return 0;
    }
    KeyReader keys(list);
    int addr = 0;
    // A parameter name reaches C and VHDL text: an identifier, or none for an unnamed parameter.
    if (!keys.Name("pname", parameter.pname, true) || !keys.Number("size", parameter.size) ||
        !keys.Number("dir", parameter.link.dir, "pdir") || !keys.Number("addr", addr) ||
        !keys.Number("asterix", parameter.asterix) || !keys.Number("pplace", parameter.pplace)) {
        return 0;
    }
    parameter.byvalue = addr == 0 ? 1 : 0;
    parameter.link.editable = parameter.asterix;
    return 1;
}

int ReadSubproject(const ListNode& list, CFunction& function) {
    if (function.subproject == nullptr) {
        // Only slave processors have sub-projects; a hand-made file may say otherwise.
        ShowWarning("Invalid subsystem: only a function with onnios 1 can hold a subproject");
        return 0;
    }
    const ListNode* element = FindKeyElement(list, "project");
    if (element == nullptr) {
        ShowWarning("Missing subproject");
        return 0;
    }
    return ReadProject(*element, *function.subproject);
}

int ReadFunction(const ListNode& list, CFunction& function) {
    if (!IsHeadedBy(list, "function")) {
        return 0;
    }
    KeyReader keys(list);
    int subsystem = 0;
    if (!keys.Name("fname", function.fname, false) || !keys.Number("fplace", function.fplace) ||
        !keys.Number("number", function.number) || !keys.Number("hardware", function.hardware) ||
        !keys.Number("onnios", function.onnios) || !keys.Number("subsystem", subsystem) ||
        !keys.Number("sharedram", function.sharedram) ||
        !keys.Number("nbparameter", function.nbparameter)) {
        return 0;
    }
    if (function.onnios != 0) {
        function.subproject = new CProject;
    }
    if (subsystem != 0 && !ReadSubproject(list, function)) {
        return 0;
    }
    return ReadEach<CParameter>(list, "parameter", ReadParameter,
                                [&](CParameter* p) { function.AppendParameter(p); });
}

}  // namespace

bool IsCIdentifier(const std::string& text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) {
        return false;
    }
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

std::unique_ptr<ListNode> BuildProjectList(const CProject& project) {
    std::unique_ptr<ListNode> list = ListNode::MakeList();
    ListBuilder builder(*list);
    FillProjectList(builder, project);
    return list;
}

int ReadProject(const ListNode& list, CProject& project) {
    if (!IsHeadedBy(list, "project")) {
        return 0;
    }
    KeyReader keys(list);
    if (!keys.Text("version", project.version) || !keys.Text("c_file", project.c_file) ||
        !keys.Text("dir", project.dir)) {
        return 0;
    }
    if (const std::string* vhdlDir = FindKeyValue(list, "vhdl_dir")) {
        project.vhdl_dir = *vhdlDir;
    }
    if (!keys.Number("sharedram", project.sharedram) ||
        !keys.OptionalName("projname", project.projname)) {
        return 0;
    }
    project.nbfunction = 0;
    return ReadEach<CFunction>(list, "function", ReadFunction,
                               [&](CFunction* f) { project.AddFunction(f); });
}

}  // namespace kestrova
