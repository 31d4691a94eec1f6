/*
 * Collects the programs and VHDL files a co-simulation is built from. CosimProcessors walks the
 * system's projects and pairs source folders with file names. WriteCosimVhdl starts from the
 * synthesis list, swaps the entry of a hardware function whose file is still the recorded skeleton
 * for a model it writes, then puts the testbench at the front. Writer expands the templates and
 * writes the results, leaving the reason for a failure in the caller's error string, and the first
 * failure ends the run.
 */
#include "cosim/cosim_sources.h"

#include <sstream>

#include "core/installation.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "core/read_file.h"
#include "generate/param_trees.h"
#include "generate/user_files.h"
#include "model/function.h"
#include "model/project.h"
#include "model/system_projects.h"
#include "template/template_processor.h"

namespace kestrova {

std::vector<CosimProcessor> CosimProcessors(const CProject& root) {
    std::vector<CosimProcessor> processors;
    // The root goes in before the loop, so it is first whatever order SystemProjects returns.
    processors.push_back(
        {"root", root.c_dir + "src/", {"kestrova.c", FileNamePart(root.c_file)}});
    for (const CProject* project : SystemProjects(root)) {
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            // With c_dir "out/", a function "filter" whose onnios is nonzero gives the folder
            // "out/filter/src/" and the source "filter.c"; a subsystem is passed over.
            if (f->onnios != 0 && !f->IsSubsystem()) {
                processors.push_back({f->fname, project->c_dir + f->fname + "/src/", {f->fname + ".c"}});
            }
        }
        // The root already has its entry, and a project without a name would give a bare ".c", so
        // both are left out here.
        if (project != &root && !project->projname.empty()) {
            processors.push_back({project->projname, project->c_dir + "src/",
                                  {"kestrova.c", project->projname + ".c"}});
        }
    }
    return processors;
}

namespace {

struct Writer {
    const CProject& root;
    const std::string& folder;
    TemplateProcessor processor;
    std::string& error;

    bool Write(const std::string& name, const std::string& text) {
        OutputOptions options;
        options.projectFolder = root.dir;
        const OutputResult written = WriteOutputFile(folder + name, text, options);
        if (!written.Ok()) {
            error = "cannot write " + folder + name + ": " + written.reason;
            return false;
        }
        return true;
    }

    bool Expand(const std::string& templateName, ParamNode* tree, std::string& text) {
        if (processor.Expand(FilesDir + templateName, tree, text) == 1) {
            return true;
        }
        error = "cannot expand " + templateName + ":" + processor.ErrorText();
        return false;
    }

    // The skeleton's entity with the model's architecture.
    bool WriteModel(const CFunction& function, const std::string& skeleton) {
        const size_t architecture = skeleton.find("\narchitecture skeleton of ");
        if (architecture == std::string::npos) {
            error = "the skeleton of " + function.fname + " has no architecture skeleton";
            return false;
        }
        std::unique_ptr<ParamNode> tree;
        BuildFunctionTree(function, tree);
        std::string model;
        // The match starts at the newline, so with it at index 120 the first 121 characters are
        // kept: the entity with its line end, then a blank line and the expanded model.
        return Expand("cosim/function_model.xvhd", tree.get(), model) &&
               Write(function.fname + "_model.vhd",
                     skeleton.substr(0, architecture + 1) + "\n" + model);
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        // getline cuts at the line feed alone, so a list with CRLF line ends would keep a carriage
        // return that spoils the path comparison in WriteCosimVhdl. It goes before the empty test
        // so that a blank CRLF line is dropped too.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

bool WriteCosimVhdl(const CProject& root, const std::string& folder, CosimVhdl& vhdl,
                    std::string& error) {
    Writer writer{root, folder, {}, error};
    std::string list;
    if (!ReadWholeFile(root.vhdl_dir + "files_to_synthesize.txt", list)) {
        error = "cannot read " + root.vhdl_dir + "files_to_synthesize.txt: generate the VHDL first";
        return false;
    }
    vhdl.files = Lines(list);
    const UserFileRecord record(root.vhdl_dir);
    for (const CProject* project : SystemProjects(root)) {
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->hardware != 1 || f->onnios != 0) {
                continue;
            }
            const std::string path = root.functions_dir + f->fname + ".vhd";
            std::string text;
            if (!ReadWholeFile(path, text)) {
                error = "cannot read the hardware of " + f->fname + ", " + path;
                return false;
            }
            // A file the record does not match stays in the list under its own path and gets no
            // model.
            if (!record.WroteThere(path, text)) {
                continue;
            }
            if (!writer.WriteModel(*f, text)) {
                return false;
            }
            vhdl.models.push_back(f->fname);
            // The match is on the whole path, and the model takes over the same position, which
            // keeps the order of the synthesis list.
            for (std::string& file : vhdl.files) {
                if (file == path) {
                    file = folder + f->fname + "_model.vhd";
                }
            }
        }
    }
    std::unique_ptr<ParamNode> system = BuildSystemTree(root);
    std::string testbench;
    if (!writer.Expand("cosim/cosim_tb.xvhd", system.get(), testbench) ||
        !writer.Write("cosim_tb.vhd", testbench)) {
        return false;
    }
    // The package of the channels comes before the models that use it.
    vhdl.files.insert(vhdl.files.begin(), folder + "cosim_tb.vhd");
    return true;
}

}  // namespace kestrova
