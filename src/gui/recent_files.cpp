#include "gui/recent_files.h"

#include <QSettings>
#include <exception>
#include <future>

#include "gui/commands.h"

namespace kestrova {
namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString Key(int index) { return QStringLiteral("File%1").arg(index + 1); }

void Write(const QString& organisation, const QString& application, const QStringList& files) {
    QSettings settings(organisation, application);
    settings.beginGroup(kGroup);
    for (int i = 0; i < command::kRecentFileCount; ++i) {
        if (i < files.size()) {
            settings.setValue(Key(i), files[i]);
        } else {
            settings.remove(Key(i));
        }
    }
}

std::future<void>& PendingWrite() {
    static std::future<void> pending;
    return pending;
}

}  // namespace

QStringList ReadRecentFiles(const QString& organisation, const QString& application) {
    FinishRecentFilesWrite();
    QSettings settings(organisation, application);
    settings.beginGroup(kGroup);
    QStringList files;
    for (int i = 0; i < command::kRecentFileCount; ++i) {
        const QString path = settings.value(Key(i)).toString();
        if (!path.isEmpty()) {
            files << path;
        }
    }
    return files;
}

void WriteRecentFiles(const QString& organisation, const QString& application,
                      const QStringList& files) {
    FinishRecentFilesWrite();
    try {
        PendingWrite() = std::async(std::launch::async, Write, organisation, application, files);
    } catch (const std::exception&) {
        Write(organisation, application, files);  // no thread to be had: written here, as before
    }
}

// A write that failed for want of memory only loses the list's latest change: the window goes on.
void FinishRecentFilesWrite() {
    if (!PendingWrite().valid()) {
        return;
    }
    try {
        PendingWrite().get();
    } catch (const std::exception&) {
    }
}

}  // namespace kestrova
