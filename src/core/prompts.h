// How the library asks the user something. The GUI answers with message boxes, the batch tool on
// standard error, the tests with a recorder. Installed once at start-up.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace kestrova {

class Prompts {
  public:
    virtual ~Prompts() = default;
    virtual void Message(const std::string& text) = 0;  // OK box
    // OK box with the warning icon: something the user asked for did not happen. Said as a
    // plain message where nothing tells the two apart.
    virtual void Warning(const std::string& text) { Message(text); }
    virtual void Error(const std::string& text) = 0;    // OK box with the error icon
    virtual bool AskYesNo(const std::string& text) = 0;
};

// Writes each prompt as a line on standard error and answers every question with No.
class StderrPrompts : public Prompts {
  public:
    void Message(const std::string& text) override;
    void Error(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};

// Says nothing and answers No: for harnesses that feed the library input nobody reads.
class SilentPrompts : public Prompts {
public:
    void Message(const std::string&) override {}
    void Error(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

// Keeps every prompt in order; questions get the answer set beforehand. A tool's waiting thread
// may prompt while the caller's thread does, so every member is guarded.
class RecordingPrompts : public Prompts {
  public:
    struct Entry {
        enum Kind { kMessage, kWarning, kError, kQuestion } kind;
        std::string text;
    };

    void Message(const std::string& text) override { Add({Entry::kMessage, text}); }
    void Warning(const std::string& text) override { Add({Entry::kWarning, text}); }
    void Error(const std::string& text) override { Add({Entry::kError, text}); }
    bool AskYesNo(const std::string& text) override {
        Add({Entry::kQuestion, text});
        std::lock_guard lock(mutex_);
        return answer_;
    }

    void SetAnswer(bool yes) {
        std::lock_guard lock(mutex_);
        answer_ = yes;
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> Texts() const;
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    void Add(Entry entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    bool answer_ = false;
};

// The prompts in force; the StderrPrompts until something else is installed. Not owned.
void SetPrompts(Prompts* prompts);
Prompts& CurrentPrompts();

inline void ShowMessage(const std::string& text) { CurrentPrompts().Message(text); }
inline void ShowWarning(const std::string& text) { CurrentPrompts().Warning(text); }
inline void ShowError(const std::string& text) { CurrentPrompts().Error(text); }
inline bool AskYesNo(const std::string& text) { return CurrentPrompts().AskYesNo(text); }

}  // namespace kestrova
