// View › Legend: what the diagram's colours and marks mean, drawn with the diagram's own shapes.
#pragma once

#include <QDockWidget>

namespace kestrova {

class LegendPane : public QDockWidget {
    Q_OBJECT

  public:
    explicit LegendPane(QWidget* parent = nullptr);
};

}  // namespace kestrova
