// The serial-port settings dialog: six editable combo boxes over the current settings of the one
// SerialLink. OK takes the texts as they stand, unchecked (the link reports a bad one when it next
// opens the port); Cancel keeps the settings, except that "Restore default" writes the defaults
// into them at once and a later Cancel does not undo that.
//
// The port box offers COM1 and COM2 and the serial devices present, each with what it is; any
// path may be typed. The title names the port. Choosing a port that was accepted before in this
// run brings back the settings it was accepted with.
//
// Every control carries its resource id as object name, so that tests and scripts find it.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "serial/serial.h"

class QLabel;

namespace kestrova {

class SerialSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kBitsPerSecondId = 1010;
    static constexpr int kDataBitsId = 1011;
    static constexpr int kParityId = 1012;
    static constexpr int kStopBitsId = 1013;
    static constexpr int kFlowControlId = 1014;
    static constexpr int kRestoreDefaultId = 1015;
    static constexpr int kComNumberId = 1048;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    // Where the present ports come from; the computer's own unless replaced (tests).
    using PortLister = std::function<std::vector<SerialPortEntry>()>;

    // The link must outlive the dialog. The boxes show its current settings each time the dialog
    // is shown.
    explicit SerialSettingsDialog(
        SerialLink& link, QWidget* parent = nullptr,
        const PortLister& ports = [] { return ListSerialPorts(); });

    QComboBox* Box(int id) const;
    // What the port in the port box is, as the line under it says.
    QString PortDescription() const;

  public slots:
    void accept() override;
    void RestoreDefault();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Field {
        int id;
        std::string SerialSettings::*setting;
        QComboBox* box;
    };

    void LoadSettings();
    void LoadSettings(const SerialSettings& settings);
    void AddPorts(const std::vector<SerialPortEntry>& ports);
    void PortChanged(const QString& port);
    void PortChosen(const QString& port);

    SerialLink& link_;
    std::array<Field, 6> fields_;
    QLabel* portDescription_ = nullptr;
};

}  // namespace kestrova
