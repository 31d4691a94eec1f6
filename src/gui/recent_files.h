// The recent-file list as the settings keep it. A write goes to a worker thread, since the settings
// file is synced to disk as it is written and the window need not wait for that; writes keep their
// order, and a read waits for the write before it. Called from the GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

QStringList ReadRecentFiles(const QString& organisation, const QString& application);
void WriteRecentFiles(const QString& organisation, const QString& application,
                      const QStringList& files);
// Returns once the last write has ended.
void FinishRecentFilesWrite();

}  // namespace kestrova
