// Template expansion from the command line, for template authors: one Run of a template against a
// parameter tree of a project, and the tree itself as the template sees it.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "batch/command.h"
#include "core/core.h"
#include "document/document.h"
#include "generate/param_trees.h"
#include "model/model.h"
#include "template/template.h"

namespace kestrova::batch {

const char* const kExpandUsage =
    "kestrova-batch --expand TEMPLATE --tree KIND --out OUTPUT [--delimiters braces|percent]\n"
    "               PROJECT.kpr\n"
    "    Expands TEMPLATE into OUTPUT against a parameter tree of the project, as the generators\n"
    "    do (the earlier OUTPUT is kept as OUTPUT_old). KIND is function:NAME, project:NAME (a\n"
    "    processor's project by its projname, root for the main one), system, processor:NAME,\n"
    "    mux:NB:SIZE or projectmux:NAME. The project, system, processor and projectmux trees are\n"
    "    built after the project's directories are prepared, as the generators do. The\n"
    "    delimiters are { } for .xvhd templates and %{ %} for .xtcl, .xtxt, .xc and .xh ones\n"
    "    unless --delimiters says otherwise. On failure the template engine's error goes to\n"
    "    standard error and the exit code is 4.\n";

const char* const kPrintTreeUsage =
    "kestrova-batch --print-tree KIND PROJECT.kpr\n"
    "    Prints the parameter tree KIND (as for --expand) as a template sees it: one name a\n"
    "    line, \"name = value\" for a named value, a group's members indented below it.\n";

namespace {

// One parsed KIND argument. The name stays empty for system and mux, and the two numbers are set
// only for mux.
struct TreeKind {
    std::string kind;  // function, project, system, processor, mux, projectmux
    std::string name;
    int nb = 0;
    int size = 0;
};

// Accepts digits only, so signs and spaces are refused, while "007" gives 7. The limit of nine
// digits keeps the largest value, 999999999, within a 32-bit int, so atoi cannot overflow. On
// failure value is left as it was.
bool ParseInteger(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

// "function:NAME" and the like; false for anything else.
bool ParseTreeKind(const std::string& text, TreeKind& kind) {
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the kind.
    kind.kind = text.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    if (kind.kind == "system") {
        // This kind takes no name, so "system:" is refused as well as "system:x".
        return colon == std::string::npos;
    }
    if (kind.kind == "mux") {
        // For "mux:4:32" the rest is "4:32", which splits into nb 4 and size 32. "mux:4" fails for
        // want of a second colon, and "mux:4:32:1" fails because "32:1" is not all digits.
        const size_t second = rest.find(':');
        return second != std::string::npos && ParseInteger(rest.substr(0, second), kind.nb) &&
               ParseInteger(rest.substr(second + 1), kind.size);
    }
    // Only the first colon separates, so a later one stays part of the name. The fields are filled
    // before the kind is checked and mean nothing when the result is false.
    kind.name = rest;
    return !rest.empty() && (kind.kind == "function" || kind.kind == "project" ||
                             kind.kind == "processor" || kind.kind == "projectmux");
}

// Searches depth first, going through a function's sub-project before the next function in the
// list. If two processors have a function of the same name, the first one met in that order is
// returned.
CFunction* FindFunction(CProject& project, const std::string& name) {
    for (CFunction* f = project.functions; f != nullptr; f = f->next) {
        if (f->fname == name) {
            return f;
        }
        if (f->subproject != nullptr) {
            if (CFunction* found = FindFunction(*f->subproject, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Walks the global ProjectList instead of the tree under the root, and compares projname.
// BuildTree therefore calls it only after the directories are prepared, when the slaves' projects
// have their names.
CProject* FindProject(const std::string& name) {
    for (CProject* p = ProjectList.First(); p != nullptr; p = p->nextproject) {
        if (p->projname == name) {
            return p;
        }
    }
    return nullptr;
}

// The tree of the kind for the open project; none after a message on standard error.
std::unique_ptr<ParamNode> BuildTree(const TreeKind& kind, CProject& root) {
    std::unique_ptr<ParamNode> tree;
    // This tree depends on the two numbers alone, so it is built before any preparation of the
    // project.
    if (kind.kind == "mux") {
        return BuildMuxTree(kind.nb, kind.size);
    }
    if (kind.kind == "function") {
        // The function tree needs only the sub-projects prepared, not the directories as the kinds
        // further down do.
        PrepareSubprojects(root);
        CFunction* function = FindFunction(root, kind.name);
        if (function == nullptr) {
            std::fprintf(stderr, "kestrova-batch: the project has no function named %s\n",
                         kind.name.c_str());
            return nullptr;
        }
        // This builder hands its tree back through the second argument, unlike those whose result
        // is returned directly.
        BuildFunctionTree(*function, tree);
        return tree;
    }
    // Has to come before FindProject, which would otherwise look for names the sub-projects may
    // not have yet.
    PrepareProjectDirectories(root);
    if (kind.kind == "system") {
        return BuildSystemTree(root);
    }
    CProject* project = FindProject(kind.name);
    if (project == nullptr) {
        std::fprintf(stderr, "kestrova-batch: the project has no processor named %s\n",
                     kind.name.c_str());
        return nullptr;
    }
    if (kind.kind == "processor") {
        return BuildProcessorTree(*project);
    }
    if (kind.kind == "projectmux") {
        return BuildProjectMuxTree(*project);
    }
    // Only the kind "project" can get here: ParseTreeKind refuses unknown kinds, and the others
    // have returned above.
    BuildProjectTree(*project, tree);
    return tree;
}

// Picks the delimiters when the user names none. The comparison is exact, so an extension in
// capitals, or one not listed, falls to the braces.
bool IsPercentTemplate(const std::string& path) {
    const std::string extension = ExtensionOf(path);
    return extension == "xtcl" || extension == "xtxt" || extension == "xc" || extension == "xh";
}

// Opens the project and builds the tree, then hands it on; the exit code.
int WithTree(const std::string& kindText, const std::string& file,
             const std::function<int(ParamNode*)>& use) {
    TreeKind kind;
    // The kind is checked before the session starts, so a mistyped one gives kExitUsage without a
    // file being opened.
    if (!ParseTreeKind(kindText, kind)) {
        return UsageError("unknown tree " + kindText +
                          " (function:NAME, project:NAME, system, processor:NAME, mux:NB:SIZE "
                          "or projectmux:NAME)");
    }
    if (const int code = StartSession(); code != kExitOk) {
        return code;
    }
    CKestrova2Doc document;
    if (!document.OpenFile(file)) {
        return kExitOpenFailed;
    }
    // The tree is declared after the document and so is destroyed before it. Both stay alive while
    // the callback runs.
    std::unique_ptr<ParamNode> tree = BuildTree(kind, *document.project);
    if (tree == nullptr) {
        return kExitFailed;
    }
    // The callback borrows the tree: it must neither delete the pointer nor keep it after it
    // returns.
    return use(tree.get());
}

}  // namespace

// Takes all its options out first, then checks them, and leaves opening the project to WithTree.
// The template itself is expanded in the callback, once the tree exists.
int RunExpand(Arguments& arguments) {
    const std::optional<std::string> templatePath = arguments.TakeValue("--expand");
    const std::optional<std::string> kind = arguments.TakeValue("--tree");
    const std::optional<std::string> output = arguments.TakeValue("--out");
    const std::optional<std::string> delimiters = arguments.TakeValue("--delimiters");
    const std::optional<std::string> file = arguments.TakeFile();
    // A --expand without its value leaves templatePath empty and the error text in arguments, as a
    // missing file does.
    if (!file || !templatePath) {
        return UsageError(arguments.Error());
    }
    if (!kind || !output) {
        return UsageError("--expand needs --tree KIND and --out OUTPUT");
    }
    if (delimiters && *delimiters != "braces" && *delimiters != "percent") {
        return UsageError("--delimiters takes braces or percent, not " + *delimiters);
    }
    // An explicit --delimiters wins over the extension: "percent" applies even to a .xvhd
    // template. The value was checked above, so anything but "percent" means braces here.
    const bool percent = delimiters ? *delimiters == "percent" : IsPercentTemplate(*templatePath);
    return WithTree(*kind, *file, [&](ParamNode* tree) {
        TemplateProcessor processor;
        // Braces need no call, as they are what the processor starts with. The two delimiters are
        // changed as a pair, or an opening "%{" would wait for the wrong end.
        if (percent) {
            processor.SetOpenDelimiter("%{");
            processor.SetCloseDelimiter("%}");
        }
        // Both paths are made absolute, so they are resolved against the directory the command was
        // started in. The engine's own text is the only message on failure.
        if (!processor.Run(MakeAbsolute(*output), MakeAbsolute(*templatePath), tree)) {
            std::fprintf(stderr, "%s\n", processor.ErrorText().c_str());
            return static_cast<int>(kExitFailed);
        }
        return static_cast<int>(kExitOk);
    });
}

// Shares WithTree with RunExpand, so a KIND is read, prepared for and refused in the same way, and
// the tree printed is built just as the one a template would get.
int RunPrintTree(Arguments& arguments) {
    const std::optional<std::string> kind = arguments.TakeValue("--print-tree");
    const std::optional<std::string> file = arguments.TakeFile();
    if (!file || !kind) {
        return UsageError(arguments.Error());
    }
    return WithTree(*kind, *file, [](ParamNode* tree) {
        std::fputs(DescribeTree(tree).c_str(), stdout);
        return static_cast<int>(kExitOk);
    });
}

}  // namespace kestrova::batch
