// The application's style: the platform's own, except that the pictures of the extension buttons
// of menu bars and tool bars, which show only when a bar runs out of room, are read when first
// shown instead of when the bar is made. Qt reads such a picture file guessing its format, which
// loads every image plug-in on the machine first: that held the window's first paint by
// milliseconds.
#pragma once

#include <QProxyStyle>

namespace kestrova {

class DeferredIconStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Before the first widget is made.
void InstallApplicationStyle();

}  // namespace kestrova
