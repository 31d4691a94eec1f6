#include "gui/log_pane.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QThread>

namespace kestrova {

LogPane::LogPane(QWidget* parent) : QDockWidget(tr("Log"), parent), view_(new QPlainTextEdit) {
    setObjectName(QStringLiteral("logPane"));
    // No menu item brings a closed pane back, so it may move and float but not close.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setUndoRedoEnabled(false);
    setWidget(view_);
}

void LogPane::Put(std::string_view text) {
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (QThread::currentThread() == thread()) {
        Append(string);
    } else {
        QMetaObject::invokeMethod(this, [this, string] { Append(string); }, Qt::QueuedConnection);
    }
}

// The log writes pieces of lines, so the text goes in at the end as it is, not as paragraphs.
void LogPane::Append(const QString& text) {
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
}

QString LogPane::Text() const { return view_->toPlainText(); }

}  // namespace kestrova
