#include "gui/tool_output_highlighter.h"

#include "flow/tool_output.h"

namespace kestrova {

ToolOutputHighlighter::ToolOutputHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {}

void ToolOutputHighlighter::highlightBlock(const QString& text) {
    const std::string line = text.toStdString();
    QTextCharFormat format;
    bool coloured = true;
    switch (ClassifyToolLine(line)) {
        case ToolLineKind::kError:
            format.setForeground(QColor(190, 0, 0));
            format.setFontWeight(QFont::Bold);
            break;
        case ToolLineKind::kWarning:
            format.setForeground(QColor(170, 100, 0));
            break;
        case ToolLineKind::kNote:
            format.setForeground(QColor(90, 90, 90));
            break;
        case ToolLineKind::kPlain:
            coloured = false;
            break;
    }
    if (coloured) {
        setFormat(0, static_cast<int>(text.size()), format);
    }
    if (const std::optional<FileReference> reference = FindFileReference(line)) {
        const QString path = QString::fromStdString(reference->path);
        const qsizetype at = text.indexOf(path);
        if (at >= 0) {
            QTextCharFormat link = format;
            link.setFontUnderline(true);
            setFormat(static_cast<int>(at), static_cast<int>(path.size()), link);
        }
    }
}

}  // namespace kestrova
