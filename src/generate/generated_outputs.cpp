#include "generate/generated_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/installation.h"
#include "core/paths.h"
#include "core/temporary_file.h"
#include "core/message_log.h"
#include "core/read_file.h"
#include "generate/vhdl_ports.h"
#include "model/project.h"
#include "template/template_processor.h"

namespace kestrova {

namespace {

// One write per line: a log that goes to a file or a pipe gets one system call, not three.
void LogGenerating(const std::string& output) { Log.WriteText("\nGenerating " + output + "...\n"); }

}  // namespace

void UsePercentDelimiters(TemplateProcessor& processor) {
    processor.SetOpenDelimiter("%{");
    processor.SetCloseDelimiter("%}");
}

// Compacts the text in place: kept never passes i, so no character is overwritten before it is
// read. "a\r\nb" becomes "a\nb"; a carriage return at the end or before any other character stays,
// so "\r\r\n" becomes "\r\n".
void ToLineFeeds(std::string& text) {
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
}

// Keeps a reference to the caller's flag, so that int must outlive this object. The options set
// here are the defaults that Write and SaveRecord copy and adjust.
GeneratedOutputs::GeneratedOutputs(const CProject& root, int& failed)
    : failed_(failed), record_(root.vhdl_dir) {
    options_.projectFolder = root.dir;
    options_.keepBackup = true;
}

// One write, so that the batch tool finds the message whole.
void GeneratedOutputs::Fail(const std::string& path, const std::string& reason) {
    Log.WriteText("\nError: File " + path + " not created: " + reason + "\n");
    failed_ = 1;
}

// Reports the processor's own error text instead of going through Fail, so it has to set the flag
// itself. Line ends are settled here, before GenerateForUser compares the text with a file or the
// record.
bool GeneratedOutputs::Expand(TemplateProcessor& processor, const std::string& templateName,
                              ParamNode* tree, std::string& text) {
    if (processor.Expand(FilesDir + templateName, tree, text)) {
        ToLineFeeds(text);
        return true;
    }
    Log.WriteText(processor.ErrorText());
    failed_ = 1;
    return false;
}

// Remembers the file by device and inode, so another spelling of the path or a hard link is still
// recognised in Write. stat follows links, so the file behind a link is what gets protected; a
// path that cannot be read adds nothing.
void GeneratedOutputs::Protect(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        protected_.insert({status.st_dev, status.st_ino});
    }
}

// False also covers a path already done in this run, where Generate would answer true.
bool GeneratedOutputs::WriteMade(const std::string& path, std::string_view bytes,
                                 const std::string& origin) {
    return FirstTimeInRun(path, origin) && Write(path, bytes);
}

bool GeneratedOutputs::Write(const std::string& path, std::string_view bytes, bool keepBackup) {
    // Only the entry itself counts: a link that points at a protected file is replaced, not the
    // file it points at.
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        protected_.count({status.st_dev, status.st_ino}) != 0) {
        Fail(path, "it is one of your C sources, which Kestrova never writes");
        return false;
    }
    // A copy, so that the choice about the backup holds for this write alone.
    OutputOptions options = options_;
    options.keepBackup = keepBackup;
    const OutputResult result = WriteOutputFile(path, bytes, options);
    if (!result.Ok()) {
        Fail(path, result.reason);
    }
    return result.Ok();
}

// The first call for a path stores its origin and gives true. A repeat from the same origin gives
// false quietly; one from another origin gives false and fails, and the first origin stays. The
// path is entered before anything is written, so a failed output is not tried again in the run.
// Paths are compared as text.
bool GeneratedOutputs::FirstTimeInRun(const std::string& path, const std::string& origin) {
    const auto [done, first] = done_.emplace(path, origin);
    if (!first && done->second != origin) {
        Fail(path, "two different files would go there in one run, from " + done->second +
                       " and from " + origin);
    }
    return first;
}

// A path already done gives true even if its origin clashed: that failure shows in the flag, not
// in the result.
bool GeneratedOutputs::Generate(TemplateProcessor& processor, const std::string& templateName,
                                const std::string& output, ParamNode* tree) {
    if (!FirstTimeInRun(output, templateName)) {
        return true;
    }
    LogGenerating(output);
    std::string text;
    return Expand(processor, templateName, tree, text) && Write(output, text);
}

