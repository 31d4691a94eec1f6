// Help › User Guide: the short guide that ships inside the program, in a window of its own.
#pragma once

class QWidget;

namespace kestrova {

// Shows the guide beside the main window, raising it when it is open already. Returns the window.
QWidget* ShowUserGuide(QWidget* parent);

}  // namespace kestrova
