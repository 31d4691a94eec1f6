// The console's colours: errors red and bold, warnings amber, notes grey, and the file a line
// names underlined, as the library reads the tools' lines.
#pragma once

#include <QSyntaxHighlighter>

namespace kestrova {

class ToolOutputHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    explicit ToolOutputHighlighter(QTextDocument* document);

  protected:
    void highlightBlock(const QString& text) override;
};

}  // namespace kestrova