// Sorts the output into one of three ends: queued when absent or still as generated earlier,
// settled in the record when already identical, or handed to KeepUserFile when edited or
// read-only. True therefore does not mean that the file has been written.
bool GeneratedOutputs::GenerateForUser(TemplateProcessor& processor,
                                       const std::string& templateName, const std::string& output,
                                       ParamNode* tree, UserFile kind) {
    if (!FirstTimeInRun(output, templateName)) {
        return true;
    }
    LogGenerating(output);
    std::string generated;
    if (!Expand(processor, templateName, tree, generated)) {
        return false;
    }
    // A killed run's leftovers go even when nothing needs writing here.
    SweepStaleTemporaries(DirectoryPart(output));
    struct stat status {};
    // lstat makes a dangling link count as present, so it is not taken for an absent file.
    if (::lstat(output.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        userWrites_.push_back({output, std::move(generated)});
        return true;
    }
    std::string current;
    if (!ReadWholeFile(output, current)) {
        Fail(output, "the file there cannot be read: " + SystemError(errno));
        return false;
    }
    // Nothing to write, but the record still has to learn that this text is the one in place.
    if (current == generated) {
        record_.Settle(output, generated);
        return true;
    }
    // The copy is for comparison only; the record is asked about the exact bytes on disk. With
    // "a\r\nb" there and "a\nb" generated, the two match and the file may be replaced.
    std::string currentWithLineFeeds = current;
    ToLineFeeds(currentWithLineFeeds);
    // What an earlier version wrote with CR LF line ends is still Kestrova's own text.
    const bool stillOurs = S_ISREG(status.st_mode) && (record_.WroteThere(output, current) ||
                                                       currentWithLineFeeds == generated);
    // A symbolic link is not a regular file, so it ends here as the user's, whatever text it leads
    // to.
    if (!stillOurs) {
        return KeepUserFile(output, current, generated, kind);
    }
    if (IsReadOnly(output, status)) {
        // The user's way of saying "leave it": kept as a file of the user's is.
        Log.WriteText(output + " is read-only: kept as it is.\n");
        return KeepUserFile(output, current, generated, kind);
    }
    userWrites_.push_back({output, std::move(generated)});
    return true;
}

// The record learns each new text before it is written and forgets the old one only after: a
// run killed in between leaves files whose text the record knows either way.
void GeneratedOutputs::WriteUserFiles() {
    for (const auto& [path, text] : userWrites_) {
        record_.Expect(path, text);
    }
    // The record must be on disk before the first file is: otherwise a run killed between the two
    // would leave text that the next run takes for the user's edit.
    SaveRecord();
    for (const auto& [path, text] : userWrites_) {
        // Only a successful write is settled; after a failure the record is not told that the new
        // text is in place.
        if (Write(path, text)) {
            record_.Settle(path, text);
        }
    }
    userWrites_.clear();
}

// A failure here only warns and leaves the run's flag alone. The record is saved without an "_old"
// copy.
void GeneratedOutputs::SaveRecord() {
    OutputOptions options = options_;
    options.keepBackup = false;
    std::string reason;
    if (!record_.Save(options, reason)) {
        Log.WriteText("WARNING:  the record of your own files could not be written: " + reason +
                      "\n");
    }
}

// The user's own file stays. What Kestrova would write now goes beside it when the user's file
// no longer fits: a hardware file whose ports differ, settings whose generated text has changed.
bool GeneratedOutputs::KeepUserFile(const std::string& output, const std::string& current,
                                    const std::string& generated, UserFile kind) {
    const std::string beside = output + ".new";
    bool fits = false;
    if (kind == UserFile::kHardware) {
        // Text from which no ports can be read never fits, so the user gets the new skeleton to
        // compare with.
        const std::optional<std::string> ports = EntityPorts(current);
        fits = ports && ports == EntityPorts(generated);
    } else {
        // Fits when the record already knows the generated text for this path, meaning that only
        // the user's side has changed.
        fits = record_.WroteThere(output, generated);
    }
    if (fits) {
        Log.WriteText("Your own " + output + " is kept.\n");
        return true;
    }
    if (!Write(beside, generated, false)) {
        return false;
    }
    if (kind == UserFile::kHardware) {
        // Entered only after the ".new" file is written, so each path in the set has its skeleton
        // beside it.
        outdatedHardware_.insert(output);
        Log.WriteText("WARNING:  your own " + output +
                      " is kept, but its ports no longer match the function's interface: update "
                      "them as in the new skeleton " +
                      beside + "\n");
    } else {
        Log.WriteText("Your own " + output + " is kept; what Kestrova would write now is in " +
                      beside + ".\n");
    }
    return true;
}

// The source path serves as the origin, so two different files copied to one place are reported as
// a clash.
bool GeneratedOutputs::Copy(const std::string& from, const std::string& to) {
    if (!FirstTimeInRun(to, from)) {
        return true;
    }
    if (!CopyFileReported(from, to, options_.projectFolder)) {
        failed_ = 1;
        return false;
    }
    return true;
}

// The second save stores what was settled since the first, both by the writes and by
// GenerateForUser for files that already matched.
void GeneratedOutputs::Finish() {
    WriteUserFiles();
    SaveRecord();
}

}  // namespace kestrova
