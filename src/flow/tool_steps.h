// The tool steps of the Tools menu after generation: compile every processor's program, synthesize
// the system, place and route it, and run it on the board. Each takes the root project after the
// tool command's common steps and reports for itself (message boxes, banners in the log).
#pragma once

#include <string>

namespace kestrova {

class CProject;
class SerialLink;

// Writes c_dir/compile_script and runs it with bash, waiting; 1 when every program compiled.
int Compile(CProject& root);

// Starts spectrum on the synthesis script in the background, in the VHDL folder; 1 when it
// started. The log says when it started and, later, how it ended.
int Synthesize(CProject& root);

// Copies the netlists into the place-and-route project and starts quartus_cmd in the background,
// in the Quartus folder; 1 when every netlist was there and the tool started.
int PlaceAndRoute(CProject& root);

// Sends every slave processor's S-records over the link, depth first, then starts nios-run on the
// main program in the background; 0 when a slave program could not be sent or nios-run could not
// be started.
int ExecuteOnBoard(CProject& root, SerialLink& link);

// The steps in the order of the Tools menu, for what each needs from the ones before it.
enum class ToolStep { kGenerateVhdl, kGenerateC, kCompile, kSynthesize, kPlaceAndRoute, kRun };

// What the step needs that an earlier step leaves and that is not there yet, as a hint for the
// user («Synthesize first: the netlist vhdl_dir/system.edf is not there yet»); empty when the step
// has what it needs. Reads only the file system, from the project's folder.
std::string MissingForStep(ToolStep step, const CProject& root);

// Opens a file with the desktop's default application and waits for the opener to return; false
// when it could not be started. No shell is involved.
bool OpenWithDefaultViewer(const std::string& path);

// After a failed tool: «<aborted> <question>» asked, and the log or report opened with the
// desktop's default application when the answer is yes. A report the tool did not write is not
// offered: «<aborted> The tool wrote no <path>.» says so instead.
void OfferToolReport(const std::string& aborted, const std::string& question,
                     const std::string& path);

}  // namespace kestrova
