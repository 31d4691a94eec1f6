// The message log shown in the main window: a dockable, read-only pane in a fixed-width font that
// keeps its last line in sight. Text written from another thread is passed to the GUI thread.
#pragma once

#include <QDockWidget>

#include "core/message_log.h"

class QPlainTextEdit;

namespace kestrova {

class LogPane : public QDockWidget, public LogSink {
    Q_OBJECT

  public:
    explicit LogPane(QWidget* parent = nullptr);

    void Put(std::string_view text) override;
    QString Text() const;

  private:
    void Append(const QString& text);

    QPlainTextEdit* view_;
};

}  // namespace kestrova
