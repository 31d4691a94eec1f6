// Gives syntax errors of the files Kestrova reads their "ERROR:" form with file name and line.
#pragma once

#include <optional>
#include <string>

namespace kestrova {

enum ReportStatus { kStatusError = 0, kStatusOk = 1, kStatusWarning = 2, kStatusInfo = 3 };

class StatusReporter {
  public:
    // The owner's line counter, read at every report.
    void SetLine(const int* line) { line_ = line; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }

    // 0 for an error, 1 for every other status.
    int Report(int status, const char* format, ...) __attribute__((format(printf, 3, 4)));

    int Status() const { return status_; }
    const std::string& Message() const { return message_; }

  private:
    std::string Compose(const std::string& text) const;

    int status_ = kStatusOk;
    const int* line_ = nullptr;
    std::optional<std::string> fileName_;
    std::string message_;
};

}  // namespace kestrova
